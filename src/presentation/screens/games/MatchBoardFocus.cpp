/*
 * Maps a normalised navigation key to the next focus index and action for a four-column card grid,
 * stopping at the edges instead of wrapping.
 */
#include "presentation/screens/games/MatchBoardFocus.h"

MatchBoardFocus::Result MatchBoardFocus::next(int index, int count, bool busy, NavKey key)
{
    // While a turn is resolved every key, escape and unknown ones included, is taken.
    if (busy) return {index, Action::Handled};
    switch (key) {
    case NavKey::Right: return {index + 1 < count ? index + 1 : index, Action::Handled};
    case NavKey::Left: return {index > 0 ? index - 1 : index, Action::Handled};
    // With 10 cards, Down from 6 would reach 10, past the end, so focus stays on 6.
    case NavKey::Down: return {index + kColumns < count ? index + kColumns : index, Action::Handled};
    case NavKey::Up: return {index - kColumns >= 0 ? index - kColumns : index, Action::Handled};
    case NavKey::Activate: return {index, Action::Turn};
    case NavKey::Back: return {index, Action::Back};
    default: return {index, Action::PassOn};
    }
}
