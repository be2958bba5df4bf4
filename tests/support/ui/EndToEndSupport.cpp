/*
 * Helpers for end-to-end tests that drive the real shell inside the test process. startedShell
 * runs the real startup and waits until the window is shown and active. pairToHub types the demo
 * code on the parent login and waits for the TV hub, and pairedShell chains the two. Each wait has
 * a time limit, and a failure comes back as null, false or nullopt for the test to report.
 */
#include "support/ui/EndToEndSupport.h"

#include "platform/ui/Navigator.h"
#include "presentation/AppStartup.h"
#include "presentation/MyApp.h"
#include "presentation/screens/player/PlayerScreenBase.h"
#include "presentation/screens/start/ParentLoginScreen.h"
#include "presentation/screens/tv/TvHubScreen.h"
#include "presentation/screens/welcome/WelcomeScreen.h"
#include "presentation/widgets/player/AppVideoView.h"
#include "presentation/widgets/player/PlayerSurface.h"
#include "repository/api/DeviceApi.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LocaleApi.h"

#include <QApplication>
#include <QDir>
#include <QTest>

QProcessEnvironment appEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QDir dir(home);
    // HOME and the XDG folders all point under `home`, so the separate process writes only there;
    // the rest of this process's environment is kept.
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), dir.filePath(QStringLiteral("documents")));
    return env;
}

void remote(QWidget *window, int key)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window, Qt::Key(key));
}

std::unique_ptr<MyApp> startedShell()
{
    IpTvApi::clearCatalogueMemo();
    auto startup = AppStartup::run(true);
    // Blocks, running the event loop, until the startup coroutine yields the window; a null result
    // is passed on as is.
    std::unique_ptr<MyApp> app(QCoro::waitFor(startup));
    if (!app) return app;
    if (!QTest::qWaitForWindowExposed(app.get())) return nullptr;
    app->activateWindow();
    if (!QTest::qWaitForWindowActive(app.get())) return nullptr;
    return app;
}

TvHubScreen *pairToHub(MyApp *app)
{
    Navigator *nav = app->navigator();
    // The stack must be the login route alone, and after the code the TV route alone, so the hub
    // has replaced the login rather than lying over it.
    if (!QTest::qWaitFor([&] { return nav->stackRouteNames() == QStringList{QStringLiteral("/parent-login")}; }, 20000))
        return nullptr;
    auto *login = qobject_cast<ParentLoginScreen *>(nav->currentPage());
    if (!login || !QTest::qWaitFor([&] { return login->codeFieldHasFocus(); }, 20000)) return nullptr;
    for (const char c : QByteArray("ZELKA1")) QTest::keyClick(QApplication::focusWidget(), c);
    if (!QTest::qWaitFor([&] { return nav->stackRouteNames() == QStringList{QStringLiteral("/tv")}; }, 20000))
        return nullptr;
    auto *hub = qobject_cast<TvHubScreen *>(nav->currentPage());
    if (!hub || !QTest::qWaitFor([&] { return hub->hasFocus(); }, 20000)) return nullptr;
    return hub;
}

bool playsToAFrame(PlayerScreenBase *player)
{
    return QTest::qWaitFor(
        [&] {
            // Each link is checked for null, since the view and its surface may not exist yet
            // while the page loads.
            return player->videoView() && player->videoView()->surface() && player->videoView()->surface()->hasFrame()
                && player->position() >= std::chrono::seconds(2);
        },
        40000);
}

std::unique_ptr<MyApp> pairedShell()
{
    std::unique_ptr<MyApp> app = startedShell();
    if (!app || !pairToHub(app.get())) return nullptr;
    return app;
}

std::optional<FamilyMember> demoChild(qint64 id)
{
    const std::optional<QString> token = LocaleApi::getDeviceToken();
    if (!token) return std::nullopt;
    const std::optional<QList<FamilyMember>> members = QCoro::waitFor(DeviceApi().loadFamilyMembers(*token));
    if (!members) return std::nullopt;
    for (const FamilyMember &m : *members)
        if (m.id == id) return m;
    return std::nullopt;
}

bool openHomeCircle(WelcomeScreen *home, int feature)
{
    if (!home || !QTest::qWaitFor([&] { return home->hasFocus(); }, 20000)) return false;
    if (!home->visibleFeatures().contains(feature)) return false;
    const bool rtl = home->layoutDirection() == Qt::RightToLeft;
    // At most 12 arrow presses, so a focus that does not move ends in false instead of looping.
    // Example in Arabic, with focus on circle 1 and the feature at 3: forward and rtl are both
    // true, so Left is sent.
    for (int step = 0; step < 12 && home->focusModel().focused != feature; ++step) {
        const bool forward = home->focusModel().focused < feature;
        remote(home->window(), (forward != rtl) ? Qt::Key_Right : Qt::Key_Left);
    }
    if (home->focusModel().focused != feature) return false;
    // True once OK is sent; whether the feature opened is left to the caller.
    remote(home->window(), Qt::Key_Return);
    return true;
}
