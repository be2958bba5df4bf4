/*
 * Computes the next focus purely from the current focus, the key and the row sizes, and keeps no
 * state of its own.
 */
#include "presentation/screens/player/PlayerGridFocus.h"

#include <algorithm>

namespace {
int lastColumn(const QList<int> &rowSizes, int row)
{
    // A row outside the list, or an empty row, gives column 0.
    if (row < 0 || row >= rowSizes.size()) return 0;
    return std::max(0, rowSizes.at(row) - 1);
}
} // namespace

PlayerGridFocus::Result PlayerGridFocus::next(Focus focus, NavKey key, const QList<int> &rowSizes)
{
    switch (key) {
    case NavKey::Up:
        // Example with rowSizes {3, 2}: focus (1, 1) on Up gives (0, 1); focus (0, 2) on Down
        // gives (1, min(2, 1)) = (1, 1).
        if (focus.row > 0) focus = {focus.row - 1, std::min(focus.column, lastColumn(rowSizes, focus.row - 1))};
        return {focus, Action::Move};
    case NavKey::Down:
        if (focus.row < int(rowSizes.size()) - 1)
            focus = {focus.row + 1, std::min(focus.column, lastColumn(rowSizes, focus.row + 1))};
        return {focus, Action::Move};
    case NavKey::Left:
        // A move blocked at the edge leaves the focus unchanged but is still reported as Move.
        if (focus.column > 0) focus.column -= 1;
        return {focus, Action::Move};
    case NavKey::Right:
        if (focus.column < lastColumn(rowSizes, focus.row)) focus.column += 1;
        return {focus, Action::Move};
    case NavKey::Activate: return {focus, Action::Activate};
    case NavKey::Back: return {focus, Action::Back};
    case NavKey::None: break;
    }
    return {focus, Action::None};
}
