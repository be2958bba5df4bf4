#pragma once
#include "presentation/kit/FocusPage.h"
#include "presentation/kit/GridFocus.h"

#include <QString>

class ActivityTileGrid;
class KidAvatarTile;
class KidScreenAppBar;
class QLabel;
class StatusView;

// The child's activity lists (games, storybooks): the kid header with its back button over a
// grid of tiles in rows of five, or a text when there is nothing; the remote walks the tiles and
// the back button, OK opens a tile.
class ActivityGridScreen : public FocusPage {
    Q_OBJECT
public:
    const GridFocus &focusModel() const { return m_focus; }
    KidScreenAppBar *appBar() const { return m_appBar; }
    ActivityTileGrid *grid() const { return m_grid; }
    QList<KidAvatarTile *> tiles() const;
    bool showsEmptyText() const;
    QString emptyText() const;

    void retranslate() override;

protected:
    ActivityGridScreen(char32_t icon, QString titleKey, QString emptyKey, int tileGap, int rowGap, QWidget *parent);

    virtual int itemCount() const = 0;
    virtual void open(int index) = 0;
    // Makes the tiles afresh from the items and shows them.
    void setTiles(const QList<KidAvatarTile *> &tiles);
    void refreshFocus();

    bool onFocusKey(NavKey key) override;

private:
    void goBack();

    QString m_titleKey;
    QString m_emptyKey;
    GridFocus m_focus;
    KidScreenAppBar *m_appBar = nullptr;
    StatusView *m_body = nullptr;
    QLabel *m_empty = nullptr;
    ActivityTileGrid *m_grid = nullptr;
};
