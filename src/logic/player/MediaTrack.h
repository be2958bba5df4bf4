#pragma once
#include <QString>
#include <optional>

// One entry of the engine's audio or subtitle track list.
struct MediaTrack {
    QString id;
    std::optional<QString> title;
    std::optional<QString> language;

    bool operator==(const MediaTrack &) const = default;
};
