#pragma once
#include <QColor>

// The colour `t` of the way from `a` to `b` (0 gives a, 1 gives b), every channel alpha included
// moving in a straight line: the focus fades of the buttons and list rows.
inline QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
