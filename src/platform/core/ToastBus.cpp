/*
 * A process-wide object whose request only re-emits its arguments as the requested signal.
 */
#include "platform/core/ToastBus.h"

ToastBus &ToastBus::instance()
{
    static ToastBus bus;
    return bus;
}

void ToastBus::request(QObject *context, Kind kind, const QString &title, const QString &message)
{
    Q_EMIT requested(context, kind, title, message);
}
