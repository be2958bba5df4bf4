#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus inside the TV screens' app bar (IptvAppBar): normal layout 0 back,
// 1 search; search layout 0 back, 1 the field, 2 the trailing button. The screen's own focus
// model enters the bar and hands it its keys while it is there.
struct IptvAppBarFocus {
    enum class Action {
        Handled, // taken (the index may or may not have changed); every key stays with the bar
        Leave,   // down: back to where the screen's focus was
        Select,  // OK on `index`
        Back,    // back: leave the screen
    };
    struct Result {
        int index = 0;
        Action action = Action::Handled;
    };

    // `key` is already normalised, so Right is forward in reading order.
    static Result next(int index, bool searchMode, NavKey key);
};
