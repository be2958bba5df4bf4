/*
 * Movie screen on PlayerScreenBase. It starts the url at the position derived from startSeconds,
 * lays out a title row and a transport row through the base's helpers, logs one watch event on the
 * first initialised notification, and gives the position as its result when leaving.
 */
#include "presentation/screens/player/MoviePlayerScreen.h"

#include "platform/core/DetachedTask.h"
#include "presentation/screens/player/FsBtn.h"
#include "presentation/screens/player/PlayerTitleLabel.h"
#include "repository/api/IptvSessionApi.h"

#include <QBoxLayout>

MoviePlayerScreen::MoviePlayerScreen(QString url, QString title, std::optional<double> startSeconds, QWidget *parent)
    : PlayerScreenBase(1, 1, parent), m_url(std::move(url)), m_title(std::move(title))
{
    start(m_url, startPositionFor(startSeconds));
}

QList<QList<PlayerButton>> MoviePlayerScreen::rows()
{
    return {
        {backButton(), subtitlesButton(), audioButton()},
        {rewindButton(), playPauseButton(false), forwardButton(), aspectButton()},
    };
}

QBoxLayout *MoviePlayerScreen::buildRow(int row, const QList<FsBtn *> &buttons)
{
    if (row == 0) {
        m_titleLabel = new PlayerTitleLabel(15, true, Qt::white, overlay());
        m_titleLabel->setText(m_title);
        return titleRow(buttons, m_titleLabel);
    }
    return transportRow(buttons);
}

void MoviePlayerScreen::onNotified(const AppVideoValue &value)
{
    // The flag keeps this to a single event however many notifications follow.
    if (!value.isInitialized || m_watchEventSent) return;
    m_watchEventSent = true;
    // Reported once; nobody waits for it.
    DetachedTask::start(IptvSessionApi{}.logWatchEvent(m_title, QStringLiteral("movie")));
}

QVariant MoviePlayerScreen::leavingResult()
{
    // Both values are floored to whole seconds. For example, 0.9 s played gives 0 and no result,
    // while 61.5 s of 5400.2 s gives {61, 5400}.
    const qint64 pos = std::chrono::floor<std::chrono::seconds>(position()).count();
    const qint64 dur = std::chrono::floor<std::chrono::seconds>(duration()).count();
    if (pos > 0) return QVariantList{pos, dur};
    return {};
}
