#pragma once
#include <QString>
#include <QWidget>

class PosterDelegate;
class TileView;
class QLabel;
class StatusView;

// The grid side of a catalogue: the red spinner while loading, else the poster grid when there
// are tiles, else the large fallback icon over the empty text.
class VodGridPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEmptyIcon = 72;
    static constexpr int kEmptyGap = 14;

    VodGridPanel(int columns, char32_t fallbackIcon, QWidget *parent = nullptr);

    TileView *grid() const { return m_grid; }
    PosterDelegate *posters() const;
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    void setEmptyText(const QString &text);
    QString emptyText() const;
    // Call after the grid's tiles changed.
    void refresh();
    // Which body shows: "spinner", "grid" or "empty".
    QString bodyShown() const;

private:
    bool m_loading = false;
    StatusView *m_body = nullptr;
    TileView *m_grid = nullptr;
    QLabel *m_emptyText = nullptr;
};
