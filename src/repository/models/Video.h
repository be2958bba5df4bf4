/*
 * Holds the probe of one video stream as 35 optional text fields and optional tags, one per probe
 * key read in Video::fromJson. The defaulted == compares all 36 members.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"
#include "repository/models/Tags.h"

#include <QList>
#include <QString>
#include <optional>

// The server's probe of a movie's video stream (carried only).
class Video final {
public:
    std::optional<QString> index;
    std::optional<QString> codecName;
    std::optional<QString> codecLongName;
    std::optional<QString> profile;
    std::optional<QString> codecType;
    std::optional<QString> codecTimeBase;
    std::optional<QString> codecTagString;
    std::optional<QString> codecTag;
    // Width and height are text, not numbers, so they must be converted before any arithmetic.
    std::optional<QString> width;
    std::optional<QString> height;
    std::optional<QString> codedWidth;
    std::optional<QString> codedHeight;
    std::optional<QString> hasBFrames;
    std::optional<QString> sampleAspectRatio;
    std::optional<QString> displayAspectRatio;
    std::optional<QString> pixFmt;
    std::optional<QString> level;
    std::optional<QString> colorRange;
    std::optional<QString> colorSpace;
    std::optional<QString> colorTransfer;
    std::optional<QString> colorPrimaries;
    std::optional<QString> chromaLocation;
    std::optional<QString> refs;
    std::optional<QString> isAvc;
    std::optional<QString> nalLengthSize;
    // Frame rates are kept as the text the reply gave, without parsing.
    std::optional<QString> rFrameRate;
    std::optional<QString> avgFrameRate;
    std::optional<QString> timeBase;
    std::optional<QString> startPts;
    std::optional<QString> startTime;
    std::optional<QString> durationTs;
    std::optional<QString> duration;
    std::optional<QString> bitRate;
    std::optional<QString> bitsPerRawSample;
    std::optional<QString> nbFrames;
    // Holds the language and handler name, as read by Tags::fromJson.
    std::optional<Tags> tags;

    static JsonResult<Video> fromJson(JsonReaders::Element value);

    bool operator==(const Video &) const = default;
};
