// The real executable as a TV box runs it: on an X display with no window manager, where nothing
// but the app itself can make its window the active one, with every key sent through the X
// server (XTest, by xdotool) as a remote's receiver would. Each walk starts on a fresh home and
// ends on what the demo service is asked: the pairing after its exit question, a search to a
// result, child selection after its log-out question, a game from the games list after a
// storybook, and the kid home after a prayer lock that ends by itself. Between steps it waits on
// the demo service's log or on the screen having drawn what was asked.
//
// It needs its own display and the app's built-in service address (127.0.0.1:8765): it runs
// under tests/support/run-on-virtual-display --own-network, which gives it both; elsewhere it skips.
#include "support/DemoService.h"
#include "support/VirtualDisplay.h"
#include "support/ui/EndToEndSupport.h"
#include "support/ui/Screenshot.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#ifndef ZELKA_APP_BINARY
#define ZELKA_APP_BINARY ""
#endif

namespace {

QRegularExpression line(const QString &pattern) { return QRegularExpression(QStringLiteral("^") + pattern); }

// The whole X screen, as xwd writes it (a ZPixmap of 32 bits a pixel on Xvfb's 24-bit screen).
QImage grabScreen()
{
    QProcess xwd;
    xwd.start(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
    if (!xwd.waitForFinished(20000) || xwd.exitCode() != 0) return {};
    const QByteArray data = xwd.readAllStandardOutput();
    if (data.size() < 100) return {};
    const auto field = [&](int i) { return qFromBigEndian<quint32>(data.constData() + 4 * i); };
    const quint32 headerSize = field(0), format = field(2), width = field(4), height = field(5);
    const quint32 byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    const qsizetype start = qsizetype(headerSize) + qsizetype(colours) * 12;
    if (format != 2 || bitsPerPixel != 32 || byteOrder != 0 || data.size() < start + qsizetype(bytesPerLine) * height)
        return {};
    QImage image(reinterpret_cast<const uchar *>(data.constData() + start), int(width), int(height), int(bytesPerLine),
                 QImage::Format_RGB32);
    return image.copy();
}

// Every thread's stack of a running process, by gdb where it is installed.
QString threadStacks(qint64 pid)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty()) return QStringLiteral("(no gdb)");
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
                                      QStringLiteral("-ex"), QStringLiteral("thread apply all bt")});
    if (!gdb.waitForFinished(120000)) gdb.kill();
    return QString::fromLocal8Bit(gdb.readAll());
}

// The share of pixels that differ between two grabs of the same size.
double changedShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull()) return 1.0;
    qint64 changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) changed += (p[x] & 0xffffff) != (q[x] & 0xffffff);
    }
    return double(changed) / (double(a.width()) * a.height());
}

// The share of pixels in the prayer lock's dark background (0x171A1D to 0x131518).
double lockBackgroundShare(const QImage &image)
{
    if (image.isNull()) return 0;
    qint64 dark = 0;
    for (int y = 0; y < image.height(); y += 4) {
        const auto *p = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 4) {
            const int r = qRed(p[x]), g = qGreen(p[x]), b = qBlue(p[x]);
            dark += r >= 0x11 && r <= 0x19 && g >= 0x13 && g <= 0x1c && b >= 0x16 && b <= 0x1f;
        }
    }
    return double(dark) / (double((image.width() + 3) / 4) * ((image.height() + 3) / 4));
}

} // namespace

class tst_BareXSessionByKeys final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void init();
    void pairingAfterItsExitQuestion();
    void searchToAResult();
    void childSelectionAfterItsLogOutQuestion();
    void gameFromTheListAfterAStorybook();
    void kidHomeAfterAPrayerLock();

