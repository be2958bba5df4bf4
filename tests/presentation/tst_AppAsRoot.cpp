// The application's own executable, started as CI starts it (as root, with the environment's
// web engine settings taken away), on a virtual display and driven by keys through the X server:
// paired with the demo code, then from the child area's entry into يوسف's home, where an adhkar
// reminder that is due at once opens the embedded YouTube player. Whatever the web engine does
// when it starts there, the application keeps running: the reminder's mark for the day reaches
// the store file, the overlay closes itself and the process is still there afterwards.
#include "BuildConfig.h"
#include "support/DemoService.h"
#include "support/VirtualDisplay.h"
#include "support/ui/EndToEndSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <nlohmann/json.hpp>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QRegularExpression line(const QString &pattern) { return QRegularExpression(u"^"_s + pattern); }

// The application as a child process, its standard output and error collected as one log.
class AppProcess final {
public:
    explicit AppProcess(const QProcessEnvironment &env)
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead, &m_process, [this] { m_log += m_process.readAll(); });
    }
    ~AppProcess() { stop(); }

    bool start(const QStringList &arguments)
    {
        m_process.start(QStringLiteral(ZELKA_APP_BINARY), arguments);
        return m_process.waitForStarted(20000);
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill();
        m_process.waitForFinished(20000);
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    QString log() const { return QString::fromUtf8(m_log); }
    // Why it is no longer running, with the end of what it printed.
    QString ending() const
    {
        const QString status = running() ? u"still running"_s
                                         : u"ended with code %1 (%2)"_s.arg(m_process.exitCode()).arg(
                                               m_process.exitStatus() == QProcess::CrashExit ? u"crash"_s : u"exit"_s);
        return status + u"; its last output:\n"_s + log().right(3000);
    }

private:
    QProcess m_process;
    QByteArray m_log;
};

// The one store file "app.gs" under the application's home folder, empty while there is none.
QByteArray storeFile(const QString &home)
{
    QDirIterator it(home, {u"app.gs"_s}, QDir::Files, QDirIterator::Subdirectories);
    if (!it.hasNext()) return {};
    QFile file(it.next());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_AppAsRoot final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void dueAdhkarOnTheKidHomeKeepsTheAppRunning();

private:
    // Waits for a request of the demo's log; on failure the log says what came instead.
    bool asked(const QRegularExpression &request, const AppProcess &app, int timeoutMs = 30000);

    QTemporaryDir m_data;
    DemoService m_demo;
};

void tst_AppAsRoot::initTestCase()
{
    const QString binary = DemoService::binary();
    if (!QFileInfo::exists(binary)) {
        const QString missing = u"demo service not built (%1)"_s.arg(binary);
        if (DemoService::partOfTheBuild()) QFAIL(qPrintable(missing));
        QSKIP(qPrintable(missing));
    }
    if (!qEnvironmentVariableIsSet("ZELKA_VIRTUAL_DISPLAY")) QSKIP(qPrintable(VirtualDisplay::unavailable()));
    QVERIFY2(VirtualDisplay::unavailable().isEmpty(), qPrintable(VirtualDisplay::unavailable()));
    // The executable talks to the backend it was built for: the demo service must be there.
    const QUrl backend(QString::fromUtf8(BuildConfig::backendBaseUrl));
    if (backend.host() != u"127.0.0.1"_s && backend.host() != u"localhost"_s)
        QSKIP("this build talks to a backend of its own, not to the local demo service");

    // The sample data with يوسف's morning adhkar due from midnight on and no prayer lock that
    // could come first: links to the shipped files but the family.
    const QDir source(DemoService::dataDir());
    QVERIFY(source.exists());
    for (const QString &name : source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name == u"family.json"_s) continue;
        QVERIFY(QFile::link(source.filePath(name), m_data.filePath(name)));
    }
    QFile family(source.filePath(u"family.json"_s));
    QVERIFY(family.open(QIODevice::ReadOnly));
    nlohmann::ordered_json data = nlohmann::ordered_json::parse(family.readAll().toStdString());
    nlohmann::ordered_json &yusuf = data["family_members"][0];
    QCOMPARE(yusuf["id"].get<int>(), 12);
    yusuf["adhkar_reminders"]["morning"]["time"] = "0:00";
    yusuf["prayer_reminder"] = nullptr;
    QFile variant(m_data.filePath(u"family.json"_s));
    QVERIFY(variant.open(QIODevice::WriteOnly));
    const std::string text = data.dump(1);
    QCOMPARE(variant.write(text.data(), qint64(text.size())), qint64(text.size()));
    variant.close();

    QString error;
    QVERIFY2(m_demo.start(&error, m_data.path(), quint16(backend.port(80))),
             qPrintable(u"the demo service on the build's backend address %1: %2"_s.arg(backend.toString(), error)));
}

