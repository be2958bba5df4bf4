#pragma once
#include <QString>
#include <QWidget>
#include <functional>

// One of the error view's two pill buttons: an icon and a text, either faint white ("go back") or
// red on faint red ("try again"). Lit by the remote it gets a bright red edge; it never takes key
// focus.
class DetailsErrorButton final : public QWidget {
    Q_OBJECT
public:
    enum class Tone { Plain, Red };

    DetailsErrorButton(char32_t icon, Tone tone, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    char32_t m_icon;
    Tone m_tone;
    QString m_text;
    bool m_focused = false;
    std::function<void()> m_onTap;
};
