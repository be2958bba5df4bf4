#pragma once
#include "presentation/kit/FocusLevel.h"
#include "presentation/theme/FaIcon.h"

#include <QColor>
#include <QWidget>
#include <functional>

class KidTapEffect;

// A 44 px round icon button of the child area: a white icon on a filled circle. Focused it is
// fully opaque, ringed in the focus red, glows more strongly and grows by a tenth; the change
// animates over 150 ms. It takes no keyboard focus: `focused` is the screen's focus, and a tap
// anywhere on the circle runs the action.
//
// The view's box is the circle plus room on every side for the grown circle and its glow, which
// a widget cannot draw outside its box; circleRect() is the circle at rest (the tap area).
class CornerIconButton final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 44;
    static constexpr int kRoom = 10;
    static constexpr qreal kFocusedScale = 1.1;
    static constexpr qreal kRestOpacity = 0.85;
    static constexpr int kAnimationMs = 150;

    CornerIconButton(char32_t icon, const QColor &color, std::function<void()> onTap, bool focused = false,
                     FaIcon::Style iconStyle = FaIcon::Style::Solid, QWidget *parent = nullptr);

    char32_t icon() const { return m_icon; }
    QColor color() const { return m_color; }
    void setOnTap(std::function<void()> onTap);
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);
    // 0 at rest .. 1 focused, as drawn now.
    qreal focusLevel() const { return m_level.level(); }
    qreal scale() const { return 1.0 + (kFocusedScale - 1.0) * m_level.level(); }
    QRect circleRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // Emitted once per completed tap, after the action ran (when the button still exists).
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QColor m_color;
    FaIcon::Style m_iconStyle;
    bool m_focused;
    FocusLevel m_level;
    KidTapEffect *m_tap = nullptr;
};
