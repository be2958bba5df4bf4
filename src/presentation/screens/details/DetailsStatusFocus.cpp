#include "presentation/screens/details/DetailsStatusFocus.h"

DetailsStatusFocus::Result DetailsStatusFocus::next(Model m, NavKey key)
{
    using A = Action;
    const bool error = m.view == DetailsView::Error;
    if (key == NavKey::Back) return {m, A::Leave};
    if (m.backFocused) {
        switch (key) {
        case NavKey::Up: return {m, A::Handled};
        case NavKey::Down: m.backFocused = false; return {m, A::Handled};
        case NavKey::Left:
        case NavKey::Right: return {m, A::Handled};
        case NavKey::Activate: return {m, A::Leave};
        default: return {m, A::PassOn};
        }
    }
    switch (key) {
    case NavKey::Up: m.backFocused = true; return {m, A::Handled};
    case NavKey::Down: return {m, A::Handled};
    // The arrows are the page's even while nothing is lit: the loading view takes them too.
    case NavKey::Left:
        if (error) m.button = kGoBack;
        return {m, A::Handled};
    case NavKey::Right:
        if (error) m.button = kTryAgain;
        return {m, A::Handled};
    case NavKey::Activate:
        // Nothing is lit in the loading view, and nothing there may act.
        if (!error) return {m, A::Handled};
        return {m, m.button == kGoBack ? A::Leave : A::Retry};
    default: return {m, A::PassOn};
    }
}
