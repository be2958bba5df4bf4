#include "presentation/screens/player/SelectKey.h"

#include "platform/ui/Keys.h"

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
    const int key = event->key();
    const bool unnamed = key == 0 || key == Qt::Key_unknown;
    return Keys::isActivate(key)
        || (unnamed && (event->nativeVirtualKey() == kAndroidButtonA || event->nativeScanCode() == kLinuxButtonA));
}
