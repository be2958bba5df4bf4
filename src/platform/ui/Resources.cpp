/*
 * Registers the assets resource once; the function-local static makes every later call do nothing.
 */
#include "platform/ui/Resources.h"

#include <QtGlobal>

static void registerAssets() { Q_INIT_RESOURCE(assets); }

namespace Resources {
void ensureRegistered()
{
    static const bool registered = (registerAssets(), true);
    Q_UNUSED(registered);
}
} // namespace Resources
