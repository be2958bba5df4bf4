/*
 * Builds the games grid for the selected child. Each rebuild reads the child's game list, keeps it
 * in m_games and hands the base grid one avatar tile per game; a tile's tap calls open with that
 * tile's index. When a holder provides the selected-child cubit, every state it emits triggers a
 * rebuild, so the grid follows a change of child. Opening reads the game back from m_games by
 * index and pushes its detail screen.
 */
#include "presentation/screens/games/GamesScreen.h"

#include "helpers/LocalizedText.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/screens/games/ActivityUsage.h"
#include "presentation/screens/games/GameDetailScreen.h"
#include "presentation/screens/games/GameIcons.h"
#include "presentation/widgets/KidAvatarTile.h"

namespace {
const QString kSection = QStringLiteral("games");
constexpr int kTileGap = 12;
constexpr int kRowGap = 16;
} // namespace

GamesScreen::GamesScreen(QWidget *parent)
    : ActivityGridScreen(GameIcons::kPuzzle, QStringLiteral("games"), QStringLiteral("no_games_yet"), kTileGap,
                         kRowGap, parent)
{
    // Without a cubit the grid is built once and does not follow later child changes.
    if (auto *cubit = holder<SelectedChildCubit>()) cubit->listen(this, [this](const SelectedChildState &) { rebuild(); });
    retranslate();
    rebuild();
    ActivityUsage::report(kSection);
}

QList<KidGame> GamesScreen::selectedChildGames()
{
    const std::optional<FamilyMember> child = ActivityUsage::selectedChild();
    if (!child || !child->games) return {};
    return *child->games;
}

void GamesScreen::rebuild()
{
    m_games = selectedChildGames();
    QList<KidAvatarTile *> tiles;
    for (int i = 0; i < m_games.size(); ++i) {
        const KidGame &game = m_games[i];
        // A game without an icon address passes an empty URL, with the puzzle glyph given
        // alongside.
        const QUrl picture = game.iconUrl ? QUrl(*game.iconUrl) : QUrl();
        // The lambda captures the index, not the game, so open reads m_games again when the tile
        // is tapped.
        tiles << new KidAvatarTile(localizedText(game.nameAr, game.nameEn), [this, i] { open(i); }, picture,
                                   GameIcons::kPuzzle, FaIcon::Style::Solid, false, KidAvatarTile::kDefaultSize,
                                   Qt::KeepAspectRatio);
    }
    setTiles(tiles);
}

void GamesScreen::open(int index)
{
    // Guards against an index from a tile built before a rebuild shrank the list.
    if (index < 0 || index >= m_games.size()) return;
    // A copy, so a rebuild that replaces m_games while the push runs leaves this game unchanged.
    const KidGame game = m_games[index];
    ActivityUsage::report(kSection, localizedText(game.nameAr, game.nameEn));
    if (Navigator *nav = Navigator::of(this)) {
        DetachedTask::start(nav->push(new GameDetailScreen(game)));
    }
}
