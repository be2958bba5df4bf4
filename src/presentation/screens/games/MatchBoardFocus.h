#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus of the matching games' card grid: four cards to a row. While a turn
// is being resolved every key is taken and nothing moves.
struct MatchBoardFocus {
    static constexpr int kColumns = 4;

    enum class Action {
        PassOn,  // not ours: the key travels on
        Handled, // taken; the index may have changed
        Back,    // leave the game
        Turn,    // turn the card at the index
    };
    struct Result {
        int index = 0;
        Action action = Action::PassOn;
    };

    // `key` is already normalised: Right is forward in reading order.
    static Result next(int index, int count, bool busy, NavKey key);
};
