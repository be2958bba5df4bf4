// The application's own executable on a 1920 × 1080 virtual display with no window manager, as
// on a TV box: its window covers the whole screen, not a 1280 × 720 corner of it.
#include "support/VirtualDisplay.h"
#include "support/ui/EndToEndSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What a program printed, or nothing when it did not run to its end.
QString run(const QString &program, const QStringList &arguments, const QString &display)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, display);
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

class tst_WindowFillsTheScreen final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void coversTheScreenWithoutAWindowManager();
};

void tst_WindowFillsTheScreen::coversTheScreenWithoutAWindowManager()
{
    // The display is 1920 × 1080 (tests/CMakeLists.txt gives it).
    if (!qEnvironmentVariableIsSet("ZELKA_VIRTUAL_DISPLAY")) QSKIP(qPrintable(VirtualDisplay::unavailable()));
    QVERIFY2(VirtualDisplay::unavailable().isEmpty(), qPrintable(VirtualDisplay::unavailable()));

    QTemporaryDir home;
    QProcess app;
    app.setProcessEnvironment(VirtualDisplay::onDisplay(appEnvironment(home.path())));
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(ZELKA_APP_BINARY), {});
    QVERIFY(app.waitForStarted(20000));

    // The application's top-level window as the X server has it, once it is mapped.
    const QRegularExpression size(uR"(Width:\s+(\d+)\s+Height:\s+(\d+))"_s);
    const QRegularExpression corner(uR"(Absolute upper-left X:\s+(-?\d+)\s+Absolute upper-left Y:\s+(-?\d+))"_s);
    QString geometry;
    const auto covers = [&] {
        const QString ids = run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--pid"_s,
                                               QString::number(app.processId()), u"--name"_s, u"ZELKA"_s},
                                VirtualDisplay::name());
        for (const QString &id : ids.split(u'\n', Qt::SkipEmptyParts)) {
            geometry = run(u"xwininfo"_s, {u"-id"_s, id}, VirtualDisplay::name());
            const auto s = size.match(geometry);
            const auto c = corner.match(geometry);
            if (s.hasMatch() && c.hasMatch() && s.captured(1) == u"1920"_s && s.captured(2) == u"1080"_s
                && c.captured(1) == u"0"_s && c.captured(2) == u"0"_s)
                return true;
        }
        return false;
    };
    const bool covered = QTest::qWaitFor([&] { return covers() || app.state() != QProcess::Running; }, 60000) && covers();
    const QString log = QString::fromUtf8(app.readAll()).right(2000);
    app.kill();
    app.waitForFinished(20000);
    QVERIFY2(covered, qPrintable(u"the window as the X server has it:\n"_s + geometry + u"\nthe app said:\n"_s + log));
}

QTEST_GUILESS_MAIN(tst_WindowFillsTheScreen)
#include "tst_WindowFillsTheScreen.moc"
