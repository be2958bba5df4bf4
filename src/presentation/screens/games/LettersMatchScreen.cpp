/*
 * Letters variant of the matching game: a stage's values come from MatchDeck's alphabet and a
 * card's face is its letter. The board is dealt at once while the card back loads.
 */
#include "presentation/screens/games/LettersMatchScreen.h"

#include "platform/core/DetachedTask.h"
#include "presentation/screens/games/MatchCardView.h"
#include "presentation/screens/games/MatchDeck.h"

LettersMatchScreen::LettersMatchScreen(KidGame game, QWidget *parent) : MatchGameScreen(std::move(game), parent)
{
    DetachedTask::start(loadCardBack());
    startStage();
}

QStringList LettersMatchScreen::valuesForStage(int stage) const
{
    return MatchDeck::lettersForStage(stage);
}

void LettersMatchScreen::showFace(MatchCardView *view, const Card &card)
{
    view->setLetter(card.value);
}
