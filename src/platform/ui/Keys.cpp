/*
 * Turns Qt key events into remote-control navigation keys: physical() picks the key and treats
 * auto-repeats as None unless the caller accepts them, and normalize() swaps left and right for
 * right-to-left layouts.
 */
#include "platform/ui/Keys.h"

#include <QKeyEvent>

namespace {
// A game pad's A button comes as an unknown key that carries the platform's code (the Android
// button A code, the Linux input BTN_A code).
constexpr quint32 kAndroidButtonA = 96;
constexpr quint32 kLinuxButtonA = 0x130;
} // namespace

namespace Keys {

bool isActivate(int key)
{
    return key == Qt::Key_Select || key == Qt::Key_Enter || key == Qt::Key_Return;
}

bool isActivate(const QKeyEvent *event)
{
    if (!event) return false;
    const int key = event->key();
    // Only a key Qt could not name is checked against the pads' native codes, so a named key whose
    // scan code happens to match is not taken as activate.
    const bool unnamed = key == 0 || key == Qt::Key_unknown;
    return isActivate(key)
        || (unnamed && (event->nativeVirtualKey() == kAndroidButtonA || event->nativeScanCode() == kLinuxButtonA));
}

bool isSystemBack(int key) { return key == Qt::Key_Back; }
bool isPassedOnBack(int key) { return isSystemBack(key) || key == Qt::Key_Escape; }

NavKey physical(const QKeyEvent *event, bool acceptRepeat)
{
    if (!event || (event->isAutoRepeat() && !acceptRepeat)) return NavKey::None;
    const int key = event->key();
    switch (key) {
    case Qt::Key_Up: return NavKey::Up;
    case Qt::Key_Down: return NavKey::Down;
    case Qt::Key_Left: return NavKey::Left;
    case Qt::Key_Right: return NavKey::Right;
    // Escape and the remote's back key both give Back here, though isSystemBack counts only the
    // latter.
    case Qt::Key_Escape:
    case Qt::Key_Back: return NavKey::Back;
    default: return isActivate(event) ? NavKey::Activate : NavKey::None;
    }
}

NavKey normalize(const QKeyEvent *event, Qt::LayoutDirection direction, bool acceptRepeat)
{
    const NavKey k = physical(event, acceptRepeat);
    // Under right-to-left the physical Left arrow gives NavKey::Right and Right gives Left; Up,
    // Down, Activate and Back pass through unchanged.
    if (direction != Qt::RightToLeft) return k;
    if (k == NavKey::Left) return NavKey::Right;
    if (k == NavKey::Right) return NavKey::Left;
    return k;
}

} // namespace Keys
