/*
 * Specialises the player screen base for a season of episodes. It keeps the episode list, the
 * current index and the login parts needed to build each episode's stream address. It supplies
 * three rows of buttons and builds the title block and counter labels, which refreshRows fills
 * from the current index. A switch runs as a detached coroutine that saves progress, moves the
 * index, resets the base for new media and opens the new address. Leaving and switching both save
 * through the WatchingCubit of the current HolderRegistry, and a watch event goes out once per
 * index on an initialised notification.
 */
#include "presentation/screens/player/SeriesPlayerScreen.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/WatchingCubit.h"
#include "logic/player/StreamAddress.h"
#include "platform/core/DetachedTask.h"
#include "presentation/screens/player/FsBtn.h"
#include "presentation/screens/player/PlayerIcons.h"
#include "presentation/screens/player/PlayerTitleLabel.h"
#include "presentation/theme/MyThemApp.h"
#include "repository/api/IptvSessionApi.h"
#include "repository/models/UserModel.h"

#include <QBoxLayout>
#include <algorithm>

namespace {

QString episodeWord() { return i18n::tr(QStringLiteral("episode")); }

} // namespace

// The index is clamped: 7 on a 5-episode list becomes 4. An empty list gives 0, which
// currentEpisode and addressOf still treat as out of range.
SeriesPlayerScreen::SeriesPlayerScreen(QList<Episode> episodes, int index, QString serverUrl, QString username,
                                       QString password, QString cover, std::optional<double> startSeconds,
                                       QWidget *parent)
    : PlayerScreenBase(2, 1, parent),
      m_episodes(std::move(episodes)),
      // An index outside the season would name no episode at all.
      m_epIdx(std::clamp(index, 0, std::max(0, int(m_episodes.size()) - 1))),
      m_serverUrl(std::move(serverUrl)),
      m_username(std::move(username)),
      m_password(std::move(password)),
      m_cover(std::move(cover))
{
    // The start position is for the first episode only; switched-to episodes start at their beginning.
    start(currentAddress(), startPositionFor(startSeconds));
}

const Episode &SeriesPlayerScreen::currentEpisode() const
{
    // A static default episode means a reference can always be returned, even on an empty list,
    // without indexing out of range.
    static const Episode none;
    if (m_epIdx < 0 || m_epIdx >= m_episodes.size()) return none;
    return m_episodes.at(m_epIdx);
}

QString SeriesPlayerScreen::episodeTitle() const
{
    const Episode &episode = currentEpisode();
    // A blank title would show and report nothing: it counts as none.
    if (episode.title && !episode.title->isEmpty()) return *episode.title;
    // For example, index 2 with no title gives the translated "episode" word followed by 3.
    return episodeWord() + QLatin1Char(' ') + QString::number(m_epIdx + 1);
}

QString SeriesPlayerScreen::addressOf(int index) const
{
    if (index < 0 || index >= m_episodes.size()) return {};
    // Each call builds a fresh UserModel holding only the server URL, username and password. An
    // index out of range yields an empty address.
    UserModel user;
    user.serverInfo = ServerInfo();
    user.serverInfo->serverUrl = m_serverUrl;
    user.userInfo = UserInfo();
    user.userInfo->username = m_username;
    user.userInfo->password = m_password;
    return StreamAddress::episode(user, m_episodes.at(index));
}

QString SeriesPlayerScreen::currentAddress() const { return addressOf(m_epIdx); }

QString SeriesPlayerScreen::titleText() const { return episodeTitle(); }

QString SeriesPlayerScreen::episodeLineText() const
{
    // Index 0 of 10 gives "episode 1 of 10" with translated words; counterText gives "episode 1 /
    // 10".
    return episodeWord() + QLatin1Char(' ') + QString::number(m_epIdx + 1) + QLatin1Char(' ')
        + i18n::tr(QStringLiteral("of")) + QLatin1Char(' ') + QString::number(m_episodes.size());
}

QString SeriesPlayerScreen::counterText() const
{
    return episodeWord() + QLatin1Char(' ') + QString::number(m_epIdx + 1) + QStringLiteral(" / ")
        + QString::number(m_episodes.size());
}

QList<QList<PlayerButton>> SeriesPlayerScreen::rows()
{
    // On an empty list last is -1, so next is disabled; previous is disabled at index 0. runSwitch
    // also rejects out-of-range indices.
    const int last = int(m_episodes.size()) - 1;
    PlayerButton previous;
    previous.icon = PlayerIcons::kPrevious;
    previous.label = i18n::tr(QStringLiteral("previous"));
    previous.disabled = m_epIdx <= 0;
    previous.action = [this] { requestSwitch(m_epIdx - 1); };
    PlayerButton next;
    next.icon = PlayerIcons::kNext;
    next.label = i18n::tr(QStringLiteral("intro_next"));
    next.disabled = m_epIdx >= last;
    next.action = [this] { requestSwitch(m_epIdx + 1); };
    return {
        {backButton(), subtitlesButton(), audioButton()},
        {previous, next},
        {rewindButton(), playPauseButton(false), forwardButton(), aspectButton()},
    };
}

