#pragma once
#include "platform/ui/Keys.h"
#include "presentation/screens/details/DetailsStatusFocus.h"

// The remote-control focus of a series' details page: the back arrow, or one of three zones, the
// buttons (0; 1 the trailer when there is one, then the favourite), the season chips (1) and the
// episode cards (2). Up from the buttons goes straight to the back arrow; Down from them scrolls
// the page until its end and then enters the season chips. The loading and error views follow
// DetailsStatusFocus, so no button there can act while no details are shown.
struct SeriesDetailsFocus {
    static constexpr int kButtons = 0;
    static constexpr int kSeasons = 1;
    static constexpr int kEpisodes = 2;

    struct Model {
        DetailsView view = DetailsView::Loading;
        bool backFocused = false;
        int zone = kButtons;
        int buttonIndex = -1;
        int seasonIndex = 0;
        int episodeIndex = 0;
        int seasonCount = 0;
        int episodeCount = 0;
        bool hasTrailer = false;
        // The page is within 4 px of its end.
        bool atPageEnd = false;
        int errorButton = DetailsStatusFocus::kTryAgain;

        bool operator==(const Model &) const = default;
    };
    enum class Action {
        PassOn,
        Handled,
        Press,       // the focused button
        PlayEpisode, // the selected episode
        Leave,
        Retry,
    };
    // Scroll motions that go with a move.
    enum class PageScroll { None, Top, End, Down };
    struct Result {
        Model model;
        Action action = Action::PassOn;
        PageScroll page = PageScroll::None;
        bool seasonChanged = false; // load the selected season's episodes
        bool scrollSeason = false;  // season list to the selected chip
        bool scrollEpisode = false; // episode list to the selected card
    };

    static int favouriteIndex(bool hasTrailer) { return hasTrailer ? 2 : 1; }
    // `key` is already normalised, so Right is forward in reading order.
    static Result next(Model model, NavKey key);
};
