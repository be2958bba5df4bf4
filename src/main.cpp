#include "platform/ui/YoutubeWebModule.h"
#include "platform/ui/ZelkaApplication.h"
#include "platform/core/DetachedTask.h"
#include "platform/core/ProcessMemory.h"
#include "presentation/AppStartup.h"
#include "presentation/MyApp.h"
#include "presentation/StartRoute.h"

#include <cstdio>

int main(int argc, char **argv)
{
    // Before any thread or allocation it is meant to shape.
    ProcessMemory::configure();
    // Before anything can start the web engine.
    YoutubeWebModule::prepareProcess();
    ZelkaApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(MyApp::title));
    QCoreApplication::setOrganizationName(QStringLiteral("ZELKA"));
    // A second launcher entry opens the child area: "/child-selection" (or "/pin") as the one argument.
    if (const std::optional<QString> refusal = StartRoute::applyArguments(QCoreApplication::arguments().mid(1))) {
        std::fprintf(stderr, "%s\n", refusal->toLocal8Bit().constData());
        std::fflush(stderr);
    }
    // A start-up that fails leaves no window: log it, then end the process instead of lingering.
    DetachedTask::start(AppStartup::run(true, true), [] {
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    });
    return app.exec();
}
