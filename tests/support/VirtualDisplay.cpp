/*
 * Gates and drives the virtual X display. unavailable() is the gate: the key helpers run xdotool
 * only when it returns empty, so a run without the marker variable, a DISPLAY or the tools sends
 * no key anywhere. onDisplay points a child process at the same display.
 */
#include "support/VirtualDisplay.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

bool xdotool(const QStringList &arguments)
{
    // Checked on every call, so keys are refused rather than sent to whatever display DISPLAY
    // happens to name.
    if (!VirtualDisplay::unavailable().isEmpty()) return false;
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    const bool ok = tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    // xdotool's error output goes to the test log, since the caller only gets false.
    if (!ok) qWarning("xdotool %s: %s", qPrintable(arguments.join(u' ')), tool.readAllStandardError().constData());
    return ok;
}

} // namespace

namespace VirtualDisplay {

QString unavailable()
{
    // Both the marker variable and a non-empty DISPLAY are needed; either one missing gives this
    // reason before the tools are looked up.
    if (!qEnvironmentVariableIsSet("ZELKA_VIRTUAL_DISPLAY") || name().isEmpty())
        return QStringLiteral("needs an X display of its own (tests/support/run-on-virtual-display)");
    QStringList missing;
    for (const QString &program : {QStringLiteral("xdotool"), QStringLiteral("xwd"), QStringLiteral("xwininfo")})
        if (QStandardPaths::findExecutable(program).isEmpty()) missing << program;
    if (!missing.isEmpty())
        return missing.join(QStringLiteral(", ")) + QStringLiteral(" missing: scripts/install-deps installs them");
    return {};
}

QString name() { return qEnvironmentVariable("DISPLAY"); }

QProcessEnvironment onDisplay(QProcessEnvironment base)
{
    base.insert(QStringLiteral("DISPLAY"), name());
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    base.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    return base;
}

bool keys(const QStringList &names, int delayMs)
{
    // All names go in one xdotool call: {"Down", "Return"} with 50 becomes key --delay 50 Down
    // Return.
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)} + names);
}

bool type(const QString &text, int delayMs)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text});
}

} // namespace VirtualDisplay
