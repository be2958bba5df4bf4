#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus of the TV hub. Below the header the focus is on the circles (at
// `circleIndex`) or on the carousel; `topIndex` -1 means it is below the header, else it names a
// header item. Leaving the header downwards returns to the zone it came from, because going up
// keeps `onCarousel` and `circleIndex`.
struct TvHubFocus {
    int circleIndex = 0;
    int topIndex = -1;
    bool onCarousel = false;

    // What the screen shows now, which bounds the moves.
    struct Layout {
        int circleSlots = 0; // visible circles
        int topCount = 0;    // header items
        bool hasPosts = false;
    };
    enum class Action {
        PassOn,         // not ours: the key travels on
        Handled,        // taken; the focus may have changed
        Back,           // the hub's back action
        ActivateTop,    // run the header item at `topIndex`
        ActivateCircle, // activate the circle at `circleIndex`
        OpenPost,       // open the post the carousel shows
    };
    struct Result;

    bool inHeader() const { return topIndex >= 0; }
    bool carouselLit() const { return topIndex < 0 && onCarousel; }
    bool circleLit(int i) const { return topIndex < 0 && !onCarousel && circleIndex == i; }

    // `key` is already normalised: Right is forward in reading order.
    static Result next(TvHubFocus focus, NavKey key, Layout layout);

    bool operator==(const TvHubFocus &) const = default;
};

struct TvHubFocus::Result {
    TvHubFocus focus;
    Action action = Action::PassOn;
};
