/*
 * Works out, for a series details page, where the remote focus goes after each key and what the
 * caller must do. The focus can be the back arrow or one of three zones: buttons, season chips or
 * episode cards. The loading and error views defer to DetailsStatusFocus, and their results are
 * copied back into this model. On the page, the result carries the new model, an action, a page
 * scroll, and flags the caller uses to load a season and scroll the lists.
 */
#include "presentation/screens/details/SeriesDetailsFocus.h"

#include <algorithm>

SeriesDetailsFocus::Result SeriesDetailsFocus::next(Model m, NavKey key)
{
    using A = Action;
    // Each result starts as the unchanged model with Handled, so arrow keys that do nothing in a
    // zone are still consumed rather than passed on.
    Result r{m, A::Handled};
    if (m.view != DetailsView::Page) {
        const auto s = DetailsStatusFocus::next({m.view, m.backFocused, m.errorButton}, key);
        r.model.backFocused = s.model.backFocused;
        r.model.errorButton = s.model.button;
        switch (s.action) {
        case DetailsStatusFocus::Action::PassOn: r.action = A::PassOn; break;
        case DetailsStatusFocus::Action::Handled: r.action = A::Handled; break;
        case DetailsStatusFocus::Action::Leave: r.action = A::Leave; break;
        case DetailsStatusFocus::Action::Retry: r.action = A::Retry; break;
        }
        return r;
    }
    Model &n = r.model;
    if (key == NavKey::Back) return {m, A::Leave};
    // Keys other than the arrows and Activate are not this page's to handle.
    if (key != NavKey::Up && key != NavKey::Down && key != NavKey::Left && key != NavKey::Right
        && key != NavKey::Activate)
        return {m, A::PassOn};
    if (m.backFocused) {
        // Down from the back arrow always lands on button 1. Up, Left and Right stay consumed with
        // no change.
        if (key == NavKey::Down) {
            n.backFocused = false;
            n.zone = kButtons;
            n.buttonIndex = 1;
        } else if (key == NavKey::Activate) {
            r.action = A::Leave;
        }
        return r;
    }
    switch (m.zone) {
    case kButtons:
        switch (key) {
        case NavKey::Up:
            n.backFocused = true;
            n.buttonIndex = -1;
            r.page = PageScroll::Top;
            break;
        case NavKey::Down:
            // Down scrolls the page one step at a time, and enters the season chips only once the
            // page is within its end slack.
            if (m.atPageEnd) {
                n.zone = kSeasons;
                n.buttonIndex = -1;
                r.scrollSeason = true;
            } else {
                r.page = PageScroll::Down;
            }
            break;
        case NavKey::Right: n.buttonIndex = std::min(m.buttonIndex + 1, favouriteIndex(m.hasTrailer)); break;
        // Button indexes stay between 1 and the favourite. Without a trailer, Right from 1 gives
        // min(2, 1) = 1.
        case NavKey::Left: n.buttonIndex = std::max(m.buttonIndex - 1, 1); break;
        default:
            // A negative index, such as the -1 set on leaving the back arrow, presses nothing.
            if (m.buttonIndex >= 1) r.action = A::Press;
            break;
        }
        break;
    case kSeasons:
        switch (key) {
        case NavKey::Up:
            n.zone = kButtons;
            // Coming back up from the chips lands on the favourite and brings the page back to its
            // top.
            n.buttonIndex = favouriteIndex(m.hasTrailer);
            r.page = PageScroll::Top;
            break;
        case NavKey::Down:
            n.zone = kEpisodes;
            n.buttonIndex = -1;
            r.scrollEpisode = true;
            r.page = PageScroll::End;
            break;
        case NavKey::Right:
            // The season index changes only within [0, seasonCount). Each change resets the
            // episode to 0 and asks the caller to load that season.
            if (m.seasonIndex + 1 < m.seasonCount) {
                n.seasonIndex = m.seasonIndex + 1;
                n.episodeIndex = 0;
                r.seasonChanged = r.scrollSeason = true;
            }
            break;
        case NavKey::Left:
            if (m.seasonIndex > 0) {
                n.seasonIndex = m.seasonIndex - 1;
                n.episodeIndex = 0;
                r.seasonChanged = r.scrollSeason = true;
            }
            break;
        default: break; // OK on a season does nothing
        }
        break;
    // Here focus is in the episodes zone. Down does nothing there, and Activate asks the caller to
    // play the selected episode.
    default:
        switch (key) {
        case NavKey::Up:
            n.zone = kSeasons;
            r.scrollSeason = true;
            r.page = PageScroll::End;
            break;
        case NavKey::Right:
            if (m.episodeIndex + 1 < m.episodeCount) {
                n.episodeIndex = m.episodeIndex + 1;
                r.scrollEpisode = true;
            }
            break;
        case NavKey::Left:
            if (m.episodeIndex > 0) {
                n.episodeIndex = m.episodeIndex - 1;
                r.scrollEpisode = true;
            }
            break;
        case NavKey::Activate: r.action = A::PlayEpisode; break;
        default: break;
        }
        break;
    }
    return r;
}
