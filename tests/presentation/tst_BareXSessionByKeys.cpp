// The real executable as a TV box runs it: on an X display with no window manager, where nothing
// but the app itself can make its window the active one, with every key sent through the X
// server (XTest, by xdotool) as a remote's receiver would. It walks the pairing screen's exit
// question and the pairing, a search to a result, the hub's exit question, then, started again
// from the child area's entry, child selection's log-out question, a child's PIN, a prayer lock
// that ends by itself, and the kid home after it: a storybook, back, and a game started from the
// games list. Each step waits on what the demo service is asked or on what the screen shows.
//
// It needs its own display and the app's built-in service address (127.0.0.1:8765): it runs
// under tests/support/run-on-bare-display, which gives it both; elsewhere it skips.
#include "support/DemoService.h"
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
#include <QTimeZone>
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
    void parentThenChildByKeys();

private:
    // Keys as X key names ("Return", "XF86Back"), one after the other at a remote's pace.
    void keys(const QStringList &names);
    void typeText(const QString &text);
    // Starts the executable on this display, with the test's home, on the built-in service address.
    bool startApp(const QStringList &arguments);
    // Waits until the screen has drawn what the last keys or replies asked for: it changed from
    // `before` (when given) and then stays the same between two grabs.
    bool settled(const QImage &before = {}, int timeoutMs = 30000);
    // Waits for a request of the demo's log; on failure the log says what came instead.
    bool asked(const QRegularExpression &request, int timeoutMs = 30000);
    // On the built-in address, on the shipped data or `data`; paired devices kept in the test's folder.
    bool startDemo(const QString &data = {});
    // The sample data with يوسف's prayer lock running from the current minute for two minutes:
    // it ends 60 to 120 seconds from now, so that it holds when he is entered; and no adhkar.
    bool writeLockData(QDateTime *lockEnd);
    void shot(const QString &step);
    QString appLog();

    QTemporaryDir m_home;
    QTemporaryDir m_data;
    QTemporaryDir m_state;
    std::unique_ptr<DemoService> m_demo;
    QProcess m_app;
    QByteArray m_appLog;
};

void tst_BareXSessionByKeys::initTestCase()
{
    if (!qEnvironmentVariableIsSet("ZELKA_BARE_DISPLAY"))
        QSKIP("needs an X display of its own with no window manager (tests/support/run-on-bare-display)");
    QVERIFY2(!qEnvironmentVariable("DISPLAY").isEmpty(), "no DISPLAY");
    for (const char *tool : {"xdotool", "xwd"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps)").arg(QLatin1String(tool))));
    QVERIFY2(QFile::exists(DemoService::binary()), qPrintable(DemoService::binary()));
    QVERIFY2(QFile::exists(QStringLiteral(ZELKA_APP_BINARY)), ZELKA_APP_BINARY);
    // No window manager may be running on this display: that is the whole point.
    QProcess wm;
    wm.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    if (wm.waitForStarted(5000) && wm.waitForFinished(10000))
        QVERIFY2(!wm.readAllStandardOutput().contains("window id"), "a window manager runs on this display");
}

void tst_BareXSessionByKeys::cleanup()
{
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

void tst_BareXSessionByKeys::keys(const QStringList &names)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("120")} + names);
    QVERIFY2(xdotool.waitForFinished(30000) && xdotool.exitCode() == 0, xdotool.readAllStandardError().constData());
}

void tst_BareXSessionByKeys::typeText(const QString &text)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("120"), text});
    QVERIFY2(xdotool.waitForFinished(30000) && xdotool.exitCode() == 0, xdotool.readAllStandardError().constData());
}

bool tst_BareXSessionByKeys::startApp(const QStringList &arguments)
{
    QProcessEnvironment env = appEnvironment(m_home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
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
        if (!changed && changedShare(before, now) > 0.002) changed = true;
        // A caret or a spinner may still move: a few hundred pixels are no change of the page.
        if (changed && changedShare(last, now) < 0.002) return true;
        last = now;
    }
    qWarning("the screen did not settle");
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
    m_demo->setStateDir(m_state.path());
    QString error;
    if (!m_demo->start(&error, data)) {
        qWarning("demo service on 127.0.0.1:8765: %s", qPrintable(error));
        return false;
    }
    return true;
}

bool tst_BareXSessionByKeys::writeLockData(QDateTime *lockEnd)
{
    const QDir source(DemoService::dataDir());
    for (const QString &name : source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name == QLatin1String("family.json") || QFileInfo::exists(m_data.filePath(name))) continue;
        if (!QFile::link(source.filePath(name), m_data.filePath(name))) return false;
    }
    QFile family(source.filePath(QStringLiteral("family.json")));
    if (!family.open(QIODevice::ReadOnly)) return false;
    QJsonObject root = QJsonDocument::fromJson(family.readAll()).object();
    QJsonArray members = root.value(QStringLiteral("family_members")).toArray();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QTime minute(now.time().hour(), now.time().minute());
    *lockEnd = QDateTime(now.date(), minute, QTimeZone::UTC).addSecs(120);
    bool found = false;
    for (qsizetype i = 0; i < members.size(); ++i) {
        QJsonObject member = members[i].toObject();
        if (member.value(QStringLiteral("id")).toInt() != 12) continue;
        QJsonObject reminder = member.value(QStringLiteral("prayer_reminder")).toObject();
        QJsonObject times = reminder.value(QStringLiteral("times")).toObject();
        for (const QString &prayer : times.keys()) times.insert(prayer, minute.toString(QStringLiteral("HH:mm")));
        reminder.insert(QStringLiteral("times"), times);
        reminder.insert(QStringLiteral("lock_minutes"), 2);
        member.insert(QStringLiteral("prayer_reminder"), reminder);
        // No adhkar video after the lock: it would cover the home the walk goes on with.
        member.insert(QStringLiteral("adhkar_reminders"), QJsonValue::Null);
        members[i] = member;
        found = !times.isEmpty();
    }
    root.insert(QStringLiteral("family_members"), members);
    const QByteArray text = QJsonDocument(root).toJson();
    QFile::remove(m_data.filePath(QStringLiteral("family.json")));
    QFile variant(m_data.filePath(QStringLiteral("family.json")));
    return found && variant.open(QIODevice::WriteOnly) && variant.write(text) == text.size();
}

