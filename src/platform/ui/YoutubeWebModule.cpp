/*
 * Loads the web player library at most once per process and hands out its page factory. The first
 * factory call walks the candidate paths, keeps the first library that both loads and exports the
 * factory symbol, and caches either that factory or the joined failure reasons. Later calls return
 * the cached result without trying again, even after a failure.
 */
#include "platform/ui/YoutubeWebModule.h"

#include "platform/core/DebugLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

#ifndef ZELKA_WEB_PLAYER_FILE
#error "ZELKA_WEB_PLAYER_FILE names the web player library's file"
#endif

namespace {

struct Loaded {
    YoutubeWebPage::Factory factory = nullptr;
    QString error;
    // Set before the first attempt, so a failed load is reported again rather than retried.
    bool tried = false;
};

Loaded &loaded()
{
    static Loaded state;
    return state;
}

// The engine's own switches: either turns its sandbox off.
constexpr const char *kDisableSandboxVariable = "QTWEBENGINE_DISABLE_SANDBOX";
constexpr const char *kFlagsVariable = "QTWEBENGINE_CHROMIUM_FLAGS";

bool sandboxAlreadyOff()
{
    // The engine takes the variable being set at all, whatever its value, as "off".
    if (qEnvironmentVariableIsSet(kDisableSandboxVariable)) return true;
    // The flag must appear as its own space-separated word: "--no-sandbox --foo" counts,
    // "--no-sandboxed" does not.
    const QStringList flags = qEnvironmentVariable(kFlagsVariable).split(u' ', Qt::SkipEmptyParts);
    return flags.contains(QStringLiteral("--no-sandbox"));
}

} // namespace

bool YoutubeWebModule::prepareProcess()
{
#ifdef Q_OS_LINUX
    // Either the effective or the real user id being root counts.
    if ((::geteuid() != 0 && ::getuid() != 0) || sandboxAlreadyOff()) return false;
    qputenv(kDisableSandboxVariable, "1");
    debugLog(QStringLiteral("Web player: running as root, so the web engine's sandbox is turned off"));
    return true;
#else
    return false;
#endif
}

QStringList YoutubeWebModule::candidates()
{
    const QString file = QStringLiteral(ZELKA_WEB_PLAYER_FILE);
    QStringList paths{QDir(QCoreApplication::applicationDirPath()).filePath(file)};
#ifdef ZELKA_WEB_PLAYER_BUILD_DIR
    // Tests and tools run from other folders of the build tree.
    const QString built = QDir(QStringLiteral(ZELKA_WEB_PLAYER_BUILD_DIR)).filePath(file);
    // When both directories are the same, the path is listed once.
    if (!paths.contains(built)) paths << built;
#endif
    return paths;
}

YoutubeWebPage::Factory YoutubeWebModule::factory(QString *error)
{
    Loaded &state = loaded();
    if (!state.tried) {
        state.tried = true;
        QStringList reasons;
        for (const QString &path : candidates()) {
            // A missing file adds no reason; if no candidate exists at all, the error lists the
            // paths that were tried instead.
            if (!QFileInfo::exists(path)) continue;
            // Never unloaded: the web engine cannot be started a second time in one process.
            QLibrary library(path);
            if (!library.load()) {
                reasons << library.errorString();
                continue;
            }
            state.factory = reinterpret_cast<YoutubeWebPage::Factory>(library.resolve(YoutubeWebPage::kFactorySymbol));
            if (state.factory) break;
            reasons << QStringLiteral("%1 has no %2").arg(path, QString::fromLatin1(YoutubeWebPage::kFactorySymbol));
        }
        if (!state.factory)
            state.error = reasons.isEmpty()
                              ? QStringLiteral("the web player library was not found (%1)").arg(candidates().join(u", "))
                              : reasons.join(u"; ");
    }
    if (!state.factory && error) *error = state.error;
    return state.factory;
}

bool YoutubeWebModule::isLoaded() { return loaded().factory != nullptr; }