private:
    // Keys as X key names ("Return", "XF86Back"), one after the other at a remote's pace.
    static constexpr int kKeyGapMs = 120;
    void keys(const QStringList &names);
    void typeText(const QString &text);
    // Starts the executable on this display, with the test's home, on the built-in service address.
    bool startApp(const QStringList &arguments);
    // Waits until the screen has drawn what the last keys or replies asked for: it changed from
    // `before` (when given) and then stays the same between two grabs.
    bool settled(const QImage &before = {}, int timeoutMs = 30000);
    // Waits until more than `share` of the screen differs from `before`.
    bool changed(const QImage &before, double share, int timeoutMs = 30000);
    // Waits for a request of the demo's log; on failure the log says what came instead.
    bool asked(const QRegularExpression &request, int timeoutMs = 30000);
    // A fresh start on a loaded machine (X, fonts, the splash's own wait) may take far longer
    // than a step within a running app.
    static constexpr int kFirstRequestMs = 120000;
    // On the built-in address, on the shipped data or `data`; paired devices kept in the test's
    // folder, so that a restart on other data keeps the device paired.
    bool startDemo(const QString &data = {});
    // A fresh start paired by the demo code typed at once, up to the hub.
    void pairToHub();
    // The hub's exit question answered "yes" (at the start side, the right): the app ends with
    // its store saved.
    void exitFromHub();
    // Paired, then started again from the child area's entry, the demo service on the child data
    // (with the prayer lock due when `lockEnd` is given, which then gets its end).
    void childSelection(QDateTime *lockEnd);
    // From the kid home with its first circle focused: the storybooks, and the first book opens.
    void openFirstStorybook(const QString &step);
    // يوسف's PIN, 1 2 3 4 along the keypad's top row (forward is left), with his tile focused.
    void enterYusuf();
    // The sample data without يوسف's adhkar video (it would cover the home the walks go on with),
    // and with his prayer lock either never due or running from the current minute for two
    // minutes: it then ends 60 to 120 seconds from now, so that it holds when he is entered.
    bool writeChildData(QDateTime *lockEnd);
    void shot(const QString &step);
    QString appLog();

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_state;
    std::unique_ptr<DemoService> m_demo;
    QProcess m_app;
    QByteArray m_appLog;
};

void tst_BareXSessionByKeys::initTestCase()
{
    if (!qEnvironmentVariableIsSet("ZELKA_VIRTUAL_DISPLAY"))
        QSKIP("needs an X display of its own with no window manager (tests/support/run-on-virtual-display)");
    const QString unavailable = VirtualDisplay::unavailable();
    QVERIFY2(unavailable.isEmpty(), qPrintable(unavailable));
    QVERIFY2(QFile::exists(DemoService::binary()), qPrintable(DemoService::binary()));
    QVERIFY2(QFile::exists(QStringLiteral(ZELKA_APP_BINARY)), ZELKA_APP_BINARY);
    // No window manager may be running on this display: that is the whole point.
    QProcess wm;
    wm.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    if (wm.waitForStarted(5000) && wm.waitForFinished(10000))
        QVERIFY2(!wm.readAllStandardOutput().contains("window id"), "a window manager runs on this display");
}

void tst_BareXSessionByKeys::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_data = std::make_unique<QTemporaryDir>();
    m_state = std::make_unique<QTemporaryDir>();
}

void tst_BareXSessionByKeys::cleanup()
{
    if (QTest::currentTestFailed())
        qWarning("app: %s, exit code %d", m_app.state() == QProcess::NotRunning ? "ended" : "running", m_app.exitCode());
    // A start that stalls shows where: every thread's stack, while it still stands there.
    if (QTest::currentTestFailed() && m_app.state() == QProcess::Running) {
        qWarning("app threads:\n%s", qPrintable(threadStacks(m_app.processId())));
        // And the X server's, which the app may be waiting on.
        if (const qint64 server = qEnvironmentVariable("ZELKA_XVFB_PID").toLongLong(); server > 0)
            qWarning("X server threads:\n%s", qPrintable(threadStacks(server)));
    }
    if (m_app.state() != QProcess::NotRunning) {
        m_app.kill();
        m_app.waitForFinished(10000);
    }
    if (QTest::currentTestFailed()) {
        shot(QStringLiteral("failure"));
        qWarning("app log:\n%s", qPrintable(appLog()));
        if (m_demo) qWarning("demo log:\n%s", qPrintable(m_demo->requests().join(u'\n')));
    }
    m_demo.reset();
}

void tst_BareXSessionByKeys::keys(const QStringList &names) { QVERIFY(VirtualDisplay::keys(names, kKeyGapMs)); }

void tst_BareXSessionByKeys::typeText(const QString &text) { QVERIFY(VirtualDisplay::type(text, kKeyGapMs)); }

