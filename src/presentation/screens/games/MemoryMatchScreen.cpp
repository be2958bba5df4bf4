/*
 * Drives the loading of the picture pair game. The constructor puts the body in its loading phase,
 * with an unavailable card as its error view, and starts prepare detached. prepare fetches each
 * image URL in order and keeps the pictures that load in m_pictures and m_loadedUrls. It then
 * loads the card back and either deals the first stage or, when no picture loaded, switches to the
 * error phase. Stages take their values from the loaded URLs through MatchDeck, and a turned card
 * shows its cached pixmap.
 */
#include "presentation/screens/games/MemoryMatchScreen.h"

#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/kit/StatusView.h"
#include "presentation/screens/games/MatchCardView.h"
#include "presentation/screens/games/MatchDeck.h"
#include "presentation/screens/games/MatchMessageCard.h"

#include <QVBoxLayout>

MemoryMatchScreen::MemoryMatchScreen(KidGame game, QWidget *parent) : MatchGameScreen(std::move(game), parent)
{
    // Stretches above and below keep the card centred vertically in the error area.
    auto *unavailableBox = new QWidget(body());
    unavailableBox->setAttribute(Qt::WA_TranslucentBackground);
    auto *centre = new QVBoxLayout(unavailableBox);
    // The card's pill pops this screen; with no navigator it does nothing.
    m_unavailableView = new MatchMessageCard(MatchMessageCard::Kind::Unavailable, [this] {
        if (Navigator *nav = Navigator::of(this)) nav->pop();
    }, unavailableBox);
    centre->addStretch(1);
    centre->addWidget(m_unavailableView, 0, Qt::AlignCenter);
    centre->addStretch(1);
    body()->setErrorView(unavailableBox);
    body()->setPhase(StatusView::Phase::Loading);
    refreshTitle();
    // Detached, so the constructor returns while the pictures load.
    DetachedTask::start(prepare());
}

QCoro::Task<> MemoryMatchScreen::prepare()
{
    // self is checked after each suspension; me reaches this class's members once the check has
    // passed.
    QPointer<MatchGameScreen> self(this);
    auto *me = this;
    for (const QString &address : game().matchImageUrls) {
        if (!self) co_return;
        // A URL listed twice is appended again without a second download, so it appears twice in
        // m_loadedUrls.
        if (me->m_pictures.contains(address)) {
            me->m_loadedUrls.append(address);
            continue;
        }
        const QPixmap picture = co_await loadPicture(self, address);
        if (!self) co_return;
        // A picture that failed to load is left out of both the cache and the loaded list.
        if (picture.isNull()) continue;
        me->m_pictures.insert(address, picture);
        me->m_loadedUrls.append(address);
    }
    if (!self) co_return;
    co_await me->loadCardBack();
    if (!self) co_return;
    // Cleared before either branch, so titleWithoutStage then depends on m_unavailable alone.
    me->m_loading = false;
    if (me->m_loadedUrls.isEmpty()) {
        me->m_unavailable = true;
        me->body()->setPhase(StatusView::Phase::Error);
        me->refreshTitle();
        // The view takes the keys, so OK goes back; escape travels on to the screen.
        me->m_unavailableView->setFocus(Qt::OtherFocusReason);
        co_return;
    }
    me->startStage();
}

QStringList MemoryMatchScreen::valuesForStage(int stage) const
{
    // The deck is built from the loaded URLs only, never from failed ones.
    return MatchDeck::imagesForStage(stage, m_loadedUrls);
}

void MemoryMatchScreen::showFace(MatchCardView *view, const Card &card)
{
    // A value missing from the cache gives a null pixmap.
    view->setPicture(m_pictures.value(card.value));
}
