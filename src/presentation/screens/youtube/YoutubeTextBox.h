#pragma once
#include <QRectF>
#include <Qt>
#include <algorithm>

// The part of `box` a line of `textWidth` takes at the start side of `direction` (the right
// under right-to-left), so it is drawn there whatever the direction of its own letters.
inline QRectF startSideBox(const QRectF &box, qreal textWidth, Qt::LayoutDirection direction)
{
    const qreal w = std::min(box.width(), textWidth + 1);
    const qreal x = direction == Qt::RightToLeft ? box.right() - w : box.left();
    return {x, box.top(), w, box.height()};
}