bool tst_BareXSessionByKeys::startApp(const QStringList &arguments)
{
    QProcessEnvironment env = VirtualDisplay::onDisplay(appEnvironment(m_home->path()));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // The lock's minutes are the test's, in the one time zone both sides use.
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    m_app.setProcessEnvironment(env);
    m_app.setProcessChannelMode(QProcess::MergedChannels);
    m_appLog.clear();
    m_app.start(QStringLiteral(ZELKA_APP_BINARY), arguments);
    return m_app.waitForStarted(20000);
}

QString tst_BareXSessionByKeys::appLog()
{
    m_appLog += m_app.readAll();
    return QString::fromUtf8(m_appLog);
}

bool tst_BareXSessionByKeys::settled(const QImage &before, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QImage last = grabScreen();
    bool changed = before.isNull();
    while (timer.elapsed() < timeoutMs) {
        QTest::qWait(150);
        const QImage now = grabScreen();
        if (!changed && changedShare(before, now) > 0.01) changed = true;
        // A caret, a spinner or the kid home's small animations may still move: a change of a
        // few per cent is no change of the page.
        if (changed && changedShare(last, now) < 0.02) return true;
        last = now;
    }
    qWarning("the screen did not settle (last change %.4f)", changedShare(last, grabScreen()));
    shot(QStringLiteral("unsettled"));
    return false;
}

bool tst_BareXSessionByKeys::changed(const QImage &before, double share, int timeoutMs)
{
    if (QTest::qWaitFor([&] { return changedShare(before, grabScreen()) > share; }, timeoutMs)) return true;
    qWarning("the screen did not change");
    shot(QStringLiteral("unchanged"));
    return false;
}

bool tst_BareXSessionByKeys::asked(const QRegularExpression &request, int timeoutMs)
{
    if (m_demo->waitForRequest(request, timeoutMs)) return true;
    qWarning("no request %s among:\n%s", qPrintable(request.pattern()), qPrintable(m_demo->requests().join(u'\n')));
    return false;
}

bool tst_BareXSessionByKeys::startDemo(const QString &data)
{
    m_demo = std::make_unique<DemoService>();
    // Where the executable looks for its service; the device stays paired across restarts.
    m_demo->setPort(8765);
    m_demo->setStateDir(m_state->path());
    QString error;
    if (!m_demo->start(&error, data)) {
        qWarning("demo service on 127.0.0.1:8765: %s", qPrintable(error));
        return false;
    }
    return true;
}

bool tst_BareXSessionByKeys::writeChildData(QDateTime *lockEnd)
{
    const QDir source(DemoService::dataDir());
    for (const QString &name : source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name == QLatin1String("family.json") || QFileInfo::exists(m_data->filePath(name))) continue;
        if (!QFile::link(source.filePath(name), m_data->filePath(name))) return false;
    }
    QFile family(source.filePath(QStringLiteral("family.json")));
    if (!family.open(QIODevice::ReadOnly)) return false;
    QJsonObject root = QJsonDocument::fromJson(family.readAll()).object();
    QJsonArray members = root.value(QStringLiteral("family_members")).toArray();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QTime minute(now.time().hour(), now.time().minute());
    if (lockEnd) *lockEnd = QDateTime(now.date(), minute, Qt::UTC).addSecs(120);
    bool found = false;
    for (qsizetype i = 0; i < members.size(); ++i) {
        QJsonObject member = members[i].toObject();
        if (member.value(QStringLiteral("id")).toInt() != 12) continue;
        QJsonObject reminder = member.value(QStringLiteral("prayer_reminder")).toObject();
        QJsonObject times = reminder.value(QStringLiteral("times")).toObject();
        for (const QString &prayer : times.keys()) times.insert(prayer, minute.toString(QStringLiteral("HH:mm")));
        reminder.insert(QStringLiteral("times"), times);
        reminder.insert(QStringLiteral("lock_minutes"), lockEnd ? 2 : 0);
        member.insert(QStringLiteral("prayer_reminder"), reminder);
        member.insert(QStringLiteral("adhkar_reminders"), QJsonValue::Null);
        members[i] = member;
        found = !times.isEmpty();
    }
    root.insert(QStringLiteral("family_members"), members);
    const QByteArray text = QJsonDocument(root).toJson();
    QFile::remove(m_data->filePath(QStringLiteral("family.json")));
    QFile variant(m_data->filePath(QStringLiteral("family.json")));
    return found && variant.open(QIODevice::WriteOnly) && variant.write(text) == text.size();
}

