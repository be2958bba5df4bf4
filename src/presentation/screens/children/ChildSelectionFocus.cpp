/*
 * Turns a remote key into the next focus position and an action; Back and None pass on, every
 * other key is taken.
 */
#include "presentation/screens/children/ChildSelectionFocus.h"

#include <algorithm>

ChildSelectionFocus::Result ChildSelectionFocus::next(int index, int childCount, NavKey key)
{
    const int logOut = childCount;
    const bool onChild = index < logOut;
    switch (key) {
    case NavKey::Right: return {onChild ? std::min(logOut - 1, index + 1) : index, Action::Handled};
    case NavKey::Left: return {onChild ? std::max(0, index - 1) : index, Action::Handled};
    case NavKey::Down: return {logOut, Action::Handled};
    // Up from the log-out button goes to the first child; on a child it stays put.
    case NavKey::Up: return {index == logOut ? 0 : index, Action::Handled};
    case NavKey::Activate: return {index, Action::Activate};
    case NavKey::Back:
    case NavKey::None: break;
    }
    return {index, Action::PassOn};
}
