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
#include "support/TempStore.h"
#include "support/ui/Screenshot.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

namespace {

// The tool is built next to the tests: <build>/tools/demo-service/zelka-demo-service.
QString demoBinary()
{
    return QFileInfo(QCoreApplication::applicationDirPath()
                     + QStringLiteral("/../tools/demo-service/zelka-demo-service"))
        .absoluteFilePath();
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Records the system requests only: a test must not close its own process.
class QuietBackend final : public SystemInterface::Backend {
public:
    void applyUiMode(SystemInterface::UiMode) override {}
    void setScreenKeptOn(bool) override {}
    void quit() override {}
};

} // namespace

class tst_EndToEnd final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void newcomerPairsWithTheDemoCodeAndReachesTheHub();

private:
    QProcess m_demo;
};

void tst_EndToEnd::initTestCase()
{
    const QString binary = demoBinary();
    if (!QFileInfo::exists(binary))
        QSKIP(qPrintable(QStringLiteral("demo service not built (%1)").arg(binary)));
    const quint16 port = freePort();
    m_demo.setProcessChannelMode(QProcess::MergedChannels);
    // Paired devices kept in memory only: nothing is written outside the test.
    m_demo.start(binary, {QStringLiteral("--port"), QString::number(port), QStringLiteral("--state"), QString()});
    QVERIFY2(m_demo.waitForStarted(5000), qPrintable(m_demo.errorString()));
    QByteArray banner;
    while (!banner.contains("ZELKA demo service on") && m_demo.waitForReadyRead(10000)) banner += m_demo.readAll();
    QVERIFY2(banner.contains("ZELKA demo service on"), banner.constData());
    BackendClient::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    SystemInterface::setBackend(std::make_unique<QuietBackend>());
}

void tst_EndToEnd::cleanupTestCase()
{
    SystemInterface::setBackend(nullptr);
    BackendClient::restoreBaseUrl();
    if (m_demo.state() != QProcess::NotRunning) {
        m_demo.terminate();
        if (!m_demo.waitForFinished(5000)) m_demo.kill();
        m_demo.waitForFinished(2000);
    }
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