void tst_BareXSessionByKeys::shot(const QString &step)
{
    const QImage image = grabScreen();
    QDir().mkpath(Screenshot::folder());
    if (!image.isNull()) image.save(Screenshot::folder() + QStringLiteral("/bare-x-session-%1.png").arg(step));
}

void tst_BareXSessionByKeys::pairToHub()
{
    QVERIFY(startApp({}));
    QVERIFY(asked(line(QStringLiteral("GET /api/auth-background 200")), kFirstRequestMs));
    QVERIFY(settled());
    typeText(QStringLiteral("ZELKA1"));
    QVERIFY(asked(line(QStringLiteral("POST /api/devices/pair 201"))));
    // The hub is on top with the keys from before it asks for its posts; its rows keep moving,
    // so its screen never stands still.
    QVERIFY(asked(line(QStringLiteral("GET /api/telegram/posts.* 200"))));
}

void tst_BareXSessionByKeys::exitFromHub()
{
    const QImage before = grabScreen();
    keys({QStringLiteral("XF86Back")});
    // The question's barrier dims the whole screen.
    QVERIFY(changed(before, 0.5));
    shot(QStringLiteral("hub-exit-question"));
    keys({QStringLiteral("Right"), QStringLiteral("Return")});
    QVERIFY2(m_app.waitForFinished(30000), "the exit question's yes did not end the app");
    QCOMPARE(m_app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_app.exitCode(), 0);
}

void tst_BareXSessionByKeys::childSelection(QDateTime *lockEnd)
{
    QVERIFY(startDemo());
    pairToHub();
    if (QTest::currentTestFailed()) return;
    exitFromHub();
    if (QTest::currentTestFailed()) return;
    m_demo.reset();
    QVERIFY(writeChildData(lockEnd));
    QVERIFY(startDemo(m_data->path()));
    QVERIFY(startApp({QStringLiteral("/child-selection")}));
    QVERIFY(asked(line(QStringLiteral("GET /api/family-members 200")), kFirstRequestMs));
    QVERIFY(settled());
    shot(QStringLiteral("child-selection"));
}

void tst_BareXSessionByKeys::openFirstStorybook(const QString &step)
{
    m_demo->clearRequests();
    keys({QStringLiteral("Left"), QStringLiteral("Return")});
    QVERIFY(settled());
    keys({QStringLiteral("Return")});
    QVERIFY(asked(line(QStringLiteral("GET /assets/.*\\.pdf 200"))));
    QVERIFY(settled());
    shot(step);
}

void tst_BareXSessionByKeys::enterYusuf()
{
    const QImage before = grabScreen();
    keys({QStringLiteral("Return")});
    QVERIFY(settled(before));
    keys({QStringLiteral("Return"), QStringLiteral("Left"), QStringLiteral("Return"), QStringLiteral("Left"),
          QStringLiteral("Return"), QStringLiteral("Left"), QStringLiteral("Return")});
    QVERIFY(asked(line(QStringLiteral("POST /api/family-members/12/enter 200"))));
    QVERIFY(settled());
}

// The pairing screen's exit question, "no" (its default): the code typed then reaches the field.
void tst_BareXSessionByKeys::pairingAfterItsExitQuestion()
{
    QVERIFY(startDemo());
    QVERIFY(startApp({}));
    QVERIFY(asked(line(QStringLiteral("GET /api/auth-background 200")), kFirstRequestMs));
    QVERIFY(settled());
    shot(QStringLiteral("pairing"));
    const QImage before = grabScreen();
    keys({QStringLiteral("XF86Back")});
    QVERIFY(settled(before));
    shot(QStringLiteral("pairing-exit-question"));
    keys({QStringLiteral("Return")});
    typeText(QStringLiteral("ZELKA1"));
    QVERIFY(asked(line(QStringLiteral("POST /api/devices/pair 201"))));
    QCOMPARE(m_app.state(), QProcess::Running);
}

