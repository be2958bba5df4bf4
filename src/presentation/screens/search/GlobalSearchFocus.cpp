/*
 * Maps a focus model and a normalised key to the next model and an action for the search screen,
 * without side effects. Zone 0 is the app bar, with its index clamped to 0..2; zone 1 is the
 * result list.
 */
#include "presentation/screens/search/GlobalSearchFocus.h"

#include <algorithm>

GlobalSearchFocus::Result GlobalSearchFocus::next(Model m, NavKey key)
{
    using A = Action;
    // Back leaves from either zone.
    if (key == NavKey::Back) return {m, A::Back};
    if (m.zone == 1) {
        switch (key) {
        case NavKey::Up:
            // Up from the first result returns to the app bar, on the field.
            if (m.resultIndex <= 0) {
                m.zone = 0;
                m.appBarIndex = 1;
                return {m, A::Handled};
            }
            --m.resultIndex;
            return {m, A::ResultMoved};
        case NavKey::Down:
            // Down on the last result stays put.
            if (m.resultIndex >= m.resultCount - 1) return {m, A::Handled};
            ++m.resultIndex;
            return {m, A::ResultMoved};
        case NavKey::Activate:
            if (m.resultIndex >= 0 && m.resultIndex < m.resultCount) return {m, A::Open};
            return {m, A::Handled};
        default: return {m, A::Handled};
        }
    }
    switch (key) {
    case NavKey::Right: m.appBarIndex = std::min(2, m.appBarIndex + 1); return {m, A::Handled};
    case NavKey::Left: m.appBarIndex = std::max(0, m.appBarIndex - 1); return {m, A::Handled};
    case NavKey::Down:
        // Down enters the results at the first one, but only when there are results.
        if (m.resultCount == 0) return {m, A::Handled};
        m.zone = 1;
        m.resultIndex = 0;
        return {m, A::ResultMoved};
    case NavKey::Activate:
        if (m.appBarIndex == 2) return {m, A::PerformSearch};
        if (m.appBarIndex == 1) return {m, A::ActivateInput};
        // OK on index 0, the back button, leaves the screen.
        return {m, A::Back};
    default: return {m, A::Handled};
    }
}
