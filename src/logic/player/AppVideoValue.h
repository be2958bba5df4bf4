#pragma once
#include <QString>
#include <chrono>
#include <optional>

// An immutable snapshot of a player; every change replaces it whole.
class AppVideoValue final {
public:
    using Duration = std::chrono::milliseconds;

    // The fields to replace in copyWith(); those left empty are copied.
    struct Changes {
        std::optional<bool> isPlaying = std::nullopt;
        std::optional<bool> isInitialized = std::nullopt;
        std::optional<bool> isBuffering = std::nullopt;
        std::optional<Duration> position = std::nullopt;
        std::optional<Duration> duration = std::nullopt;
        std::optional<QString> subtitleText = std::nullopt;
        std::optional<int> tracksRevision = std::nullopt;
    };

    // The engine reports that playback runs (not paused).
    bool isPlaying = false;
    // The last open has completed; set by the controller, never by an engine report.
    bool isInitialized = false;
    // The engine reports that it waits for data.
    bool isBuffering = true;
    Duration position{0};
    Duration duration{0};
    // The engine's current subtitle text ("sub-text"); the view draws it, the engine never does.
    QString subtitleText;
    // Counts the engine's track-list reports: the track lists arrive after the open has
    // completed, so an owner reloads its label maps when this changes.
    int tracksRevision = 0;

    AppVideoValue copyWith(const Changes &changes) const;
};
