#include "platform/ui/ZelkaApplication.h"

#include "platform/core/ErrorReport.h"
#include "platform/ui/Keys.h"
#include "platform/ui/WindowFocus.h"

#include <QAbstractButton>
#include <QKeyEvent>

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

bool ActivateKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!Keys::isActivate(key->key()) || key->isAutoRepeat()) return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || !WindowFocus::holds(button) || !button->isEnabled()) return false;
    button->click();
    return true;
}
