/*
 * Formats a duration as clock text for the player overlays.
 */
#include "presentation/screens/player/TimeText.h"

QString fmt(std::chrono::milliseconds duration)
{
    // Floors to whole seconds, e.g. 3,907,500 ms is 3907 s, that is 1 h 5 min 7 s, which gives
    // "1:05:07".
    const qint64 total = std::max<qint64>(0, std::chrono::floor<std::chrono::seconds>(duration).count());
    const qint64 hours = total / 3600;
    const qint64 minutes = total % 3600 / 60;
    const qint64 seconds = total % 60;
    const QString ms = QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
    if (hours == 0) return ms;
    return QString::number(hours) + QLatin1Char(':') + ms;
}
