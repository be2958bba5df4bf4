#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus of the storybook viewer: 0 the close button, 1 the previous-page
// button, 2 the next-page button. The page buttons show only where they can be used, and the
// focus leaves a button that a page change hides.
struct StorybookFocus {
    enum Index { Close = 0, Previous = 1, Next = 2 };
    enum class Action {
        PassOn,   // not ours: the key travels on
        Handled,  // taken; the index may have changed
        Close,    // leave the viewer
        GoTo,     // go to the page in `page`
    };
    struct Result {
        int index = Close;
        Action action = Action::PassOn;
        int page = 0;
    };

    // `key` is already normalised: Right is forward in reading order.
    static Result next(int index, int page, int total, NavKey key);
    // The focus after the view moved to `page`.
    static int afterPageChange(int index, int page, int total);
};
