#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus of the YouTube player screen: the player, or the header's back
// button above it. Left and Right seek by the physical key, in every text direction: they move
// along the video's time, which runs left to right on the bar in both languages.
struct YoutubePlayerFocus {
    static constexpr double kSeekStepSeconds = 10;

    bool backFocused = false;

    enum class Action {
        PassOn,      // not ours: the key travels on
        Handled,     // taken; the focus may have changed
        Exit,        // the exit sequence
        TogglePlay,  // pause when playing, else play
        SeekForward, // current position + 10 s
        SeekBack,    // current position - 10 s, not below 0
    };
    struct Result;

    // `key` is the physical key (Keys::physical), not mirrored.
    static Result next(YoutubePlayerFocus focus, NavKey key);
    // Where a seek lands from `position`.
    static double seekTarget(double position, Action action);

    bool operator==(const YoutubePlayerFocus &) const = default;
};

struct YoutubePlayerFocus::Result {
    YoutubePlayerFocus focus;
    Action action = Action::PassOn;
};
