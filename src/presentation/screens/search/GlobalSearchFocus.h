#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus of the global search: the app bar in its search layout (zone 0:
// 0 back, 1 the field, 2 the search button) and the results (zone 1). Every key is taken.
struct GlobalSearchFocus {
    struct Model {
        int zone = 0;
        int resultIndex = 0;
        int appBarIndex = 1;
        int resultCount = 0;

        bool operator==(const Model &) const = default;
    };
    enum class Action {
        Handled,        // taken; the position may have changed
        ResultMoved,    // the cursor moved in the results: scroll to it
        Open,           // OK on a result
        PerformSearch,  // OK on the search button
        ActivateInput,  // OK on the field
        Back,           // leave the screen
    };
    struct Result {
        Model model;
        Action action = Action::Handled;
    };

    // `key` is already normalised, so Right is forward in reading order.
    static Result next(Model model, NavKey key);
};
