#include "repository/models/SerieDetails.h"

#include "repository/models/JsonReaders.h"

#include <algorithm>

namespace {

// Season key to its episodes, in the order the reply lists them; a repeated key replaces the
// earlier value in its place, as a JSON object would.
QList<std::pair<QString, QList<Episode>>> readEpisodes(const JsonReaders::Fields &f)
{
    const std::optional<JsonReaders::Element> episodes = f.find("episodes");
    if (!episodes)
        JsonReaders::fail(QStringLiteral("episodes: missing"));
    simdjson::dom::object seasons;
    if (episodes->get_object().get(seasons))
        JsonReaders::failType(QStringLiteral("episodes"), "an object", *episodes);
    QList<std::pair<QString, QList<Episode>>> out;
    for (const simdjson::dom::key_value_pair season : seasons) {
        const QString key = JsonReaders::toQString(season.key);
        QList<Episode> list = JsonReaders::readRecords<Episode>(season.value, QStringLiteral("episodes.") + key);
        const auto same = std::find_if(out.begin(), out.end(), [&](const auto &entry) { return entry.first == key; });
        if (same != out.end())
            same->second = std::move(list);
        else
            out.append({key, std::move(list)});
    }
    return out;
}

} // namespace

JsonResult<SerieDetails> SerieDetails::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<SerieDetails>([&] {
        const JsonReaders::Fields f(value);
        SerieDetails r;
        r.seasons = f.listOfObjects<Season>("seasons").value_or(QList<Season>());
        r.info = f.object<InfoSerie>("info");
        r.episodes = readEpisodes(f);
        return r;
    });
}
