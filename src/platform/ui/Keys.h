#pragma once
#include <Qt>

class QKeyEvent;

// Remote-control keys in the form every screen's focus model works with.
enum class NavKey { None, Up, Down, Left, Right, Activate, Back };

namespace Keys {
// Maps a key event to a direction-free key: under right-to-left the physical left and right keys
// are swapped (so Left means "towards the start"); select, enter, return and a game pad's A button
// activate; escape and back go back. Auto-repeats give None unless the screen takes repeats.
NavKey normalize(const QKeyEvent *event, Qt::LayoutDirection direction, bool acceptRepeat = false);
// The physical key without mirroring (for views that pick by screen side, such as dialogs).
NavKey physical(const QKeyEvent *event, bool acceptRepeat = false);
bool isActivate(int key);
// The activate keys as they arrive: select, enter and return, and a game pad's A button, which Qt
// has no key of its own for, where the platform delivers pads as keys. Desktops do not:
// GamepadInput reads pads there and sends select.
bool isActivate(const QKeyEvent *event);
// The back key of a remote; escape is not one (screens handle escape themselves).
bool isSystemBack(int key);
// A key that, reaching the navigator unused by the screen, asks to go back: the back key, or an
// escape the screen passed on (escape returns, as the back key does).
bool isPassedOnBack(int key);
} // namespace Keys
