/*
 * A pure function with no state: it maps a normalised remote key and the current bar index to a
 * new index and an action.
 */
#include "presentation/widgets/IptvAppBarFocus.h"

#include <algorithm>

IptvAppBarFocus::Result IptvAppBarFocus::next(int index, bool searchMode, NavKey key)
{
    switch (key) {
    case NavKey::Down: return {index, Action::Leave};
    case NavKey::Left: return {std::max(0, index - 1), Action::Handled};
    // The index is clamped: Right on index 1 in the normal layout stays at 1.
    case NavKey::Right: return {std::min(searchMode ? 2 : 1, index + 1), Action::Handled};
    case NavKey::Activate: return {index, Action::Select};
    case NavKey::Back: return {index, Action::Back};
    case NavKey::Up:
    case NavKey::None: break;
    }
    return {index, Action::Handled};
}
