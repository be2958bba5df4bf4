#include "presentation/screens/player/SelectKey.h"

#include <QKeyEvent>

namespace {
// Qt has no key of its own for a game pad's A button: it comes as an unknown key that carries the
// platform's code (the Android button A code, the Linux input BTN_A code).
constexpr quint32 kAndroidButtonA = 96;
constexpr quint32 kLinuxButtonA = 0x130;
} // namespace

bool isSelectKey(const QKeyEvent *event)
{
    if (!event) return false;
    switch (event->key()) {
    case Qt::Key_Select:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return true;
    case 0:
    case Qt::Key_unknown:
        return event->nativeVirtualKey() == kAndroidButtonA || event->nativeScanCode() == kLinuxButtonA;
    default:
        return false;
    }
}
