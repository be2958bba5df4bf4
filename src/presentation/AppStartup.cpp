#include "presentation/AppStartup.h"

#include "logic/player/MpvSoundPlayer.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/ScreenFill.h"
#include "presentation/MyApp.h"
#include "presentation/theme/MyThemApp.h"

#include <QApplication>

#include <clocale>

namespace AppStartup {

QCoro::Task<MyApp *> run(bool show, bool fillScreen)
{
    // libmpv needs C number formatting; the toolkit set the user's locale when it started.
    std::setlocale(LC_NUMERIC, "C");

    co_await KeyValueStore::open(QString::fromLatin1(KeyValueStore::defaultName));
    co_await KeyValueStore::open(QStringLiteral("favorites"));

    MpvSoundPlayer::install();
    MyThemApp::loadFonts();
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) MyThemApp::applyTo(*app);

    auto *app = new MyApp(AppServices::standard());
    app->resize(1280, 720);
    // The app hides the system bars: on a device it fills the screen.
    if (show && fillScreen) ScreenFill::show(app);
    else if (show) app->show();
    app->start();
    co_return app;
}

} // namespace AppStartup
