#pragma once
#include "platform/ui/Keys.h"
#include "presentation/screens/details/DetailsStatusFocus.h"

// The remote-control focus of a movie's details page: the back arrow, or one of the buttons
// (0 play, 1 the trailer when there is one, then the favourite, always last). Up scrolls the body
// back to its top before it reaches the back arrow; Down scrolls the body. The loading and error
// views follow DetailsStatusFocus.
struct MovieDetailsFocus {
    struct Model {
        DetailsView view = DetailsView::Loading;
        bool backFocused = false;
        int focusIndex = -1;
        bool hasTrailer = false;
        // The body is scrolled away from its top.
        bool scrolledDown = false;
        // The error view's button.
        int errorButton = DetailsStatusFocus::kTryAgain;

        bool operator==(const Model &) const = default;
    };
    enum class Action {
        PassOn,
        Handled,
        ScrollUp,   // the body up by one step
        ScrollDown, // the body down by one step
        Press,      // the focused button
        Leave,
        Retry,
    };
    struct Result {
        Model model;
        Action action = Action::PassOn;
    };

    static int favouriteIndex(bool hasTrailer) { return hasTrailer ? 2 : 1; }
    // `key` is already normalised, so Right is forward in reading order.
    static Result next(Model model, NavKey key);
};
