/*
 * Shows one year's videos of a channel as a grid of kColumns tiles per row, or a message when
 * there are none; the constructor chooses between them once through a stacked layout. TileRows
 * builds the rows on demand through makeRow. Whenever the grid's width changes, the rows are
 * rebuilt, because the cell size is derived from that width. Tiles are found again by object name,
 * so focus and scrolling reach only rows that exist. Opening a video reports a usage section and
 * pushes the player.
 */
#include "presentation/screens/youtube/YoutubeChannelYearVideosScreen.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/screens/youtube/YoutubePlayerScreen.h"
#include "presentation/screens/youtube/YoutubeVideoTile.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "presentation/widgets/PlainLabel.h"
#include "presentation/kit/TileRows.h"
#include "repository/api/UsageSessionApi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

YoutubeChannelYearVideosScreen::YoutubeChannelYearVideosScreen(QString channelTitle, int year,
                                                               QList<KidYoutubeVideo> videos, QWidget *parent)
    : YoutubeListScreen(kColumns, parent), m_channelTitle(std::move(channelTitle)), m_year(year),
      m_videos(std::move(videos))
{
    auto *frame = new QVBoxLayout(body());
    frame->setContentsMargins(0, 0, 0, 0);
    auto *stackBox = new QWidget(body());
    stackBox->setAttribute(Qt::WA_TranslucentBackground);
    frame->addWidget(stackBox);
    m_stack = new QStackedLayout(stackBox);
    m_empty = plainLabel(QString(), MyThemApp::font(18, QFont::Bold), MyThemApp::secondary(), stackBox);
    m_stack->addWidget(m_empty);
    m_grid = new TileRows(stackBox);
    m_grid->setFocusPolicy(Qt::NoFocus);
    // The filter tells the screen when the grid is resized, which drives relayoutGrid.
    m_grid->installEventFilter(this);
    m_stack->addWidget(m_grid);
    // The cast gives both branches of the conditional a common type.
    m_stack->setCurrentWidget(m_videos.isEmpty() ? static_cast<QWidget *>(m_empty) : m_grid);
    retranslate();
}

YoutubeChannelYearVideosScreen::~YoutubeChannelYearVideosScreen() = default;

void YoutubeChannelYearVideosScreen::retranslate()
{
    appBar()->setTitle(m_channelTitle + QLatin1Char(' ') + QString::number(m_year));
    m_empty->setText(i18n::tr(QStringLiteral("no_youtube_videos")));
}

QSize YoutubeChannelYearVideosScreen::cellSize() const
{
    // The width left after the side padding and inner gaps is shared evenly, clamped to at least 1
    // so a grid that has not been sized yet gives no zero or negative cell. The height is the
    // width divided by 1.25, so a width of 200 gives 160.
    const int width = std::max(1, (m_grid->width() - 2 * kSidePad - (kColumns - 1) * kGap) / kColumns);
    return {width, std::max(1, int(width / 1.25))};
}

bool YoutubeChannelYearVideosScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The cells follow the grid's own width.
    if (watched == m_grid && event->type() == QEvent::Resize) relayoutGrid();
    return YoutubeListScreen::eventFilter(watched, event);
}

void YoutubeChannelYearVideosScreen::relayoutGrid()
{
    if (m_videos.isEmpty()) return;
    // A resize that changes only the height rebuilds nothing.
    if (m_grid->width() == m_laidOutWidth) return;
    m_laidOutWidth = m_grid->width();
    // Rounds up, so a partly filled last row still counts; for example, 7 videos at 3 per row give
    // (7 + 2) / 3 = 3 rows.
    const int rows = int((m_videos.size() + kColumns - 1) / kColumns);
    m_grid->setRows(rows, cellSize().height() + kGap, [this](int row) { return makeRow(row); });
    // After a rebuild, a focused tile past the first has its row brought back into view at once.
    if (focusModel().index > 0) m_grid->bringIntoView(focusModel().index / kColumns, 0);
}

QWidget *YoutubeChannelYearVideosScreen::makeRow(int row)
{
    auto *box = new QWidget;
    box->setAttribute(Qt::WA_TranslucentBackground);
    auto *line = new QHBoxLayout(box);
    // Half a gap above and below each row; the tiles keep room for their glow inside their boxes.
    line->setContentsMargins(kSidePad - YoutubeVideoTile::kGlowRoom, kGap / 2 - YoutubeVideoTile::kGlowRoom + 4,
                             kSidePad - YoutubeVideoTile::kGlowRoom, 0);
    // Two glow rooms sit between neighbouring cells, so the visible gap comes out as kGap.
    line->setSpacing(kGap - 2 * YoutubeVideoTile::kGlowRoom);
    const QSize cell = cellSize();
    for (int c = 0; c < kColumns; ++c) {
        const int index = row * kColumns + c;
        if (index >= m_videos.size()) {
            // An empty slot in the last row takes a tile's full width, so the remaining tiles line
            // up with the columns above.
            line->addSpacing(cell.width() + 2 * YoutubeVideoTile::kGlowRoom);
            continue;
        }
        // The video is copied, so the tap callback holds its own copy after this row is built.
        const KidYoutubeVideo video = m_videos.at(index);
        auto *tile = new YoutubeVideoTile(video, [this, video] { open(video); }, box);
        // tile() finds a tile again by this name.
        tile->setObjectName(QStringLiteral("videoTile%1").arg(index));
        tile->setFixedSize(cell.width() + 2 * YoutubeVideoTile::kGlowRoom, cell.height() + 2 * YoutubeVideoTile::kGlowRoom);
        tile->setFocused(focusModel().tileLit(index));
        tile->finishAnimation();
        line->addWidget(tile);
    }
    line->addStretch(1);
    return box;
}

YoutubeVideoTile *YoutubeChannelYearVideosScreen::tile(int index) const
{
    // Returns null when that row has not been built.
    QWidget *row = m_grid->row(index / kColumns);
    return row ? row->findChild<YoutubeVideoTile *>(QStringLiteral("videoTile%1").arg(index)) : nullptr;
}

void YoutubeChannelYearVideosScreen::openTile(int index)
{
    if (index >= 0 && index < m_videos.size()) open(m_videos.at(index));
}

void YoutubeChannelYearVideosScreen::open(const KidYoutubeVideo &video)
{
    // Usage is reported only when a child is selected.
    if (SelectedChildCubit *cubit = holder<SelectedChildCubit>(); cubit && cubit->state()->member) {
        // Fire and forget: a failed report never holds up the video.
        UsageSessionApi api;
        // The reported section is the channel title, an em dash, then the video title.
        DetachedTask::start(api.logSection(cubit->state()->member->id, QStringLiteral("youtube"),
                                           m_channelTitle + QStringLiteral(" \u2014 ") + video.title));
    }
    if (Navigator *nav = Navigator::of(this)) DetachedTask::start(nav->push(new YoutubePlayerScreen(video.videoId, video.title)));
}

void YoutubeChannelYearVideosScreen::showFocus()
{
    // Tiles in rows not built yet are skipped; makeRow reads the focus model when it builds them.
    for (int i = 0; i < m_videos.size(); ++i)
        if (YoutubeVideoTile *t = tile(i)) t->setFocused(focusModel().tileLit(i));
}

void YoutubeChannelYearVideosScreen::scrollToTile(int index)
{
    // The grid scrolls by rows, so a row not built yet (just out of view) is reached too.
    if (index >= 0 && index < m_videos.size()) m_grid->bringIntoView(index / kColumns, kScrollMs);
}
