/*
 * Shows the selected child's storybooks as a tile grid and opens a chosen story in the storybook
 * viewer. The stories are read again from the selected child at construction and on each change of
 * the selected-child holder, and each tile keeps its position so that open() looks the story up in
 * m_stories.
 */
#include "presentation/screens/comics/ComicsScreen.h"

#include "logic/HolderRegistry.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/screens/comics/StorybookViewer.h"
#include "presentation/screens/games/ActivityUsage.h"
#include "presentation/screens/games/GameIcons.h"
#include "presentation/widgets/KidAvatarTile.h"

namespace {
const QString kSection = QStringLiteral("comics");
constexpr int kGap = 24;
} // namespace

ComicsScreen::ComicsScreen(QWidget *parent)
    : ActivityGridScreen(GameIcons::kBookOpen, QStringLiteral("comics"), QStringLiteral("no_storybooks"), kGap, kGap,
                         parent)
{
    if (auto *cubit = holder<SelectedChildCubit>()) cubit->listen(this, [this](const SelectedChildState &) { rebuild(); });
    retranslate();
    rebuild();
    ActivityUsage::report(kSection);
}

QList<KidStory> ComicsScreen::selectedChildStories()
{
    const std::optional<FamilyMember> child = ActivityUsage::selectedChild();
    // No selected child, or a child without stories, gives an empty grid.
    if (!child || !child->stories) return {};
    return *child->stories;
}

void ComicsScreen::rebuild()
{
    m_stories = selectedChildStories();
    QList<KidAvatarTile *> tiles;
    for (int i = 0; i < m_stories.size(); ++i) {
        const KidStory &story = m_stories[i];
        const QUrl cover = story.coverImageUrl ? QUrl(*story.coverImageUrl) : QUrl();
        tiles << new KidAvatarTile(story.title, [this, i] { open(i); }, cover, GameIcons::kBookOpen,
                                   FaIcon::Style::Solid, false, KidAvatarTile::kDefaultSize,
                                   Qt::KeepAspectRatioByExpanding);
    }
    setTiles(tiles);
}

void ComicsScreen::open(int index)
{
    // An index outside the list opens nothing, and neither does a story without a PDF.
    if (index < 0 || index >= m_stories.size()) return;
    const KidStory story = m_stories[index];
    if (!story.pdfUrl) return;
    // Usage is reported for the section when the screen is made and again, with the title, for
    // each story opened.
    ActivityUsage::report(kSection, story.title);
    if (Navigator *nav = Navigator::of(this)) {
        DetachedTask::start(nav->push(new StorybookViewer(story)));
    }
}
