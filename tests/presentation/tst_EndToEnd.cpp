// A newcomer's first start against the local stand-in service (tools/demo-service): the real
// shell with an empty store opens the splash, then pairing; the demo code typed key by key pairs
// the device, logs in to the IPTV server and opens the TV hub.
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/ZelkaApplication.h"
#include "presentation/AppStartup.h"
#include "presentation/MyApp.h"
#include "presentation/screens/start/ParentLoginScreen.h"
#include "repository/api/BackendClient.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/DemoService.h"
#include "support/TempStore.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

class tst_EndToEnd final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void newcomerPairsWithTheDemoCodeAndReachesTheHub();

private:
    DemoService m_demo;
};

void tst_EndToEnd::initTestCase()
{
    const QString binary = DemoService::binary();
    if (!QFileInfo::exists(binary)) {
        const QString missing = QStringLiteral("demo service not built (%1)").arg(binary);
        // Built with the tools (the default), a missing service must not pass as a skip.
        if (DemoService::partOfTheBuild()) QFAIL(qPrintable(missing));
        QSKIP(qPrintable(missing));
    }
    QString error;
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    BackendClient::setBaseUrl(m_demo.baseUrl().toString());
    SystemInterface::setBackend(std::make_unique<QuietBackend>());
}

void tst_EndToEnd::cleanupTestCase()
{
    SystemInterface::setBackend(nullptr);
    BackendClient::restoreBaseUrl();
    m_demo.stop();
}

void tst_EndToEnd::newcomerPairsWithTheDemoCodeAndReachesTheHub()
{
    TempStore store;
    IpTvApi::clearCatalogueMemo();
    auto startup = AppStartup::run(true);
    std::unique_ptr<MyApp> app(QCoro::waitFor(startup));
    QVERIFY(app);
    QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    app->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.get()));
    Navigator *nav = app->navigator();

    // The splash first, alone; pairing after its five seconds, alone too.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(nav->stackRouteNames(), QStringList{QStringLiteral("/")});
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/parent-login")}, 15000);
    // The splash's own tests hold its exact timing; here only that it waited its seconds.
    QVERIFY2(clock.elapsed() >= 4000, qPrintable(QString::number(clock.elapsed())));
    auto *screen = qobject_cast<ParentLoginScreen *>(nav->currentPage());
    QVERIFY(screen);
    QTRY_VERIFY(screen->codeFieldHasFocus());
    QCOMPARE(app->layoutDirection(), Qt::RightToLeft);
    // The stand-in names a login background picture.
    QTRY_VERIFY(screen->hasBackgroundPicture());
    Screenshot::save(app.get(), QStringLiteral("end-to-end-pairing"));

    // The demo code, one key at a time, to whatever has the focus, as a keyboard would.
    for (const char c : QByteArray("ZELKA1")) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, c);
    }
    QCOMPARE(screen->code(), QStringLiteral("ZELKA1"));

    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/tv")}, 15000);
    // Paired and logged in: the device token and the demo IPTV account are stored.
    QVERIFY(LocaleApi::getDeviceToken());
    const std::optional<UserModel> user = LocaleApi::getUser();
    QVERIFY(user && user->userInfo);
    QCOMPARE(user->userInfo->username, QStringLiteral("zelkademo"));
    QCOMPARE(KeyValueStore::app()->readText(QStringLiteral("parent_language_code")),
             std::optional<QString>(QStringLiteral("ar_SA")));
    store.flush();
    const QByteArray file = store.readFile(QStringLiteral("app.gs"));
    QVERIFY2(!file.contains("kids2025"), "the IPTV password is stored protected");
    QVERIFY2(!file.contains(LocaleApi::getDeviceToken()->toUtf8()), "the device token is stored protected");
    Screenshot::save(app.get(), QStringLiteral("end-to-end-hub"));
}

int main(int argc, char **argv)
{
    ZelkaApplication app(argc, argv);
    tst_EndToEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_EndToEnd.moc"
