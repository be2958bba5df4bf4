#pragma once
#include "platform/ui/Keys.h"

// Which of its three views a details page shows.
enum class DetailsView { Loading, Error, Page };

// The remote-control focus of the details pages' loading and error views: the back arrow at the
// top, and in the error view its two buttons ("go back", "try again"). The error view opens on
// "try again", so a remote reaches the retry at once; Up lights the back arrow, as before.
struct DetailsStatusFocus {
    static constexpr int kGoBack = 0;
    static constexpr int kTryAgain = 1;

    struct Model {
        DetailsView view = DetailsView::Loading;
        bool backFocused = false;
        int button = kTryAgain;

        bool operator==(const Model &) const = default;
    };
    enum class Action {
        PassOn,  // not ours: the key travels on
        Handled, // taken (the focus may or may not have moved)
        Leave,   // leave the page
        Retry,   // ask for the details again
    };
    struct Result {
        Model model;
        Action action = Action::PassOn;
    };

    // `key` is already normalised, so Right is forward in reading order.
    static Result next(Model model, NavKey key);
};
