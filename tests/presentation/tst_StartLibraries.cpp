// A start that sits on the pairing screen maps none of the heavy libraries that only playing
// needs: libmpv (and what it pulls in), the web engine, Mesa. They are opened when the first
// player is made (libmpv also for the start's chime, and let go once it has played out).
#include "logic/player/MpvLibrary.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/YoutubeWebModule.h"
#include "presentation/AppStartup.h"
#include "presentation/MyApp.h"
#include "repository/api/BackendClient.h"
#include "support/DemoService.h"
#include "support/TempStore.h"
#include "support/ui/QuietBackend.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

constexpr int kWait = 30000;

// The mapped files whose path holds one of the markers.
QStringList mapped(const QList<QByteArray> &markers)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0) continue;
        const QByteArray path = line.mid(slash);
        for (const QByteArray &marker : markers)
            if (path.contains(marker) && !found.contains(QString::fromLocal8Bit(path))) found << QString::fromLocal8Bit(path);
    }
    return found;
}

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

class tst_StartLibraries final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pairingScreenMapsNoPlayerLibrary()
    {
        if (!QFileInfo::exists(QStringLiteral("/proc/self/maps"))) QSKIP("reads /proc/self/maps");
        const QString binary = DemoService::binary();
        if (!QFileInfo::exists(binary)) {
            if (DemoService::partOfTheBuild()) QFAIL("demo service not built");
            QSKIP("demo service not built");
        }
        DemoService demo;
        QString error;
        QVERIFY2(demo.start(&error), qPrintable(error));
        BackendClient::setBaseUrl(demo.baseUrl().toString());
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
        TempStore store;
        {
            std::unique_ptr<MyApp> app(QCoro::waitFor(AppStartup::run(true)));
            QVERIFY(app);
            QTRY_COMPARE_WITH_TIMEOUT(app->navigator()->stackRouteNames(), QStringList{QStringLiteral("/parent-login")},
                                      kWait);
            // Drawn: whatever drawing the screen needs has been loaded by now.
            QVERIFY(QTest::qWaitForWindowExposed(app.get(), kWait));

            // The start's chime loads libmpv for a moment: it goes once the sound has played out.
            QTRY_VERIFY_WITH_TIMEOUT(!MpvLibrary::isLoaded(), kWait);
            QVERIFY(!YoutubeWebModule::isLoaded());
            const QStringList heavy = mapped({"/libmpv.", "libQt6WebEngineCore", "/dri/", "_dri.so", "libgallium",
                                              "libGLX_mesa", "libEGL_mesa", "libLLVM"});
            QVERIFY2(heavy.isEmpty(), qPrintable(heavy.join(u", ")));
            qInfo("resident on the pairing screen: %.1f MB (this test process, not the application)",
                  double(residentKb()) / 1024.0);
        }
        SystemInterface::setBackend(nullptr);
        BackendClient::restoreBaseUrl();
    }
};

QTEST_MAIN(tst_StartLibraries)
#include "tst_StartLibraries.moc"
