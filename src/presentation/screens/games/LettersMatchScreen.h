#pragma once
#include "presentation/screens/games/MatchGameScreen.h"

// The Arabic letters pair-matching game: dealt at once, only the card back is fetched alongside.
// Each stage deals one letter more, up to fourteen.
class LettersMatchScreen final : public MatchGameScreen {
    Q_OBJECT
public:
    explicit LettersMatchScreen(KidGame game, QWidget *parent = nullptr);

protected:
    QStringList valuesForStage(int stage) const override;
    void showFace(MatchCardView *view, const Card &card) override;
};
