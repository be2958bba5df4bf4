#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus of a grid of tiles under a header's back button: a tile at `index` in
// rows of `columns` in list order, or the back button. Up from the first row lights the back
// button; down from it comes back to the tile that had the focus.
struct GridFocus {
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
    static Result next(GridFocus focus, NavKey key, int count, int columns);

    bool operator==(const GridFocus &) const = default;
};

struct GridFocus::Result {
    GridFocus focus;
    Action action = Action::PassOn;
};
