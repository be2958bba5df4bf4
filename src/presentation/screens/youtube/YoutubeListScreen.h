#pragma once
#include "presentation/kit/FocusPage.h"
#include "presentation/kit/GridFocus.h"

#include <QPointer>
#include <QVariantAnimation>

class KidAuthBackground;
class KidScreenAppBar;
class QScrollArea;
class QVBoxLayout;

// What the three YouTube list screens share: the sky background, the kid header with the YouTube
// icon and a back pill, one focus position over a grid of tiles and the keys that move it. Each
// screen fills the body under the header, says how many tiles it has and how to open and show
// them. Leaving removes this page itself, whatever is on top.
class YoutubeListScreen : public FocusPage {
    Q_OBJECT
public:
    static constexpr char32_t kYoutubeIcon = 0xf167; // Font Awesome brands
    static constexpr int kScrollMs = 150;

    ~YoutubeListScreen() override;

    const GridFocus &focusModel() const { return m_focus; }
    KidScreenAppBar *appBar() const { return m_appBar; }
    int columns() const { return m_columns; }
    // Ends a running scroll at once (screenshots).
    void finishScroll();

protected:
    YoutubeListScreen(int columns, QWidget *parent);

    virtual int tileCount() const = 0;
    virtual void openTile(int index) = 0;
    // Redraws which tile is lit from focusModel().
    virtual void showFocus() = 0;
    // Scrolls the tile into view, centred; nothing when it has not been built.
    virtual void scrollToTile(int index) = 0;

    // The area under the header the screen fills.
    QWidget *body() const { return m_body; }
    void leave();
    // A scroll area for the body: transparent, no bars (the remote scrolls by the focus, the
    // wheel still works), never taking keys.
    static QScrollArea *makeScrollArea(QWidget *parent);
    // Scrolls `area` so that `tile` is centred in it, over kScrollMs with an ease-out.
    void centreInArea(QScrollArea *area, QWidget *tile);

    bool onFocusKey(NavKey key) override;

private:
    void applyFocus(const GridFocus &next);

    int m_columns;
    GridFocus m_focus;
    KidAuthBackground *m_background = nullptr;
    KidScreenAppBar *m_appBar = nullptr;
    QWidget *m_body = nullptr;
    QVariantAnimation m_scroll;
    QPointer<QScrollArea> m_scrolling;
};
