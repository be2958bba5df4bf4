/*
 * Base page for the child's activity lists. It puts the kid app bar and a StatusView, which shows
 * either an empty text or an ActivityTileGrid, over the kid background. Subclasses supply the item
 * count and what opening an item does, and pass finished tiles to setTiles. Focus lives in
 * m_focus: onFocusKey runs each key through GridFocus::next, and refreshFocus mirrors the result
 * onto the app bar's back button and the lit tile. retranslate turns the stored title and
 * empty-text keys into text.
 */
#include "presentation/screens/games/ActivityGridScreen.h"

#include "helpers/Translator.h"
#include "platform/ui/Keys.h"
#include "presentation/kit/StatusView.h"
#include "presentation/screens/games/ActivityTileGrid.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidAuthBackground.h"
#include "presentation/widgets/KidAvatarTile.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "presentation/widgets/PlainLabel.h"

#include <QLabel>
#include <QVBoxLayout>

ActivityGridScreen::ActivityGridScreen(char32_t icon, QString titleKey, QString emptyKey, int tileGap, int rowGap,
                                       QWidget *parent)
    : FocusPage(parent), m_titleKey(std::move(titleKey)), m_emptyKey(std::move(emptyKey))
{
    setFocusPolicy(Qt::StrongFocus);
    auto *content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new KidScreenAppBar(content);
    m_appBar->setIcon(icon);
    // The app bar's own back button leaves the same way as the Back key does.
    m_appBar->setOnBack([this] { goBack(); });
    column->addWidget(m_appBar);

    m_body = new StatusView(content);
    m_body->setAttribute(Qt::WA_TranslucentBackground);
    m_empty = plainLabel(QString(), MyThemApp::bodyMedium(), MyThemApp::secondary(), m_body);
    m_body->setEmptyView(m_empty);
    m_grid = new ActivityTileGrid(tileGap, rowGap, m_body);
    m_body->setContent(m_grid);
    // No spinner here: the list shows its empty text until tiles come.
    m_body->setPhase(StatusView::Phase::Empty);
    column->addWidget(m_body, 1);

    auto *background = new KidAuthBackground(content, this);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(background);
}

QList<KidAvatarTile *> ActivityGridScreen::tiles() const { return m_grid->tiles(); }
bool ActivityGridScreen::showsEmptyText() const { return m_body->phase() == StatusView::Phase::Empty; }
QString ActivityGridScreen::emptyText() const { return m_empty->text(); }

void ActivityGridScreen::retranslate()
{
    // The keys are kept, so each language change translates them again.
    m_appBar->setTitle(i18n::tr(m_titleKey));
    m_empty->setText(i18n::tr(m_emptyKey));
}

void ActivityGridScreen::setTiles(const QList<KidAvatarTile *> &tiles)
{
    m_grid->setTiles(tiles);
    m_body->setPhase(tiles.isEmpty() ? StatusView::Phase::Empty : StatusView::Phase::Content);
    // The focus is clamped to the new list: index 7 with 3 tiles becomes 2, and with no tiles it
    // becomes 0.
    if (m_focus.index >= tiles.size()) m_focus.index = std::max(0, int(tiles.size()) - 1);
    refreshFocus();
}

void ActivityGridScreen::refreshFocus()
{
    m_appBar->setBackFocused(m_focus.backFocused);
    // -1 lights no tile while the back button has the focus.
    m_grid->setLit(m_focus.backFocused ? -1 : m_focus.index);
}

void ActivityGridScreen::goBack() { popSelf(); }

bool ActivityGridScreen::onFocusKey(NavKey key)
{
    // The grid's row length is passed in, so Up and Down move by the same number of tiles the grid
    // draws per row.
    const GridFocus::Result r = GridFocus::next(m_focus, key, itemCount(), ActivityTileGrid::kPerRow);
    switch (r.action) {
    case GridFocus::Action::PassOn: return false;
    case GridFocus::Action::Handled:
        // A Handled key may leave the focus unchanged, such as Right on the last tile; the tiles
        // are only refreshed when it really moved.
        if (r.focus != m_focus) {
            m_focus = r.focus;
            refreshFocus();
        }
        return true;
    case GridFocus::Action::Back: goBack(); return true;
    // Opens the tile under the current focus.
    case GridFocus::Action::Open: open(m_focus.index); return true;
    }
    // Reached only by an action value outside the enum.
    return false;
}
