#pragma once
#include "presentation/kit/FocusLevel.h"
#include "presentation/theme/FaIcon.h"

#include <QColor>
#include <QString>
#include <QWidget>


// One feature circle of the kid home: a circle tinted with the feature's colour, a white icon in
// the middle and the label below it. Focused, the tint and its glow grow stronger, the focus ring
// appears and the circle grows by 0.08, animated over 150 ms. It draws only; the home wraps it in
// the tap effect and keeps its focus.
class WelcomeCircleButton final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 88;
    static constexpr qreal kFocusedScale = 1.08;
    static constexpr int kAnimationMs = 150;
    static constexpr int kRoom = 14;
    static constexpr int kLabelGap = 8;
    // The label takes the width of its text, at least the circle's box; only a label wider
    // than kMaxLabelWidth is cut.
    static constexpr int kLabelWidth = kSize + 2 * kRoom;
    static constexpr int kMaxLabelWidth = 2 * kLabelWidth;
    static constexpr int kLabelPixelSize = 16;

    WelcomeCircleButton(const QString &label, char32_t icon, FaIcon::Style iconStyle, const QColor &color,
                        int size = kSize, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const { return m_label; }
    QString shownLabel() const;
    char32_t icon() const { return m_icon; }
    QColor color() const { return m_color; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    qreal scale() const { return 1.0 + (kFocusedScale - 1.0) * m_level.level(); }
    QRect circleRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;
    int labelWidth() const;

    QString m_label;
    char32_t m_icon;
    FaIcon::Style m_iconStyle;
    QColor m_color;
    int m_size;
    bool m_focused = false;
    FocusLevel m_level{this, kAnimationMs, QEasingCurve::OutCubic};
};
