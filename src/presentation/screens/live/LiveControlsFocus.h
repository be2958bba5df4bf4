#pragma once
#include <Qt>

class QKeyEvent;

// The remote-control rules of the live full-screen controls: a top row of three buttons (back,
// subtitles, audio) and a bottom row of three (live: play/pause, favourite, aspect) or four
// (seekable: step back, play/pause, favourite, aspect); the open track panel takes the keys while
// it is open. Every key-down is the controls' own.
struct LiveControlsFocus {
    // Other: a key-down of any other key; None: no key-down (a repeat).
    enum class Key { None, Up, Down, Forward, Backward, Activate, Escape, GoBack, Other };
    struct Input {
        Key key = Key::None;
        // The physical left arrow, which closes a track panel in either direction.
        bool physicalLeft = false;
    };
    struct Model {
        int row = 1;
        int column = 0;
        bool overlayShown = true;
        bool panelOpen = false;
        int highlight = 0;
        int panelRows = 0;
        bool seekable = false;

        bool operator==(const Model &) const = default;
    };
    enum class Action {
        None,          // nothing (the hide timer is left as it was)
        ShowOverlay,   // the overlay was hidden: show it and restart the timer
        RestartTimer,  // a move (or none) on the grid: restart the hide timer
        Activate,      // the focused button's action
        Exit,          // leave full screen
        SelectTrack,   // select the highlighted panel row
        ClosePanel,    // close the panel and restart the timer
    };
    struct Result {
        Model model;
        Action action = Action::None;
    };

    static int lastColumn(int row, bool seekable) { return row == 0 ? 2 : (seekable ? 3 : 2); }
    static Input read(const QKeyEvent *event, Qt::LayoutDirection direction);
    static Result next(Model model, Input input);
};
