/*
 * Cuts `tiles` into consecutive groups of `perRow` and gives each group its own row widget laid
 * out by a TileFlowLayout, stacking the rows in a margin-free vertical layout with `kRowGap`
 * between them. Twelve tiles with `perRow` 5 make rows of 5, 5 and 2. An empty list makes no rows.
 */
#include "presentation/screens/youtube/YoutubeTileRows.h"

#include "presentation/widgets/TileFlowLayout.h"

#include <QVBoxLayout>

YoutubeTileRows::YoutubeTileRows(const QList<QWidget *> &tiles, int perRow, QWidget *parent)
    : QWidget(parent), m_tiles(tiles)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kRowGap);
    for (qsizetype start = 0; start < tiles.size(); start += perRow) {
        auto *row = new QWidget(this);
        row->setAttribute(Qt::WA_TranslucentBackground);
        auto *flow = new TileFlowLayout(row);
        flow->setGaps(kTileGap, kRowGap);
        flow->setPreferredPerLine(perRow);
        // The `std::min` clamps the last group, so a short final row takes only the tiles that are
        // left.
        for (qsizetype i = start; i < std::min(tiles.size(), start + perRow); ++i) flow->addWidget(tiles[i]);
        column->addWidget(row);
    }
}
