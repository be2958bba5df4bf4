#pragma once
#include "presentation/kit/FocusLevel.h"

#include <QString>
#include <QWidget>
#include <functional>

// One button of the trailer dialog: an icon and a label in a small rounded box. The focused
// primary button is filled red with a red ring and glow, a focused secondary one has a white ring
// and glow, unfocused ones are faint (the primary one's icon and label red). Focus changes animate
// over 150 ms. It takes no key focus: the dialog keeps the focus and tells it when it is focused.
class DialogBtn final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    // Room around the box for the glow.
    static constexpr int kGlow = 6;
    static constexpr int kFocusMs = 150;

    DialogBtn(char32_t icon, const QString &label, bool primary, std::function<void()> onTap = {},
              QWidget *parent = nullptr);

    char32_t icon() const { return m_icon; }
    QString label() const { return m_label; }
    // Both at once, as the play/pause button changes them together.
    void setContent(char32_t icon, const QString &label);
    bool isPrimary() const { return m_primary; }
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    // 0 unfocused .. 1 focused, as drawn now.
    qreal focusLevel() const { return m_level.level(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QFont labelFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    char32_t m_icon;
    QString m_label;
    bool m_primary;
    bool m_focused = false;
    bool m_pressed = false;
    FocusLevel m_level{this, kFocusMs, QEasingCurve::OutCubic};
    std::function<void()> m_onTap;
};