// The hub's fifth header button (forward is left under the default Arabic): the query typed, OK,
// forward to the search button, OK; the first result opens its movie.
void tst_BareXSessionByKeys::searchToAResult()
{
    QVERIFY(startDemo());
    pairToHub();
    if (QTest::currentTestFailed()) return;
    shot(QStringLiteral("hub"));
    const QImage before = grabScreen();
    keys({QStringLiteral("Up"), QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Left"),
          QStringLiteral("Left"), QStringLiteral("Return")});
    QVERIFY(settled(before));
    m_demo->clearRequests();
    typeText(QStringLiteral("owl school"));
    keys({QStringLiteral("Return"), QStringLiteral("Left"), QStringLiteral("Return")});
    QVERIFY(asked(line(QStringLiteral("GET /player_api\\.php\\?action=get_vod_streams 200")), 60000));
    QVERIFY(settled());
    shot(QStringLiteral("search-results"));
    keys({QStringLiteral("Return")});
    QVERIFY(asked(line(QStringLiteral("GET /player_api\\.php\\?action=get_vod_info"))));
    QVERIFY(settled());
    shot(QStringLiteral("search-result"));
    // Back to the hub, where the keys go on to its exit question.
    keys({QStringLiteral("XF86Back"), QStringLiteral("XF86Back")});
    exitFromHub();
}

// Child selection's log-out question, "no": the keys then go on to a child and his PIN.
void tst_BareXSessionByKeys::childSelectionAfterItsLogOutQuestion()
{
    childSelection(nullptr);
    if (QTest::currentTestFailed()) return;
    QImage before = grabScreen();
    keys({QStringLiteral("Down"), QStringLiteral("Return")});
    QVERIFY(settled(before));
    shot(QStringLiteral("log-out-question"));
    before = grabScreen();
    keys({QStringLiteral("Return")});
    QVERIFY(settled(before));
    keys({QStringLiteral("Up")});
    enterYusuf();
}

// A storybook opened and left, then the games circle, the first game and its play button.
void tst_BareXSessionByKeys::gameFromTheListAfterAStorybook()
{
    childSelection(nullptr);
    if (QTest::currentTestFailed()) return;
    enterYusuf();
    if (QTest::currentTestFailed()) return;
    shot(QStringLiteral("kid-home"));
    openFirstStorybook(QStringLiteral("storybook"));
    if (QTest::currentTestFailed()) return;
    QImage before = grabScreen();
    keys({QStringLiteral("XF86Back"), QStringLiteral("XF86Back")});
    QVERIFY(settled(before));
    before = grabScreen();
    keys({QStringLiteral("Left"), QStringLiteral("Return")});
    QVERIFY(settled(before));
    shot(QStringLiteral("games"));
    before = grabScreen();
    keys({QStringLiteral("Return")});
    QVERIFY(settled(before));
    shot(QStringLiteral("game-detail"));
    keys({QStringLiteral("Return")});
    QVERIFY(asked(line(QStringLiteral("GET /assets/match-\\w+\\.png 200"))));
    QVERIFY(asked(line(QStringLiteral("GET /assets/card-back\\.png 200"))));
    QVERIFY(settled());
    shot(QStringLiteral("game"));
    QCOMPARE(m_app.state(), QProcess::Running);
}

// The lock covers the kid home at the gate's next check and closes by itself; the home has the
// keys after it: the storybooks' circle, and the first book opens.
void tst_BareXSessionByKeys::kidHomeAfterAPrayerLock()
{
    QDateTime lockEnd;
    childSelection(&lockEnd);
    if (QTest::currentTestFailed()) return;
    enterYusuf();
    if (QTest::currentTestFailed()) return;
    QVERIFY2(QDateTime::currentDateTimeUtc().secsTo(lockEnd) > 25, "too late for the lock: the machine is too slow");
    QTRY_VERIFY_WITH_TIMEOUT(lockBackgroundShare(grabScreen()) > 0.8, 40000);
    shot(QStringLiteral("prayer-lock"));
    const qint64 left = QDateTime::currentDateTimeUtc().msecsTo(lockEnd);
    QTRY_VERIFY_WITH_TIMEOUT(lockBackgroundShare(grabScreen()) < 0.5, int(std::max<qint64>(left, 0)) + 30000);
    QVERIFY(settled());
    shot(QStringLiteral("kid-home-after-lock"));
    openFirstStorybook(QStringLiteral("storybook-after-lock"));
}

QTEST_GUILESS_MAIN(tst_BareXSessionByKeys)
#include "tst_BareXSessionByKeys.moc"
