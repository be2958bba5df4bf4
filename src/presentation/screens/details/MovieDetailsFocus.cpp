/*
 * Turns one remote key into the next focus state of a movie details page and an action for the
 * caller to carry out. While the loading or error view shows, the key goes to DetailsStatusFocus,
 * and its back-arrow and error-button state are copied back. On the page itself, the back arrow
 * and the button row are handled apart.
 */
#include "presentation/screens/details/MovieDetailsFocus.h"

#include <algorithm>

MovieDetailsFocus::Result MovieDetailsFocus::next(Model m, NavKey key)
{
    using A = Action;
    if (m.view != DetailsView::Page) {
        const auto r = DetailsStatusFocus::next({m.view, m.backFocused, m.errorButton}, key);
        m.backFocused = r.model.backFocused;
        m.errorButton = r.model.button;
        switch (r.action) {
        case DetailsStatusFocus::Action::PassOn: return {m, A::PassOn};
        case DetailsStatusFocus::Action::Handled: return {m, A::Handled};
        case DetailsStatusFocus::Action::Leave: return {m, A::Leave};
        case DetailsStatusFocus::Action::Retry: return {m, A::Retry};
        }
    }
    if (key == NavKey::Back) return {m, A::Leave};
    if (m.backFocused) {
        switch (key) {
        case NavKey::Down:
            m.backFocused = false;
            m.focusIndex = 0;
            return {m, A::Handled};
        case NavKey::Up:
        case NavKey::Left:
        case NavKey::Right: return {m, A::Handled};
        case NavKey::Activate: return {m, A::Leave};
        default: return {m, A::PassOn};
        }
    }
    switch (key) {
    case NavKey::Up:
        // Up first scrolls the body back to its top. Only a press made at the top moves focus to
        // the back arrow.
        if (m.scrolledDown) return {m, A::ScrollUp};
        m.backFocused = true;
        m.focusIndex = -1;
        return {m, A::Handled};
    case NavKey::Down: return {m, A::ScrollDown};
    case NavKey::Right:
        // Right stops at the favourite. For example, with a trailer, focus 1 goes to min(2, 2) =
        // 2, and a second Right keeps it at 2.
        m.focusIndex = std::min(m.focusIndex + 1, favouriteIndex(m.hasTrailer));
        return {m, A::Handled};
    case NavKey::Left:
        m.focusIndex = std::max(m.focusIndex - 1, 0);
        return {m, A::Handled};
    case NavKey::Activate: return {m, A::Press};
    default: return {m, A::PassOn};
    }
}
