#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus of the posts grid: the focused post, or the header bar's back button.
struct TelegramPostsFocus {
    static constexpr int kColumns = 5;

    int index = 0;
    bool appBarFocused = false;

    enum class Action {
        PassOn,  // not ours: the key travels on
        Handled, // taken; the focus may have changed
        Back,    // the back step
        Open,    // open the post at `index`
    };
    struct Result;

    // `key` is already normalised: Right is forward in reading order. `count` is the number of
    // posts (0 also while they load).
    static Result next(TelegramPostsFocus focus, NavKey key, int count);

    bool operator==(const TelegramPostsFocus &) const = default;
};

struct TelegramPostsFocus::Result {
    TelegramPostsFocus focus;
    Action action = Action::PassOn;
};
