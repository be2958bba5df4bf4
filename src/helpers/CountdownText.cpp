/*
 * Turns a count of seconds into clock text with two-digit fields.
 */
#include "helpers/CountdownText.h"

QString twoDigits(qint64 n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

QString formatCountdown(qint64 seconds)
{
    const qint64 s = std::max<qint64>(0, seconds);
    // For 3725 seconds, h is 1, m is 2 and sec is 5, giving "01:02:05"; 125 seconds gives "02:05".
    const qint64 h = s / 3600;
    const qint64 m = (s % 3600) / 60;
    const qint64 sec = s % 60;
    if (h < 1) return twoDigits(m) + QLatin1Char(':') + twoDigits(sec);
    return twoDigits(h) + QLatin1Char(':') + twoDigits(m) + QLatin1Char(':') + twoDigits(sec);
}
