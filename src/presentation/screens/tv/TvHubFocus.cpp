/*
 * Maps one key to the next hub focus and an action as a pure step: Back is answered first in every
 * zone, then the header, the carousel and the circles each take their own keys.
 */
#include "presentation/screens/tv/TvHubFocus.h"

TvHubFocus::Result TvHubFocus::next(TvHubFocus f, NavKey key, Layout layout)
{
    if (key == NavKey::Back) return {f, Action::Back};
    if (f.inHeader()) {
        switch (key) {
        // Only topIndex is cleared, so the zone left when going up comes back.
        case NavKey::Down: f.topIndex = -1; return {f, Action::Handled};
        case NavKey::Left:
            if (f.topIndex >= 1) --f.topIndex;
            return {f, Action::Handled};
        case NavKey::Right:
            if (f.topIndex < layout.topCount - 1) ++f.topIndex;
            return {f, Action::Handled};
        case NavKey::Activate: return {f, Action::ActivateTop};
        default: return {f, Action::PassOn};
        }
    }
    if (f.onCarousel) {
        switch (key) {
        case NavKey::Left: f.onCarousel = false; return {f, Action::Handled};
        case NavKey::Up: f.topIndex = 0; return {f, Action::Handled};
        case NavKey::Activate: return {f, Action::OpenPost};
        default: return {f, Action::PassOn};
        }
    }
    switch (key) {
    case NavKey::Right:
        // Past the last circle lies the carousel, reachable only while it shows a post.
        if (f.circleIndex >= layout.circleSlots - 1) {
            // With no circles the bound is -1, so Right from index 0 lands here whenever posts
            // show.
            if (layout.hasPosts) f.onCarousel = true;
        } else {
            ++f.circleIndex;
        }
        return {f, Action::Handled};
    case NavKey::Left:
        if (f.circleIndex >= 1) --f.circleIndex;
        return {f, Action::Handled};
    case NavKey::Up: f.topIndex = 0; return {f, Action::Handled};
    // Also returned with no circles; activate ignores an index out of range.
    case NavKey::Activate: return {f, Action::ActivateCircle};
    default: return {f, Action::PassOn};
    }
}
