/*
 * Shows the selected child's YouTube channels as a grid of avatar tiles and rebuilds when the
 * SelectedChildCubit state changes. Opening the screen logs a "youtube" usage section with no
 * detail. Opening a channel logs it with the channel title and pushes a YoutubeChannelScreen.
 * StatusView switches between the empty label and the scroll area holding the grid.
 */
#include "presentation/screens/youtube/YoutubeScreen.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/kit/StatusView.h"
#include "presentation/screens/youtube/YoutubeChannelScreen.h"
#include "presentation/screens/youtube/YoutubeTileRows.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidAvatarTile.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "presentation/widgets/PlainLabel.h"
#include "repository/api/UsageSessionApi.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

std::optional<FamilyMember> selectedChild()
{
    SelectedChildCubit *cubit = holder<SelectedChildCubit>();
    // With no cubit registered the result is nullopt, the same as no child being selected.
    return cubit ? cubit->state()->member : std::nullopt;
}

void report(qint64 memberId, std::optional<QString> detail)
{
    // Fire and forget: a failed report never holds up the child.
    UsageSessionApi api;
    // The logging task is started and not awaited.
    DetachedTask::start(api.logSection(memberId, QStringLiteral("youtube"), std::move(detail)));
}

} // namespace

YoutubeScreen::YoutubeScreen(QWidget *parent) : YoutubeListScreen(kColumns, parent)
{
    auto *fill = new QVBoxLayout(body());
    fill->setContentsMargins(0, 0, 0, 0);
    m_status = new StatusView(body());
    fill->addWidget(m_status);
    // The label is parented to the status view and serves as its empty view.
    m_empty = plainLabel(QString(), MyThemApp::font(18, QFont::Bold), MyThemApp::secondary(), m_status);
    m_status->setEmptyView(m_empty);
    m_area = makeScrollArea(m_status);
    m_status->setContent(m_area);
    // The channels come with the child: there is nothing to wait for, so no spinner.
    m_status->setPhase(StatusView::Phase::Empty);

    // Every state change calls rebuild, which does nothing when the channel list is unchanged.
    if (SelectedChildCubit *cubit = holder<SelectedChildCubit>())
        cubit->listen(this, [this](const SelectedChildState &) { rebuild(); });
    // The opening report is sent only when a child is selected.
    if (const std::optional<FamilyMember> child = selectedChild()) report(child->id, std::nullopt);
    retranslate();
    rebuild();
}

YoutubeScreen::~YoutubeScreen() = default;

QList<KidYoutubeChannel> YoutubeScreen::channelsOfSelectedChild()
{
    const std::optional<FamilyMember> child = selectedChild();
    // A missing child, or a child with no channel list, gives an empty list.
    return child ? child->youtubeChannels.value_or(QList<KidYoutubeChannel>{}) : QList<KidYoutubeChannel>{};
}

void YoutubeScreen::retranslate()
{
    appBar()->setTitle(i18n::tr(QStringLiteral("youtube")));
    m_empty->setText(i18n::tr(QStringLiteral("no_youtube_channels")));
}

void YoutubeScreen::rebuild()
{
    const QList<KidYoutubeChannel> channels = channelsOfSelectedChild();
    // An unchanged list needs no new grid if one is already built, or if the list is empty.
    if (channels == m_channels && (m_area->widget() || channels.isEmpty())) return;
    m_channels = channels;
    // Old tile pointers are dropped before their content is deleted below.
    m_tiles.clear();
    QList<QWidget *> tiles;
    for (const KidYoutubeChannel &channel : m_channels) {
        // Each tile captures its channel by value, so a click opens that channel even after
        // m_channels changes.
        auto *tile = new KidAvatarTile(channel.title, [this, channel] { open(channel); },
                                       QUrl(channel.profileImageUrl.value_or(QString())), kYoutubeIcon,
                                       FaIcon::Style::Brands, false, kTileSize);
        m_tiles << tile;
        tiles << tile;
    }
    auto *content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    // The stretches above and below centre the grid vertically when it is shorter than the
    // viewport.
    column->addStretch(1);
    column->addWidget(new YoutubeTileRows(tiles, kColumns, content));
    column->addStretch(1);
    // takeWidget gives back ownership of the old content, which is deleted here together with its
    // tiles.
    delete m_area->takeWidget();
    m_area->setWidget(content);
    content->setAutoFillBackground(false);
    m_status->setPhase(m_channels.isEmpty() ? StatusView::Phase::Empty : StatusView::Phase::Content);
    // Lights the focused tile among the new tiles.
    showFocus();
}

void YoutubeScreen::openTile(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < m_channels.size()) open(m_channels.at(index));
}

void YoutubeScreen::open(const KidYoutubeChannel &channel)
{
    const std::optional<FamilyMember> child = selectedChild();
    // With no selected child nothing opens and nothing is logged.
    if (!child) return;
    report(child->id, channel.title);
    // The push is started as a detached task. The channel screen gets the child's id and the
    // channel.
    if (Navigator *nav = Navigator::of(this)) DetachedTask::start(nav->push(new YoutubeChannelScreen(child->id, channel)));
}

void YoutubeScreen::showFocus()
{
    // Only the tile at the focus index is lit, and none while the back button has the focus.
    for (int i = 0; i < m_tiles.size(); ++i) m_tiles[i]->setFocused(focusModel().tileLit(i));
}

void YoutubeScreen::scrollToTile(int index)
{
    // An index out of range does not scroll.
    if (index >= 0 && index < m_tiles.size()) centreInArea(m_area, m_tiles[index]);
}
