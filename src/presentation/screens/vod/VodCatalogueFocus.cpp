/*
 * Computes the next remote-control focus from a key as a pure function: it gets a copy of the
 * model and returns the changed model and an action, and touches no widget. While the app bar
 * holds the focus, keys go to IptvAppBarFocus; otherwise zone 0 walks the category list and zone 1
 * the grid. The caller stores the model and reacts to the action, and Back and None are returned
 * as PassOn from both zones.
 */
#include "presentation/screens/vod/VodCatalogueFocus.h"

#include "presentation/widgets/IptvAppBarFocus.h"

#include <algorithm>

VodCatalogueFocus::Result VodCatalogueFocus::next(Model m, NavKey key)
{
    if (m.appBarFocused) {
        const IptvAppBarFocus::Result bar = IptvAppBarFocus::next(m.appBarIndex, m.searchMode, key);
        m.appBarIndex = bar.index;
        switch (bar.action) {
        // The zone and positions were left untouched while the bar had the focus, so leaving
        // returns to them.
        case IptvAppBarFocus::Action::Leave: m.appBarFocused = false; return {m, Action::Handled};
        case IptvAppBarFocus::Action::Select: return {m, Action::AppBarSelect};
        case IptvAppBarFocus::Action::Back: return {m, Action::Back};
        case IptvAppBarFocus::Action::Handled: break;
        }
        return {m, Action::Handled};
    }
    // At least one column, so the modulo and row steps below never divide or step by zero.
    const int columns = std::max(1, m.columns);
    if (m.zone == 0) {
        switch (key) {
        case NavKey::Left: return {m, Action::Handled};
        case NavKey::Right: m.zone = 1; return {m, Action::Handled};
        case NavKey::Up:
            // Up from the first category, or from an empty list, goes to the first slot of the app
            // bar.
            if (m.categoryIndex <= 0) {
                m.appBarFocused = true;
                m.appBarIndex = 0;
                return {m, Action::Handled};
            }
            m.categoryIndex -= 1;
            return {m, Action::CategoryMoved};
        case NavKey::Down:
            if (m.categoryIndex + 1 >= m.categoryCount) return {m, Action::Handled};
            m.categoryIndex += 1;
            return {m, Action::CategoryMoved};
        case NavKey::Activate: return {m, Action::Select};
        case NavKey::Back:
        case NavKey::None: break;
        }
        return {m, Action::PassOn};
    }
    switch (key) {
    case NavKey::Left:
        // Column 0 leaves for the panel and keeps gridIndex: with 5 columns, index 10 goes to zone
        // 0 and index 11 goes to 10.
        if (m.gridIndex % columns == 0) m.zone = 0;
        else m.gridIndex -= 1;
        return {m, Action::Handled};
    case NavKey::Right:
        // Right runs on across rows and stops at the last item; a position left past the end by
        // the filter does not move.
        if (m.gridIndex < m.itemCount - 1) m.gridIndex += 1;
        return {m, Action::Handled};
    case NavKey::Up:
        if (m.gridIndex < columns) {
            m.appBarFocused = true;
            m.appBarIndex = 0;
            return {m, Action::Handled};
        }
        m.gridIndex -= columns;
        return {m, Action::TileMoved};
    case NavKey::Down:
        // Down needs a tile in the same column: with 5 columns and 12 items, index 8 stays (13 is
        // past the end) and index 6 goes to 11.
        if (m.gridIndex + columns >= m.itemCount) return {m, Action::Handled};
        m.gridIndex += columns;
        return {m, Action::TileMoved};
    case NavKey::Activate: return {m, Action::Select};
    case NavKey::Back:
    case NavKey::None: break;
    }
    return {m, Action::PassOn};
}
