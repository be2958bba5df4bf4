#pragma once
#include "presentation/screens/games/ActivityGridScreen.h"
#include "repository/models/KidGame.h"

#include <QList>

// The selected child's games ("/games"): one tile per game the parent enabled. A game opens its
// detail page.
class GamesScreen final : public ActivityGridScreen {
    Q_OBJECT
public:
    explicit GamesScreen(QWidget *parent = nullptr);

    const QList<KidGame> &games() const { return m_games; }
    // The selected child's games; empty without a child or a game list.
    static QList<KidGame> selectedChildGames();

protected:
    int itemCount() const override { return int(m_games.size()); }
    void open(int index) override;

private:
    void rebuild();

    QList<KidGame> m_games;
};
