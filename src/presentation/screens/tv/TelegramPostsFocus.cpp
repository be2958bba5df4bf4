/*
 * Maps one key to the next grid focus and an action as a pure step on a copy; the screen applies
 * the returned focus itself.
 */
#include "presentation/screens/tv/TelegramPostsFocus.h"

TelegramPostsFocus::Result TelegramPostsFocus::next(TelegramPostsFocus f, NavKey key, int count)
{
    if (f.appBarFocused) {
        switch (key) {
        case NavKey::Down: f.appBarFocused = false; return {f, Action::Handled};
        case NavKey::Activate:
        case NavKey::Back: return {f, Action::Back};
        default: return {f, Action::PassOn};
        }
    }
    if (count <= 0) {
        switch (key) {
        case NavKey::Up: f.appBarFocused = true; return {f, Action::Handled};
        case NavKey::Back: return {f, Action::Back};
        default: return {f, Action::PassOn};
        }
    }
    const int c = kColumns;
    switch (key) {
    case NavKey::Left:
        // Column 0 stays put: in five columns, index 5 cannot go left.
        if (f.index % c != 0) --f.index;
        return {f, Action::Handled};
    case NavKey::Right:
        // Stops at a row's end and at the last post: with 7 posts, index 6 stays.
        if (f.index < count - 1 && (f.index + 1) % c != 0) ++f.index;
        return {f, Action::Handled};
    case NavKey::Up:
        if (f.index < c) f.appBarFocused = true;
        else f.index -= c;
        return {f, Action::Handled};
    case NavKey::Down:
        // Moves only when a tile lies directly below: with 7 posts, index 3 stays.
        if (f.index + c < count) f.index += c;
        return {f, Action::Handled};
    case NavKey::Activate: return {f, Action::Open};
    case NavKey::Back: return {f, Action::Back};
    case NavKey::None: break;
    }
    return {f, Action::PassOn};
}
