/*
 * Computes the next focus of the live catalogue from a copy of the model and one key, without
 * touching any widget. The caller stores the returned model and acts on the action. While the app
 * bar has focus, IptvAppBarFocus decides every key.
 */
#include "presentation/screens/live/LiveCatalogueFocus.h"

#include "presentation/widgets/IptvAppBarFocus.h"

#include <algorithm>

LiveCatalogueFocus::Result LiveCatalogueFocus::next(Model m, NavKey key)
{
    if (m.appBarFocused) {
        const IptvAppBarFocus::Result bar = IptvAppBarFocus::next(m.appBarIndex, m.searchMode, key);
        m.appBarIndex = bar.index;
        switch (bar.action) {
        case IptvAppBarFocus::Action::Leave: m.appBarFocused = false; return {m, Action::Handled};
        case IptvAppBarFocus::Action::Select: return {m, Action::AppBarSelect};
        case IptvAppBarFocus::Action::Back: return {m, Action::Back};
        case IptvAppBarFocus::Action::Handled: break;
        }
        return {m, Action::Handled};
    }
    switch (key) {
    // Zone is clamped to 0..1, so Left in the categories panel or Right in the channels panel
    // still counts as Handled.
    case NavKey::Left: m.zone = std::max(0, m.zone - 1); return {m, Action::Handled};
    case NavKey::Right: m.zone = std::min(1, m.zone + 1); return {m, Action::Handled};
    case NavKey::Up: {
        int &cursor = m.zone == 0 ? m.categoryIndex : m.channelIndex;
        // Up from the first row enters the app bar at its first position. Zone and both cursors
        // are kept, so leaving the app bar returns to the same row.
        if (cursor == 0) {
            m.appBarFocused = true;
            m.appBarIndex = 0;
            return {m, Action::Handled};
        }
        cursor -= 1;
        return {m, Action::CursorMoved};
    }
    case NavKey::Down: {
        int &cursor = m.zone == 0 ? m.categoryIndex : m.channelIndex;
        const int count = m.zone == 0 ? m.categoryCount : m.channelCount;
        // On the last row, or in an empty list where count is 0, Down is taken without moving.
        if (cursor + 1 >= count) return {m, Action::Handled};
        cursor += 1;
        return {m, Action::CursorMoved};
    }
    case NavKey::Activate: return {m, Action::Select};
    case NavKey::Back:
    // Back reaches here only outside the app bar, and it is passed on.
    case NavKey::None: break;
    }
    return {m, Action::PassOn};
}
