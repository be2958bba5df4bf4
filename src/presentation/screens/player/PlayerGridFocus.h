#pragma once
#include "platform/ui/Keys.h"

#include <QList>

// The remote-control rules of a player overlay's button grid: rows of buttons, row 0 at the top;
// up and down keep the column where the other row has it (else its last button), left and right
// stay inside the row. The keys come normalised, so Left is towards the start in both directions.
struct PlayerGridFocus {
    struct Focus {
        int row = 0;
        int column = 0;
        bool operator==(const Focus &) const = default;
    };
    enum class Action {
        None,     // not a grid key
        Move,     // an arrow (also one blocked at an edge): restart the hide timer
        Activate, // run the focused button
        Back,     // the screen's back action
    };
    struct Result {
        Focus focus;
        Action action = Action::None;
    };

    // `rowSizes` holds the button count of each row.
    static Result next(Focus focus, NavKey key, const QList<int> &rowSizes);
};
