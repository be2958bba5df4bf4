/*
 * Maps a remote key to a player action from a focus value it is given, and works out where a seek
 * lands. It holds no state, so the screen stores the returned focus itself.
 */
#include "presentation/screens/youtube/YoutubePlayerFocus.h"

#include <algorithm>

YoutubePlayerFocus::Result YoutubePlayerFocus::next(YoutubePlayerFocus focus, NavKey key)
{
    // Back exits whichever element has the focus.
    if (key == NavKey::Back) return {focus, Action::Exit};
    if (focus.backFocused) {
        switch (key) {
        case NavKey::Activate: return {focus, Action::Exit};
        // Only Down leaves the back button; other keys pass on.
        case NavKey::Down: focus.backFocused = false; return {focus, Action::Handled};
        default: return {focus, Action::PassOn};
        }
    }
    switch (key) {
    case NavKey::Up: focus.backFocused = true; return {focus, Action::Handled};
    case NavKey::Activate: return {focus, Action::TogglePlay};
    case NavKey::Right: return {focus, Action::SeekForward};
    case NavKey::Left: return {focus, Action::SeekBack};
    default: return {focus, Action::PassOn};
    }
}

double YoutubePlayerFocus::seekTarget(double position, Action action)
{
    if (action == Action::SeekForward) return position + kSeekStepSeconds;
    // Example: at 25 s a back seek gives 15, and at 4 s it gives 0. A forward seek is not capped
    // at the duration here.
    if (action == Action::SeekBack) return std::max(0.0, position - kSeekStepSeconds);
    return position;
}
