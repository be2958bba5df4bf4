#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus of the child's activity grids (games, storybooks): the tiles in rows
// of five in list order, and the header's back button above them. Up from the first row reaches
// the back button; down from it comes back to the tile that had the focus.
struct ActivityGridFocus {
    static constexpr int kPerRow = 5;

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
    static Result next(ActivityGridFocus focus, NavKey key, int count);

    bool operator==(const ActivityGridFocus &) const = default;
};

struct ActivityGridFocus::Result {
    ActivityGridFocus focus;
    Action action = Action::PassOn;
};
