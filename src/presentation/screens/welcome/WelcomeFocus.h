#pragma once
#include "platform/ui/Keys.h"

#include <QList>
#include <optional>

// The remote-control focus of the kid home: `focused` is 0 (the switch-child corner), a feature
// number 1..4, or 5 (the exit corner); while `badge` is present the badge row has the focus at
// that index and `focused` only remembers a corner.
struct WelcomeFocus {
    static constexpr int kSwitchChild = 0;
    static constexpr int kExit = 5;

    int focused = kSwitchChild;
    std::optional<int> badge;

    struct Layout {
        QList<int> visible; // the visible feature numbers in order
        int badgeCount = 0;
    };
    enum class Action {
        PassOn,    // not ours: the key travels on
        Handled,   // taken; the focus may have changed
        Activate,  // OK on `focused`
        ShowBadge, // OK on the badge at `badge`
        Exit,      // escape or back: the exit question (or the refusal)
    };
    struct Result;

    // The first visible feature, or the switch-child corner when none is visible.
    static WelcomeFocus initial(const QList<int> &visible);
    // `key` is already normalised: Right is forward in reading order. A change of `focused`
    // outside the badge row asks for the navigation sound; moves into, inside and out of the
    // badge row are silent.
    static Result next(WelcomeFocus focus, NavKey key, const Layout &layout);

    bool operator==(const WelcomeFocus &) const = default;
};

struct WelcomeFocus::Result {
    WelcomeFocus focus;
    Action action = Action::PassOn;
    bool sound = false;
};
