#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus of child selection: positions 0 to n − 1 are the n children in list
// order, n is the log-out button. The tiles form one sequence even when they wrap onto several
// lines, so up and down never move between lines.
struct ChildSelectionFocus {
    enum class Action {
        PassOn,   // not ours: the key travels on
        Handled,  // taken (the position may or may not have changed)
        Activate, // select on the position
    };
    struct Result {
        int index = 0;
        Action action = Action::PassOn;
    };

    // `key` is already normalised, so Right is forward in reading order.
    static Result next(int index, int childCount, NavKey key);
};
