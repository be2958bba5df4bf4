#include "repository/locale/WatchingLocale.h"

#include "platform/core/DebugLog.h"
#include "platform/core/Protector.h"
#include "repository/locale/StoredList.h"

namespace {

void save(const QList<WatchingModel> &entries, const QString &suffix, const QString &errorPrefix)
{
    StoredList::save(suffix, errorPrefix, [&]() -> std::optional<QList<nlohmann::ordered_json>> {
        QList<nlohmann::ordered_json> values;
        values.reserve(entries.size());
        for (const WatchingModel &entry : entries) {
            nlohmann::ordered_json value = entry.toJson();
            // An address that could not be read back stays empty: there is nothing secret to seal.
            if (entry.stream.isEmpty()) {
                values.append(std::move(value));
                continue;
            }
            QString error;
            const QString sealed = Protector::protect(entry.stream, &error);
            if (sealed.isEmpty()) {
                // Never the address in clear: the list stays as it was stored.
                debugLog(errorPrefix + QStringLiteral("the stream address cannot be protected: ") + error);
                return std::nullopt;
            }
            value["stream"] = sealed.toStdString();
            values.append(std::move(value));
        }
        return values;
    });
}

QList<WatchingModel> load(const QString &suffix, const QString &errorPrefix)
{
    QList<WatchingModel> out = StoredList::load<WatchingModel>(suffix, errorPrefix);
    for (qsizetype i = 0; i < out.size(); ++i) {
        WatchingModel &entry = out[i];
        // An address found in clear (written before protection) is taken as it is.
        if (!Protector::isProtected(entry.stream)) continue;
        QString error;
        const std::optional<QString> plain = Protector::unprotect(entry.stream, &error);
        if (!plain) {
            // One unreadable address (a store copied from another user account) must not wipe
            // the list: that entry keeps its place with an empty address.
            debugLog(errorPrefix + QStringLiteral("[%1].stream cannot be read: ").arg(i) + error);
            entry.stream.clear();
            continue;
        }
        entry.stream = *plain;
    }
    return out;
}

} // namespace

void WatchingLocale::saveWatchingMovie(const QList<WatchingModel> &movies) const
{
    save(movies, QStringLiteral("-watch-movies"), QStringLiteral("Error: watch Movie: "));
}

void WatchingLocale::saveWatchSerie(const QList<WatchingModel> &series) const
{
    save(series, QStringLiteral("-watch-series"), QStringLiteral("Error: watch Series: "));
}

QList<WatchingModel> WatchingLocale::getWatchingMovies() const
{
    return load(QStringLiteral("-watch-movies"), QStringLiteral("Error: Getwatch Movie: "));
}

QList<WatchingModel> WatchingLocale::getWatchingSeries() const
{
    return load(QStringLiteral("-watch-series"), QStringLiteral("Error: Getwatch Series: "));
}
