/*
 * Holds a series' description. Only the cover and trailer may be absent, and the backdrop list
 * stays empty when the reply gives none or a single text; fromJson fills the rest from each
 * member's textual form.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// The description part of a series' details.
class InfoSerie final {
public:
    QString name;
    std::optional<QString> cover;
    QString plot;
    QString cast;
    QString director;
    QString genre;
    QString releaseDate;
    QString lastModified;
    QString rating;
    QString rating5based;
    QList<QString> backdropPath;
    std::optional<QString> youtubeTrailer;
    QString episodeRunTime;
    QString categoryId;

    static JsonResult<InfoSerie> fromJson(JsonReaders::Element value);

    bool operator==(const InfoSerie &) const = default;
};
