#include "platform/ui/ZelkaApplication.h"
#include "platform/core/DetachedTask.h"
#include "presentation/AppStartup.h"
#include "presentation/MyApp.h"

int main(int argc, char **argv)
{
    // The web player library, loaded later, shares its OpenGL contexts with ours: only possible
    // when asked before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ZelkaApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(MyApp::title));
    QCoreApplication::setOrganizationName(QStringLiteral("ZELKA"));
    // A start-up that fails leaves no window: log it, then end the process instead of lingering.
    DetachedTask::start(AppStartup::run(), [] {
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    });
    return app.exec();
}
