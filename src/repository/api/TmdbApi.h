#pragma once
#include "repository/models/TmdbCredits.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The backend's cast and overview lookup of a title. Holds no state; needs the stored device token.
class TmdbApi final {
public:
    // type: "movie" or "tv"; "year" is sent only when given. Null on any failure and for an
    // empty reply object.
    QCoro::Task<std::optional<TmdbCredits>> getCredits(QString title, QString type, std::optional<int> year);
};
