#pragma once
#include <QWidget>
#include <functional>

// The small square back button of the details pages and their loading and error views: a chevron
// pointing to the start side, filled red with a bright edge while lit, half-transparent black at
// rest. A tap runs its action; it never takes key focus.
class DetailsBackArrow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 40;

    explicit DetailsBackArrow(QWidget *parent = nullptr);

    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    QSize sizeHint() const override { return QSize(kSize, kSize); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_focused = false;
    std::function<void()> m_onTap;
};
