#include "platform/ui/ZelkaApplication.h"
#include "presentation/AppStartup.h"
#include "presentation/MyApp.h"

int main(int argc, char **argv)
{
    ZelkaApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(MyApp::title));
    QCoreApplication::setOrganizationName(QStringLiteral("ZELKA"));
    auto startup = AppStartup::run();
    Q_UNUSED(startup);
    return app.exec();
}
