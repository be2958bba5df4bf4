/*
 * Computes, as a pure function of the old focus, the tile count and the column count, the next
 * grid focus and what the screen should do with one key.
 */
#include "presentation/kit/GridFocus.h"

GridFocus::Result GridFocus::next(GridFocus focus, NavKey key, int count, int columns)
{
    // Back leaves at once, also while loading and with nothing to show.
    if (key == NavKey::Back) return {focus, Action::Back};
    // With no tiles, every key but Back passes on, even while the back button is lit.
    if (count <= 0) return {focus, Action::PassOn};
    // Index is kept while the back button is lit, so Down returns to the same tile.
    if (focus.backFocused) {
        switch (key) {
        case NavKey::Down: focus.backFocused = false; return {focus, Action::Handled};
        case NavKey::Activate: return {focus, Action::Back};
        default: return {focus, Action::PassOn};
        }
    }
    switch (key) {
    case NavKey::Right:
        // At an edge the key is still Handled and goes no further, though the focus stays put.
        if (focus.index + 1 < count) ++focus.index;
        return {focus, Action::Handled};
    case NavKey::Left:
        if (focus.index > 0) --focus.index;
        return {focus, Action::Handled};
    case NavKey::Down:
        // With 5 columns and 12 tiles, Down from index 9 would reach 14, which is not less than
        // 12, so the focus stays at 9.
        if (focus.index + columns < count) focus.index += columns;
        return {focus, Action::Handled};
    case NavKey::Up:
        if (focus.index >= columns) focus.index -= columns;
        else focus.backFocused = true;
        return {focus, Action::Handled};
    case NavKey::Activate: return {focus, Action::Open};
    default: return {focus, Action::PassOn};
    }
}
