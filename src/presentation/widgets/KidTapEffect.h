#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

// Gives any view the tap behaviour of the child area: a click or touch anywhere in the wrapped
// view's box (transparent parts too) runs the action. It draws nothing of its own (no highlight,
// ripple or sound) and never takes keyboard focus: keys belong to the screens, and a focusable
// child keeps its own focus and focus look.
class KidTapEffect final : public QWidget {
    Q_OBJECT
public:
    explicit KidTapEffect(QWidget *child, std::function<void()> onTap = {}, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

Q_SIGNALS:
    // Emitted once per completed tap, after the action ran (when the wrapper still exists).
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPointer<QWidget> m_child;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};
