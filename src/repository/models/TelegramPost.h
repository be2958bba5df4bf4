/*
 * Holds one post. Title and text are plain strings, while type, photo and date are optional.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One newest-addition post.
class TelegramPost final {
public:
    qint64 id = 0;
    QString title;
    QString text;
    std::optional<QString> type;
    std::optional<QString> photo;
    // Set only when the reply's date field is a string. Otherwise the post has no date.
    std::optional<QDateTime> date;

    static JsonResult<TelegramPost> fromJson(JsonReaders::Element value);

    bool operator==(const TelegramPost &) const = default;
};
