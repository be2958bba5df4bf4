/*
 * Passes the page's calls over the web channel to the handlers given at construction, after
 * cleaning the numbers first. A handler that is not set makes its call do nothing, and a failure
 * reason is cut to its first 200 characters.
 */
#include "platform/webplayer/YoutubePageBridge.h"

#include <algorithm>
#include <cmath>

namespace {

// The page is untrusted as far as numbers go: the script behind it is someone else's.
double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

} // namespace

YoutubePageBridge::YoutubePageBridge(QString videoId, QString scriptUrl, Handlers handlers, QObject *parent)
    : QObject(parent), m_videoId(std::move(videoId)), m_scriptUrl(std::move(scriptUrl)), m_handlers(std::move(handlers))
{
}

void YoutubePageBridge::ready()
{
    if (m_handlers.ready) m_handlers.ready();
}

void YoutubePageBridge::report(double playerState, double position, double duration)
{
    const double state = finiteOrZero(playerState);
    // Non-finite values become 0, and position and duration are held at 0 or above. The state is
    // clamped before rounding, so the int cast stays in range. For example, NaN becomes 0, 1.6
    // becomes 2, and 1e9 becomes 10.
    if (m_handlers.report)
        m_handlers.report(int(std::lround(std::clamp(state, -10.0, 10.0))), std::max(0.0, finiteOrZero(position)),
                          std::max(0.0, finiteOrZero(duration)));
}

void YoutubePageBridge::fail(const QString &reason)
{
    if (m_handlers.failed) m_handlers.failed(reason.left(200));
}