void tst_BareXSessionByKeys::shot(const QString &step)
{
    const QImage image = grabScreen();
    QDir().mkpath(Screenshot::folder());
    if (!image.isNull()) image.save(Screenshot::folder() + QStringLiteral("/bare-x-session-%1.png").arg(step));
}

void tst_BareXSessionByKeys::parentThenChildByKeys()
{
    QVERIFY(startDemo());

    // Pairing: the exit question, "no" (its default), then the code typed goes to the field.
    QVERIFY(startApp({}));
    QVERIFY(asked(line(QStringLiteral("GET /api/auth-background 200"))));
    QVERIFY(settled());
    shot(QStringLiteral("pairing"));
    QImage before = grabScreen();
    keys({QStringLiteral("XF86Back")});
    QVERIFY(settled(before));
    shot(QStringLiteral("pairing-exit-question"));
    keys({QStringLiteral("Return")});
    typeText(QStringLiteral("ZELKA1"));
    QVERIFY(asked(line(QStringLiteral("POST /api/devices/pair 201"))));
    QCOMPARE(m_app.state(), QProcess::Running);

    // The hub; the search, its fifth header button: the query typed, OK, forward to the search
    // button, OK; the first result opens its movie.
    QVERIFY(asked(line(QStringLiteral("GET /api/telegram/posts.* 200"))));
    QVERIFY(settled());
    shot(QStringLiteral("hub"));
    before = grabScreen();
    // Forward is left under the default right-to-left Arabic.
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
    shot(QStringLiteral("search-result-opened"));

    // Back to the hub, and its exit question answered "yes" (at the start side, the right): the
    // app ends, its store saved.
    keys({QStringLiteral("XF86Back"), QStringLiteral("XF86Back")});
    QVERIFY(settled());
    before = grabScreen();
    keys({QStringLiteral("XF86Back")});
    QVERIFY(settled(before));
    shot(QStringLiteral("hub-exit-question"));
    keys({QStringLiteral("Right"), QStringLiteral("Return")});
    QVERIFY2(m_app.waitForFinished(30000), "the exit question's yes did not end the app");
    QCOMPARE(m_app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_app.exitCode(), 0);

    // The child area's entry, with the lock due: child selection, its log-out question, "no",
    // then يوسف by keys.
    m_demo.reset();
    QDateTime lockEnd;
    QVERIFY(writeLockData(&lockEnd));
    QVERIFY(startDemo(m_data.path()));
    QVERIFY(startApp({QStringLiteral("/child-selection")}));
    QVERIFY(asked(line(QStringLiteral("GET /api/family-members 200"))));
    QVERIFY(settled());
    shot(QStringLiteral("child-selection"));
    before = grabScreen();
    keys({QStringLiteral("Down"), QStringLiteral("Return")});
    QVERIFY(settled(before));
    shot(QStringLiteral("log-out-question"));
    before = grabScreen();
    keys({QStringLiteral("Return")});
    QVERIFY(settled(before));
    before = grabScreen();
    keys({QStringLiteral("Up"), QStringLiteral("Return")});
    QVERIFY(settled(before));
    // His PIN, 1 2 3 4 along the keypad's top row (forward is left).
    keys({QStringLiteral("Return"), QStringLiteral("Left"), QStringLiteral("Return"), QStringLiteral("Left"),
          QStringLiteral("Return"), QStringLiteral("Left"), QStringLiteral("Return")});
    QVERIFY(asked(line(QStringLiteral("POST /api/family-members/12/enter 200"))));

    // The prayer lock covers the kid home at the gate's next check and closes by itself.
    QVERIFY2(QDateTime::currentDateTimeUtc().secsTo(lockEnd) > 25, "too late for the lock: the machine is too slow");
    QTRY_VERIFY_WITH_TIMEOUT(lockBackgroundShare(grabScreen()) > 0.8, 40000);
    shot(QStringLiteral("prayer-lock"));
    const qint64 left = QDateTime::currentDateTimeUtc().msecsTo(lockEnd);
    QTRY_VERIFY_WITH_TIMEOUT(lockBackgroundShare(grabScreen()) < 0.5, int(std::max<qint64>(left, 0)) + 30000);
    QVERIFY(settled());
    shot(QStringLiteral("kid-home-after-lock"));

    // The kid home has the keys: the storybooks, the second circle, and the first book opens.
    m_demo->clearRequests();
    keys({QStringLiteral("Left"), QStringLiteral("Return")});
    QVERIFY(settled());
    keys({QStringLiteral("Return")});
    QVERIFY(asked(line(QStringLiteral("GET /assets/.*\\.pdf 200"))));
    QVERIFY(settled());
    shot(QStringLiteral("storybook"));

    // Back to the home, then the games, the third circle: the first game, its play button.
    before = grabScreen();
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

QTEST_GUILESS_MAIN(tst_BareXSessionByKeys)
#include "tst_BareXSessionByKeys.moc"
