/*
 * Computes the next grid focus and the action for one remote key, as a pure function returning a
 * changed copy. Back always leaves. With no tiles, every other key passes on. On the back button
 * only Down, which returns to the kept index, and Activate are taken.
 */
#include "presentation/screens/games/ActivityGridFocus.h"

ActivityGridFocus::Result ActivityGridFocus::next(ActivityGridFocus focus, NavKey key, int count)
{
    if (key == NavKey::Back) return {focus, Action::Back};
    if (count <= 0) return {focus, Action::PassOn};
    if (focus.backFocused) {
        switch (key) {
        case NavKey::Down: focus.backFocused = false; return {focus, Action::Handled};
        case NavKey::Activate: return {focus, Action::Back};
        default: return {focus, Action::PassOn};
        }
    }
    switch (key) {
    case NavKey::Right:
        // Moves stop at the ends; at the last tile, Right is still Handled with no change.
        if (focus.index + 1 < count) ++focus.index;
        return {focus, Action::Handled};
    case NavKey::Left:
        if (focus.index > 0) --focus.index;
        return {focus, Action::Handled};
    case NavKey::Down:
        // With 12 tiles, index 3 moves to 8, but index 8 stays because 13 is not below 12.
        if (focus.index + kPerRow < count) focus.index += kPerRow;
        return {focus, Action::Handled};
    case NavKey::Up:
        // From the first row, focus goes to the back button and index is kept, so Down returns to
        // the same tile.
        if (focus.index - kPerRow >= 0) focus.index -= kPerRow;
        else focus.backFocused = true;
        return {focus, Action::Handled};
    case NavKey::Activate: return {focus, Action::Open};
    default: return {focus, Action::PassOn};
    }
}
