/*
 * Turns one key event into a focus Input and then steps the full-screen controls' focus model,
 * returning the new model with the Action the widget must run. read only classifies keys, while
 * next holds all the rules: a hidden overlay, an open track panel and the two-row button grid are
 * handled in that order. Both are pure statics, so the widget passes in its current state each
 * time.
 */
#include "presentation/screens/live/LiveControlsFocus.h"

#include "platform/ui/Keys.h"
#include "presentation/screens/player/SelectKey.h"

#include <QKeyEvent>
#include <algorithm>

LiveControlsFocus::Input LiveControlsFocus::read(const QKeyEvent *event, Qt::LayoutDirection direction)
{
    Input in;
    // Auto-repeats and a null event give Key::None, which next treats as no key at all.
    if (!event || event->isAutoRepeat()) return in;
    const int key = event->key();
    // Kept apart from the mapped key because Left is mapped through the layout direction, so in a
    // right-to-left layout the physical left arrow reads as Forward.
    in.physicalLeft = key == Qt::Key_Left;
    // The order matters: a select key wins over Escape, Escape over system back, and only the rest
    // are read as arrows.
    if (isSelectKey(event)) in.key = Key::Activate;
    else if (key == Qt::Key_Escape) in.key = Key::Escape;
    else if (Keys::isSystemBack(key)) in.key = Key::GoBack;
    else {
        switch (Keys::normalize(event, direction)) {
        case NavKey::Up: in.key = Key::Up; break;
        case NavKey::Down: in.key = Key::Down; break;
        case NavKey::Left: in.key = Key::Backward; break;
        case NavKey::Right: in.key = Key::Forward; break;
        default: in.key = Key::Other; break;
        }
    }
    return in;
}

LiveControlsFocus::Result LiveControlsFocus::next(Model m, Input in)
{
    if (!m.overlayShown) {
        if (in.key == Key::None) return {m, Action::None};
        // Any key only brings the controls back.
        m.overlayShown = true;
        return {m, Action::ShowOverlay};
    }
    if (m.panelOpen) {
        if (in.physicalLeft || in.key == Key::Escape) {
            m.panelOpen = false;
            return {m, Action::ClosePanel};
        }
        switch (in.key) {
        case Key::Up: m.highlight = std::max(0, m.highlight - 1); return {m, Action::None};
        // Clamped to the last row; with zero rows, max(0, -1) keeps the highlight at 0.
        case Key::Down: m.highlight = std::min(std::max(0, m.panelRows - 1), m.highlight + 1); return {m, Action::None};
        case Key::Activate: return {m, m.panelRows > 0 ? Action::SelectTrack : Action::None};
        default: return {m, Action::None};
        }
    }
    switch (in.key) {
    case Key::Up:
        if (m.row > 0) {
            m.row = 0;
            // Changing rows keeps the column where it fits: from column 3 of a seekable bottom
            // row, Up lands on min(3, 2) = 2.
            m.column = std::min(m.column, lastColumn(0, m.seekable));
        }
        return {m, Action::RestartTimer};
    case Key::Down:
        if (m.row < 1) {
            m.row = 1;
            m.column = std::min(m.column, lastColumn(1, m.seekable));
        }
        return {m, Action::RestartTimer};
    case Key::Backward:
        if (m.column > 0) m.column -= 1;
        return {m, Action::RestartTimer};
    case Key::Forward:
        if (m.column < lastColumn(m.row, m.seekable)) m.column += 1;
        return {m, Action::RestartTimer};
    case Key::Activate: return {m, Action::Activate};
    case Key::Escape:
    case Key::GoBack: return {m, Action::Exit};
    case Key::None:
    case Key::Other: break;
    }
    return {m, Action::None};
}
