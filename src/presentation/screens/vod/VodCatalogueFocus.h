#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus of the movie and series catalogues: the category panel (zone 0), the
// poster grid (zone 1) and the app bar above them (normal layout: 0 back, 1 search; search
// layout: 0 back, 1 the field, 2 the cross). Leaving the app bar returns to the same zone and
// positions. The grid walks in reading order: forward runs on into the next row, Down keeps the
// column and does not jump to a shorter last row.
struct VodCatalogueFocus {
    struct Model {
        int zone = 0;
        int categoryIndex = 0;
        // An index into the filtered list; the filter does not move it, so it may lie past its end.
        int gridIndex = 0;
        int categoryCount = 0;
        // Of the filtered list.
        int itemCount = 0;
        int columns = 5;
        bool appBarFocused = false;
        int appBarIndex = 0;
        bool searchMode = false;

        bool operator==(const Model &) const = default;
    };
    enum class Action {
        PassOn,         // not ours: the key travels on
        Handled,        // taken (the position may or may not have changed)
        CategoryMoved,  // the category cursor moved: bring its row into view
        TileMoved,      // the grid cursor moved by a row: bring its tile into view
        Select,         // OK on the current zone's cursor
        AppBarSelect,   // OK on the app bar's position
        Back,           // back while the app bar holds the focus: leave the screen
    };
    struct Result {
        Model model;
        Action action = Action::PassOn;
    };

    // `key` is already normalised, so Right is forward in reading order.
    static Result next(Model model, NavKey key);
};
