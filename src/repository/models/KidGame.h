/*
 * Holds one child's game as fromJson reads it. The optional members stay absent when the reply
 * held null or nothing for them.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// One game enabled for a child.
class KidGame final {
public:
    std::optional<QString> key;
    QString nameAr;
    std::optional<QString> nameEn;
    QString descriptionAr;
    std::optional<QString> descriptionEn;
    std::optional<QString> iconUrl;
    std::optional<QString> cardBackImageUrl;
    // Empty when the reply had no list. Each element is kept in its text form, so the number 7
    // becomes "7".
    QList<QString> matchImageUrls;

    static JsonResult<KidGame> fromJson(JsonReaders::Element value);

    bool operator==(const KidGame &) const = default;
};
