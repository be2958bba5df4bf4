#pragma once
#include "presentation/kit/FocusLevel.h"
#include "presentation/theme/FaIcon.h"
#include "repository/models/MotivationBadge.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

class QPainter;

// One reward badge: a hexagon (points up and down) in the badge's colour with its icon in white.
// A focused badge grows by 0.15 inside a red rim, animated over 150 ms. It draws only and takes
// no keyboard focus; the badge row wraps it in the tap effect.
class BadgeHexagon final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCurrentSize = 46;
    static constexpr int kPreviousSize = 34;
    static constexpr qreal kFocusedScale = 1.15;
    static constexpr int kAnimationMs = 150;

    struct Icon {
        char32_t codePoint;
        FaIcon::Style style;
        bool operator==(const Icon &) const = default;
    };

    BadgeHexagon(const MotivationBadge &badge, int size, bool focused = false, QWidget *parent = nullptr);

    // "#RRGGBB" as the opaque colour 0xFFRRGGBB: the first "#" read as "0xFF" and the low 32 bits
    // kept as alpha, red, green, blue. A text that does not read so gives the theme's grey.
    static QColor colorOf(const QString &text);
    static Icon iconOf(const QString &name);
    // The hexagon of a w × h box: (w/2, 0), (w, h/4), (w, 3h/4), (w/2, h), (0, 3h/4), (0, h/4).
    static QPainterPath hexagon(const QRectF &box);
    // The badge drawn in `box` (the rim is not part of it).
    static void paintBadge(QPainter &painter, const QRectF &box, const MotivationBadge &badge, qreal iconSize);

    const MotivationBadge &badge() const { return m_badge; }
    int badgeSize() const { return m_size; }
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);
    qreal scale() const { return 1.0 + (kFocusedScale - 1.0) * m_level.level(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MotivationBadge m_badge;
    int m_size;
    bool m_focused;
    FocusLevel m_level;
};
