#pragma once
#include "platform/ui/Keys.h"

class QKeyEvent;

// The remote-control rules of the open audio or subtitle panel: up and down move the highlight
// over the panel's rows, the activate key chooses the highlighted track, and escape or the arrow
// pointing left on screen (in either direction) closes the panel. The remote's back key does
// nothing here.
struct PlayerTrackChooser {
    enum class Action {
        None,   // nothing beyond the highlight (which may have moved)
        Choose, // select the highlighted track
        Close,  // close the panel
    };
    struct Result {
        int highlight = 0;
        Action action = Action::None;
    };

    // `key` is the normalised key, `systemBack` whether it came from the remote's back key.
    static Result next(int highlight, int count, NavKey key, bool systemBack, Qt::LayoutDirection direction);
    static Result next(int highlight, int count, const QKeyEvent *event, Qt::LayoutDirection direction);
};
