#pragma once
#include <QList>
#include <QWidget>

class KidAvatarTile;
class KeylessScrollArea;
class QVBoxLayout;

// The child activity screens' grid of avatar tiles in rows of five, inside a vertical scroll area
// inset 24 px: the rows start at the reading start side, `tileGap` apart, each followed by
// `rowGap`. It only shows the tiles: the screen keeps the focus and says which tile is lit.
class ActivityTileGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPerRow = 5;

    ActivityTileGrid(int tileGap, int rowGap, QWidget *parent = nullptr);

    // Takes the tiles (the old ones are deleted).
    void setTiles(const QList<KidAvatarTile *> &tiles);
    const QList<KidAvatarTile *> &tiles() const { return m_tiles; }
    void setLit(int index);
    KeylessScrollArea *scrollArea() const { return m_area; }

private:
    int m_tileGap;
    int m_rowGap;
    QList<KidAvatarTile *> m_tiles;
    KeylessScrollArea *m_area = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_rows = nullptr;
};
