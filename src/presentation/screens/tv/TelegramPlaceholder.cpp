/*
 * Loads the bundled placeholder image once, after registering resources, and returns that same
 * pixmap to every caller.
 */
#include "presentation/screens/tv/TelegramPlaceholder.h"

#include "platform/ui/Resources.h"

namespace TelegramPlaceholder {

QString path() { return QStringLiteral(":/assets/images/telegram_placeholder.jpeg"); }

const QPixmap &picture()
{
    Resources::ensureRegistered();
    static const QPixmap p(path());
    return p;
}

} // namespace TelegramPlaceholder
