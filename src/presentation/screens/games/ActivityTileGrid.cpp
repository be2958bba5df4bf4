/*
 * Lays out the avatar tiles it is handed in rows of kPerRow inside a scroll area whose scroll bars
 * are hidden and which never takes the focus. setTiles deletes the previous tiles and rows, moves
 * the new tiles into the content widget, and builds one horizontal box per row between stretches
 * that centre each row and the whole block. setLit only marks which tile looks focused and scrolls
 * it into view; the focus itself is kept by the caller.
 */
#include "presentation/screens/games/ActivityTileGrid.h"

#include "presentation/widgets/KeylessScrollArea.h"
#include "presentation/widgets/KidAvatarTile.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Transparent and out of the focus chain, so the page background shows through and the keys stay
// with the screen.
void makeTransparent(QWidget *w)
{
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setFocusPolicy(Qt::NoFocus);
}
} // namespace

ActivityTileGrid::ActivityTileGrid(int tileGap, int rowGap, QWidget *parent)
    : QWidget(parent), m_tileGap(tileGap), m_rowGap(rowGap)
{
    makeTransparent(this);
    m_area = new KeylessScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setFocusPolicy(Qt::NoFocus);
    m_area->viewport()->setAutoFillBackground(false);
    // The viewport setting alone would still let the style paint the scroll area's own background.
    m_area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_content = new QWidget;
    makeTransparent(m_content);
    m_rows = new QVBoxLayout(m_content);
    m_rows->setContentsMargins(24, 24, 24, 24);
    m_rows->setSpacing(0);
    m_area->setWidget(m_content);
    m_content->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
}

void ActivityTileGrid::setTiles(const QList<KidAvatarTile *> &tiles)
{
    // The grid owns the tiles in m_tiles, so the old ones are deleted before the list is replaced;
    // callers must not keep using them.
    qDeleteAll(m_tiles);
    // A row's item is its layout: deleting it deletes the row.
    while (QLayoutItem *item = m_rows->takeAt(0)) delete item;
    m_tiles = tiles;
    if (tiles.isEmpty()) return;
    // The tiles' boxes keep room for the focus glow: the gaps are between the drawn columns.
    const KidAvatarTile *first = tiles.first();
    const QRect column = first->columnRect();
    // Worked example: a tile 140 wide whose drawn column is 120 leaves a sideRoom of 20, so a
    // tileGap of 30 becomes a spacing of 10, and a tileGap of 15 is clamped to 0.
    const int sideRoom = first->sizeHint().width() - column.width();
    // The space above the drawn column is taken off each row gap in the same way.
    const int topRoom = column.y();
    m_rows->addStretch(1);
    for (int start = 0; start < tiles.size(); start += kPerRow) {
        // A horizontal box lays out from the right under right-to-left, as the reading order goes.
        auto *row = new QHBoxLayout;
        row->setSpacing(std::max(0, m_tileGap - sideRoom));
        row->addStretch(1);
        // The last row may be shorter: 7 tiles give rows 0 to 4 and 5 to 6.
        for (int i = start; i < std::min<int>(start + kPerRow, tiles.size()); ++i) {
            tiles[i]->setParent(m_content);
            row->addWidget(tiles[i]);
            tiles[i]->show();
        }
        row->addStretch(1);
        m_rows->addLayout(row);
        m_rows->addSpacing(std::max(0, m_rowGap - topRoom));
    }
    m_rows->addStretch(1);
}

void ActivityTileGrid::setLit(int index)
{
    for (int i = 0; i < m_tiles.size(); ++i) m_tiles[i]->setFocused(i == index);
    // Out-of-range indexes such as -1 light nothing and scroll nothing; the 24 px vertical margin
    // matches the content inset.
    if (index >= 0 && index < m_tiles.size()) m_area->ensureWidgetVisible(m_tiles[index], 0, 24);
}
