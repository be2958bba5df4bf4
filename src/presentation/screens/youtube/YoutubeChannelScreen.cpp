/*
 * Builds a channel page in two stages. The constructor places an empty scroll area inside a
 * StatusView and starts the video fetch. When the reply arrives, apply stores the videos, derives
 * the years, builds the scrollable content and switches the StatusView to the content. The year
 * tiles are the tiles that YoutubeListScreen navigates through tileCount, openTile, showFocus and
 * scrollToTile; each opens a page with that year's videos.
 */
#include "presentation/screens/youtube/YoutubeChannelScreen.h"

#include "helpers/Translator.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/kit/StatusView.h"
#include "presentation/screens/youtube/YoutubeChannelBanner.h"
#include "presentation/screens/youtube/YoutubeChannelRow.h"
#include "presentation/screens/youtube/YoutubeChannelYearVideosScreen.h"
#include "presentation/screens/youtube/YoutubeClampedText.h"
#include "presentation/screens/youtube/YoutubeDates.h"
#include "presentation/screens/youtube/YoutubeTileRows.h"
#include "presentation/screens/youtube/YoutubeYearTile.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "presentation/widgets/KidTapEffect.h"
#include "presentation/widgets/PlainLabel.h"
#include "repository/api/YoutubeChannelApi.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

YoutubeChannelScreen::YoutubeChannelScreen(qint64 memberId, KidYoutubeChannel channel, QWidget *parent)
    : YoutubeListScreen(kColumns, parent), m_memberId(memberId), m_channel(std::move(channel))
{
    auto *fill = new QVBoxLayout(body());
    fill->setContentsMargins(0, 0, 0, 0);
    m_status = new StatusView(body());
    fill->addWidget(m_status);
    m_area = makeScrollArea(m_status);
    m_status->setContent(m_area);
    // At this point only the app bar title is set, because m_noVideos is still null.
    retranslate();
    DetachedTask::start(load(QPointer<YoutubeChannelScreen>(this)));
}

YoutubeChannelScreen::~YoutubeChannelScreen() = default;

void YoutubeChannelScreen::retranslate()
{
    appBar()->setTitle(m_channel.title);
    if (m_noVideos) m_noVideos->setText(i18n::tr(QStringLiteral("no_youtube_videos")));
}

QCoro::Task<> YoutubeChannelScreen::load(QPointer<YoutubeChannelScreen> self)
{
    // Read while the page is certain to exist, before the first suspension; after the await, self
    // is used only once it has been checked.
    const qint64 memberId = self->m_memberId;
    const QString youtubeId = self->m_channel.youtubeId;
    YoutubeChannelApi api;
    QList<KidYoutubeVideo> videos = co_await api.fetchVideos(memberId, youtubeId);
    // A reply for a destroyed page, or for one that has left the navigator, is dropped.
    if (!self || self->isLeft()) co_return;
    self->apply(std::move(videos));
}

void YoutubeChannelScreen::apply(QList<KidYoutubeVideo> videos)
{
    m_videos = std::move(videos);
    // Tile i stands for m_years[i], so the order here is the order of the tiles and of focus
    // indexes.
    m_years = YoutubeDates::yearsNewestFirst(m_videos);
    m_loading = false;
    buildContent();
    m_status->setPhase(StatusView::Phase::Content);
    // Runs after the tiles exist, so the current focus lights the right one.
    showFocus();
}

void YoutubeChannelScreen::buildContent()
{
    auto *content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(16);
    // A banner is added only when a URL is given; the banner itself skips a URL it cannot load.
    if (m_channel.bannerImageUrl) column->addWidget(new YoutubeChannelBanner(QUrl(*m_channel.bannerImageUrl), content));
    column->addWidget(new YoutubeChannelRow(m_channel, content));
    if (const QString description = m_channel.description.value_or(QString()); !description.isEmpty())
        column->addWidget(new YoutubeClampedText(description, 3, MyThemApp::font(15), MyThemApp::secondary(), content));
    // These are reset because they point into the content that is deleted below and rebuilt here.
    m_yearTiles.clear();
    m_noVideos = nullptr;
    if (m_years.isEmpty()) {
        m_noVideos = plainLabel(i18n::tr(QStringLiteral("no_youtube_videos")), MyThemApp::font(18, QFont::Bold),
                                MyThemApp::secondary(), content);
        column->addSpacing(24);
        column->addWidget(m_noVideos);
    } else {
        QList<QWidget *> tiles;
        for (const int year : m_years) {
            auto *tile = new YoutubeYearTile(year);
            m_yearTiles << tile;
            // The tap effect wraps the tile, while m_yearTiles keeps the bare tiles, so focus and
            // scrolling address them by the same index as m_years.
            tiles << new KidTapEffect(tile, [this, year] { openYear(year); });
        }
        column->addWidget(new YoutubeTileRows(tiles, kColumns, content));
    }
    column->addStretch(1);
    // takeWidget hands back the previous content (null the first time) and gives up ownership, so
    // it is deleted here before the new content is set.
    delete m_area->takeWidget();
    m_area->setWidget(content);
    content->setAutoFillBackground(false);
}

void YoutubeChannelScreen::openTile(int index)
{
    // An index outside the years is ignored.
    if (index >= 0 && index < m_years.size()) openYear(m_years.at(index));
}

void YoutubeChannelScreen::openYear(int year)
{
    auto *page = new YoutubeChannelYearVideosScreen(m_channel.title, year, YoutubeDates::videosOfYear(m_videos, year));
    // Without a navigator, the page has no owner and is deleted here.
    if (Navigator *nav = Navigator::of(this)) DetachedTask::start(nav->push(page));
    else delete page;
}

void YoutubeChannelScreen::showFocus()
{
    for (int i = 0; i < m_yearTiles.size(); ++i) m_yearTiles[i]->setFocused(focusModel().tileLit(i));
}

void YoutubeChannelScreen::scrollToTile(int index)
{
    if (index >= 0 && index < m_yearTiles.size()) centreInArea(m_area, m_yearTiles[index]);
}
