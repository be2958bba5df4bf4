#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus of the three YouTube list screens: a tile at `index` in a grid of
// `columns`, or the header's back button. Going up from the first row lights the back button;
// going down from it returns to the same tile.
struct YoutubeListFocus {
    int index = 0;
    bool backFocused = false;

    enum class Action {
        PassOn,  // not ours: the key travels on
        Handled, // taken; the focus may have changed
        Back,    // leave the screen
        Open,    // open the tile at `index`
    };
    struct Result;

    bool tileLit(int i) const { return !backFocused && index == i; }

    // `key` is already normalised: Right is forward in reading order.
    static Result next(YoutubeListFocus focus, NavKey key, int count, int columns);

    bool operator==(const YoutubeListFocus &) const = default;
};

struct YoutubeListFocus::Result {
    YoutubeListFocus focus;
    Action action = Action::PassOn;
};
