/*
 * Reads the name, picture and kind key of whichever catalogue item the hit holds; an absent
 * optional field gives the empty text.
 */
#include "logic/SearchHit.h"

QString SearchHit::name() const
{
    if (const auto *c = std::get_if<ChannelLive>(&item)) return c->name;
    if (const auto *m = std::get_if<ChannelMovie>(&item)) return m->name.value_or(QString());
    return std::get<ChannelSerie>(item).name;
}

QString SearchHit::image() const
{
    if (const auto *c = std::get_if<ChannelLive>(&item)) return c->streamIcon;
    if (const auto *m = std::get_if<ChannelMovie>(&item)) return m->streamIcon.value_or(QString());
    return std::get<ChannelSerie>(item).cover.value_or(QString());
}

QString SearchHit::typeKey() const
{
    switch (type) {
    case Type::live: return QStringLiteral("live_tv");
    case Type::movie: return QStringLiteral("movies");
    case Type::serie: return QStringLiteral("series");
    }
    // Reached only for a Type value outside the three enumerators.
    return QString();
}
