#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus of the live catalogue: the categories panel (zone 0), the channels
// panel (zone 1) and the app bar above them (normal layout: 0 back, 1 search; search layout:
// 0 back, 1 the field, 2 the cross). Leaving the app bar returns to the same panel and cursor.
struct LiveCatalogueFocus {
    struct Model {
        int zone = 0;
        int categoryIndex = 0;
        int channelIndex = 0;
        int categoryCount = 0;
        // Of the filtered list.
        int channelCount = 0;
        bool appBarFocused = false;
        int appBarIndex = 0;
        bool searchMode = false;

        bool operator==(const Model &) const = default;
    };
    enum class Action {
        PassOn,        // not ours: the key travels on
        Handled,       // taken (the position may or may not have changed)
        CursorMoved,   // the current panel's cursor moved: scroll it into view (and follow the guide)
        Select,        // OK on the current panel's cursor
        AppBarSelect,  // OK on the app bar's position
        Back,          // back while the app bar holds the focus: leave the screen
    };
    struct Result {
        Model model;
        Action action = Action::PassOn;
    };

    // `key` is already normalised, so Right is forward in reading order.
    static Result next(Model model, NavKey key);
};