bool tst_AppAsRoot::asked(const QRegularExpression &request, const AppProcess &app, int timeoutMs)
{
    const bool seen = QTest::qWaitFor([&] { return !m_demo.requestsMatching(request).isEmpty() || !app.running(); },
                                      timeoutMs)
                      && !m_demo.requestsMatching(request).isEmpty();
    if (!seen)
        qWarning("no \"%s\"; the demo was asked:\n%s\nthe app %s", qPrintable(request.pattern()),
                 qPrintable(m_demo.requests().join(u'\n')), qPrintable(app.ending()));
    return seen;
}

void tst_AppAsRoot::dueAdhkarOnTheKidHomeKeepsTheAppRunning()
{
    QTemporaryDir home;
    QProcessEnvironment env = VirtualDisplay::onDisplay(appEnvironment(home.path()));
    // As the application is started by hand: the web engine's settings are its own to make.
    env.remove(u"QTWEBENGINE_DISABLE_SANDBOX"_s);
    env.remove(u"QTWEBENGINE_CHROMIUM_FLAGS"_s);
    const bool root = ::geteuid() == 0;

    // Pairing with the demo code, typed once the pairing page shows its background.
    {
        AppProcess app(env);
        QVERIFY(app.start({}));
        QVERIFY(asked(line(u"GET /assets/\\S+ 200"_s), app));
        QVERIFY(VirtualDisplay::type(u"ZELKA1"_s));
        QVERIFY(asked(line(u"POST /api/devices/pair 201"_s), app));
        QVERIFY(asked(line(u"GET /api/telegram/posts.* 200"_s), app));
        // The hub is up; the pairing is in the store's file before the app goes.
        QTRY_VERIFY_WITH_TIMEOUT(storeFile(home.path()).contains("device_token"), 20000);
        if (root) QVERIFY2(app.log().contains(u"sandbox is turned off"_s), qPrintable(app.ending()));
    }

    // The child area's entry: يوسف, first in the list, and his PIN 1234 along the keypad's top
    // row (forward being left in Arabic).
    m_demo.clearRequests();
    AppProcess app(env);
    QVERIFY(app.start({u"/child-selection"_s}));
    QVERIFY(asked(line(u"GET /api/family-members 200"_s), app));
    // Avatars are asked for once the list shows, and the focus is on the first child.
    QVERIFY(asked(line(u"GET /assets/avatar-yusuf\\.png 200"_s), app));
    QVERIFY(VirtualDisplay::keys({u"Return"_s}));
    QVERIFY(VirtualDisplay::keys({u"Return"_s, u"Left"_s, u"Return"_s, u"Left"_s, u"Return"_s, u"Left"_s, u"Return"_s}));
    QVERIFY(asked(line(u"POST /api/family-members/12/enter 200"_s), app));

    // The home's first check finds the morning adhkar due: its mark reaches the store's file
    // (written before the player is made, saved after) while the app runs on.
    const QByteArray mark = "adhkar_shown_12_morning_";
    QVERIFY2(QTest::qWaitFor([&] { return storeFile(home.path()).contains(mark) || !app.running(); }, 60000)
                 && storeFile(home.path()).contains(mark),
             qPrintable(app.ending()));
    // The player was made and its page failed (the made-up video, no network), or it could not be
    // made at all: either way the overlay closes itself and says so.
    QVERIFY2(QTest::qWaitFor([&] { return app.log().contains(u"AdhkarReminderOverlay: "_s) || !app.running(); }, 60000)
                 && app.running(),
             qPrintable(app.ending()));

    // And it stays up after the web engine has come and gone: a bounded look, as nothing more is
    // to be awaited once the overlay has closed.
    QTest::qWait(3000);
    QVERIFY2(app.running(), qPrintable(app.ending()));
}

QTEST_MAIN(tst_AppAsRoot)
#include "tst_AppAsRoot.moc"