QBoxLayout *SeriesPlayerScreen::buildRow(int row, const QList<FsBtn *> &buttons)
{
    if (row == 0) {
        auto *block = new QWidget(overlay());
        block->setAttribute(Qt::WA_TranslucentBackground);
        block->setFocusPolicy(Qt::NoFocus);
        auto *lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        // The labels are kept as members so refreshRows can update them. They stay null until this
        // row is built, which is why refreshRows checks them.
        m_titleLabel = new PlayerTitleLabel(15, true, Qt::white, block);
        m_lineLabel = new PlayerTitleLabel(11, false, QColor::fromRgba(MyThemApp::kEpisodeLine), block);
        lines->addWidget(m_titleLabel);
        lines->addWidget(m_lineLabel);
        return titleRow(buttons, block, Qt::AlignVCenter);
    }
    if (row == 1) {
        m_counterLabel = new PlayerTitleLabel(12, false, MyThemApp::dimmedWhite(), overlay());
        // Preferred, instead of the label's own Expanding policy, lets the two stretches share the
        // free space and centre the counter between previous and next.
        m_counterLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto *layout = new QHBoxLayout;
        layout->setSpacing(0);
        layout->setContentsMargins(16, 0, 16, 0);
        layout->addWidget(buttons.at(0));
        layout->addStretch(1);
        layout->addWidget(m_counterLabel, 0, Qt::AlignVCenter);
        layout->addStretch(1);
        layout->addWidget(buttons.at(1));
        return layout;
    }
    return transportRow(buttons);
}

void SeriesPlayerScreen::refreshRows()
{
    if (m_titleLabel) m_titleLabel->setText(titleText());
    if (m_lineLabel) m_lineLabel->setText(episodeLineText());
    if (m_counterLabel) m_counterLabel->setText(counterText());
}

void SeriesPlayerScreen::onNotified(const AppVideoValue &value)
{
    // m_reportedIdx remembers the last reported index. Repeated notifications for the same episode
    // send nothing, while a switch to another index sends a new event.
    if (!value.isInitialized || m_episodes.isEmpty() || m_reportedIdx == m_epIdx) return;
    m_reportedIdx = m_epIdx;
    // Nobody waits for the report.
    DetachedTask::start(IptvSessionApi{}.logWatchEvent(episodeTitle(), QStringLiteral("series")));
}

std::optional<WatchingModel> SeriesPlayerScreen::progressEntry() const
{
    // Both values are floored to whole seconds, so 0.9 s gives 0 and nothing is saved under one
    // second.
    const qint64 pos = std::chrono::floor<std::chrono::seconds>(position()).count();
    const qint64 dur = std::chrono::floor<std::chrono::seconds>(duration()).count();
    if (pos <= 0 || m_episodes.isEmpty()) return std::nullopt;
    const Episode &episode = currentEpisode();
    WatchingModel entry;
    entry.streamId = episode.id;
    // The episode's own image is used when present and non-empty; otherwise the season cover is
    // used.
    const bool hasImage = episode.info && episode.info->movieImage && !episode.info->movieImage->isEmpty();
    entry.image = hasImage ? *episode.info->movieImage : m_cover;
    entry.title = episodeTitle();
    entry.stream = currentAddress();
    // The position is stored in whole seconds under the episode's id, which resolveStartPosition
    // later matches by streamId and returns as the start.
    entry.sliderValue = double(pos);
    entry.durationStrm = double(dur);
    return entry;
}

void SeriesPlayerScreen::saveProgress()
{
    const std::optional<WatchingModel> entry = progressEntry();
    if (!entry) return;
    HolderRegistry *registry = HolderRegistry::current();
    // Without a registry or a WatchingCubit, the entry is dropped without notice.
    WatchingCubit *watching = registry ? registry->get<WatchingCubit>() : nullptr;
    if (watching) watching->addSerie(*entry);
}

void SeriesPlayerScreen::requestSwitch(int index)
{
    // The switch runs detached, so a button's action returns at once.
    DetachedTask::start(switchEpisode(index));
}

// The work runs in a static coroutine holding a QPointer because the screen may be destroyed while
// the open is awaited.
QCoro::Task<> SeriesPlayerScreen::switchEpisode(int index) { return runSwitch(QPointer<SeriesPlayerScreen>(this), index); }

QCoro::Task<> SeriesPlayerScreen::runSwitch(QPointer<SeriesPlayerScreen> self, int index)
{
    // A screen that is gone or an index out of range changes nothing.
    if (!self || index < 0 || index >= self->m_episodes.size()) co_return;
    // Progress is saved and the new address computed before m_epIdx moves, since progressEntry
    // reads the current episode.
    self->saveProgress();
    const QString address = self->addressOf(index);
    self->m_epIdx = index;
    // Buffering, empty label maps (read again on the first initialised notification), panel
    // closed, position and duration 0; overlay, focus and aspect stay.
    self->resetForNewMedia();
    AppVideoController *controller = self->controller();
    if (controller) {
        QCoro::Task<bool> opening = controller->setMediaFromNetwork(address);
        // A failed open leaves the spinner on; previous, next and back still work.
        const bool opened = co_await std::move(opening);
        Q_UNUSED(opened);
    }
    // The await may outlive the screen, so self is checked again before it is used.
    if (!self) co_return;
    self->scheduleHide();
}

QVariant SeriesPlayerScreen::leavingResult()
{
    // Saves the current episode before the screen closes, and returns an empty QVariant as the
    // result.
    saveProgress();
    return {};
}
