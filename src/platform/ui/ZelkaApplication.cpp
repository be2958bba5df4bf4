/*
 * Every event delivery goes through notify. An exception escaping a handler is described and
 * reported, as a toolkit error for paint, resize, layout, polish and show events and as uncaught
 * otherwise.
 */
#include "platform/ui/ZelkaApplication.h"

#include "platform/core/ErrorReport.h"

ZelkaApplication::ZelkaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool ZelkaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString what = ErrorReport::describe(std::current_exception());
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Resize:
        case QEvent::LayoutRequest:
        case QEvent::Polish:
        case QEvent::Show:
            ErrorReport::toolkitError(what);
            break;
        default:
            ErrorReport::uncaught(what);
        }
        return true;
    }
}
