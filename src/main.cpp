#include "platform/ui/ZelkaApplication.h"
#include "platform/core/DetachedTask.h"
#include "presentation/AppStartup.h"
#include "presentation/MyApp.h"

int main(int argc, char **argv)
{
    ZelkaApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(MyApp::title));
    QCoreApplication::setOrganizationName(QStringLiteral("ZELKA"));
    // A start-up that fails leaves no window: log it, then end the process instead of lingering.
    DetachedTask::start(AppStartup::run(), [] {
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    });
    return app.exec();
}
