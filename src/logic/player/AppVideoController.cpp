/*
 * Supplies the controller factory, which builds the mpv-backed implementation with the IPTV
 * profile and its default cache directory. Also supplies the parser that turns width:height text
 * into a ratio.
 */
#include "logic/player/AppVideoController.h"

#include "logic/player/MpvProfile.h"
#include "logic/player/MpvVideoController.h"

#include <QStringList>
#include <cmath>

std::shared_ptr<AppVideoController> AppVideoController::network(const QString &address,
                                                               std::optional<Duration> startPosition)
{
    return MpvVideoController::create(address, startPosition, MpvProfile::iptv(MpvProfile::defaultCacheDir()));
}

double AppVideoController::ratioFromText(const QString &text, double fallback)
{
    // The text is split on every colon, so any text with more or fewer than one colon falls back.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2) return fallback;
    bool widthOk = false;
    bool heightOk = false;
    const double width = parts.at(0).toDouble(&widthOk);
    const double height = parts.at(1).toDouble(&heightOk);
    // For example, "16:9" gives about 1.778, while "16:x" or "16:0" gives the fallback.
    if (!widthOk || !heightOk || height == 0) return fallback;
    const double ratio = width / height;
    // A negative or endless ratio cannot size a box.
    if (!std::isfinite(ratio) || ratio <= 0) return fallback;
    return ratio;
}
