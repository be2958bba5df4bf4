#pragma once
#include <QList>
#include <QWidget>

// The tiles of a YouTube list in rows of `perRow`, each row centred and filled from the start
// side of the text direction, rows one under the other. Takes ownership of the tiles.
class YoutubeTileRows final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileGap = 12;
    static constexpr int kRowGap = 16;

    YoutubeTileRows(const QList<QWidget *> &tiles, int perRow, QWidget *parent = nullptr);

    const QList<QWidget *> &tiles() const { return m_tiles; }

private:
    QList<QWidget *> m_tiles;
};
