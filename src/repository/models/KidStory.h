/*
 * Holds a storybook's title and its optional cover and PDF addresses. A missing title arrives as
 * the text "null", and == compares all three members.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// One storybook enabled for a child.
class KidStory final {
public:
    QString title;
    std::optional<QString> coverImageUrl;
    std::optional<QString> pdfUrl;

    static JsonResult<KidStory> fromJson(JsonReaders::Element value);

    bool operator==(const KidStory &) const = default;
};
