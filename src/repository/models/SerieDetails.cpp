#include "repository/models/SerieDetails.h"

#include "repository/models/JsonReaders.h"

#include <QHash>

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
    // Looked up by key, not by walking the list: a reply may name a great many seasons.
    QHash<QString, qsizetype> at;
    for (const simdjson::dom::key_value_pair season : seasons) {
        JsonReaders::ValueBudget::spend();
        const QString key = JsonReaders::toQString(season.key);
        QList<Episode> list = JsonReaders::readRecords<Episode>(season.value, QStringLiteral("episodes.") + key);
        const auto same = at.constFind(key);
        if (same != at.constEnd()) {
            out[*same].second = std::move(list);
        } else {
            at.insert(key, out.size());
            out.append({key, std::move(list)});
        }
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
