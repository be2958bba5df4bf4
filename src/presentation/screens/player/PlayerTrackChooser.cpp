/*
 * Holds pure key-to-action rules for the audio and subtitle panel and touches no widget. The
 * QKeyEvent overload normalises the key and flags the remote's back key, then passes both to the
 * NavKey overload. That overload returns the new highlight together with an action.
 */
#include "presentation/screens/player/PlayerTrackChooser.h"

#include <QKeyEvent>
#include <algorithm>

PlayerTrackChooser::Result PlayerTrackChooser::next(int highlight, int count, NavKey key, bool systemBack,
                                                    Qt::LayoutDirection direction)
{
    // The panel sits at the right edge, so the on-screen left arrow closes it whatever the direction.
    const NavKey screenLeft = direction == Qt::RightToLeft ? NavKey::Right : NavKey::Left;
    if (systemBack) return {highlight, Action::None};
    if (key == NavKey::Back || key == screenLeft) return {highlight, Action::Close};
    switch (key) {
    case NavKey::Up: return {std::max(0, highlight - 1), Action::None};
    // Down stops at the last row. With count 0 the bound is 0, so a highlight of 0 stays 0 instead
    // of becoming 1.
    case NavKey::Down: return {std::min(std::max(0, count - 1), highlight + 1), Action::None};
    case NavKey::Activate: return {highlight, count > 0 ? Action::Choose : Action::None};
    default: return {highlight, Action::None};
    }
}

PlayerTrackChooser::Result PlayerTrackChooser::next(int highlight, int count, const QKeyEvent *event,
                                                    Qt::LayoutDirection direction)
{
    return next(highlight, count, Keys::normalize(event, direction), event && Keys::isSystemBack(event->key()),
                direction);
}
