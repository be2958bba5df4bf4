/*
 * Parses ISO-8601 style text with one anchored pattern, then builds the date, time and zone from
 * its groups, rejecting out-of-range fields instead of rolling them over.
 */
#include "helpers/IsoDateTime.h"

#include <QRegularExpression>

std::optional<IsoDateTimeParts> matchIsoDateTime(const QString &text)
{
    // Groups 1-3 hold the date and 4-7 the time and fraction; 8 is the whole zone, 9 the offset
    // sign, and 10-11 the offset hours and minutes. Separators are optional, so compact forms
    // match too.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
        R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));

    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;

    const auto number = [&](int group) { return m.captured(group).isEmpty() ? 0 : m.captured(group).toInt(); };
    IsoDateTimeParts parts;
    parts.date = QDate(number(1), number(2), number(3));
    int ms = 0;
    if (const QString fraction = m.captured(7); !fraction.isEmpty())
        ms = (fraction + QStringLiteral("00")).left(3).toInt();
    parts.time = QTime(number(4), number(5), number(6), ms);
    if (!parts.date.isValid() || !parts.time.isValid())
        return std::nullopt;

    if (m.captured(8).isEmpty())
        return parts;
    if (m.captured(9).isEmpty()) {
        parts.zone = IsoDateTimeParts::Zone::Utc;
        return parts;
    }
    const int offsetHours = number(10);
    const int offsetMinutes = number(11);
    // Offsets up to 23:59 pass; an offset hour of 24 gives nothing.
    if (offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
    parts.zone = IsoDateTimeParts::Zone::Offset;
    parts.offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (m.captured(9) == QLatin1String("-") ? -1 : 1);
    return parts;
}
