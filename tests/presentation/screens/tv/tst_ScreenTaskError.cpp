// An error that escapes a task a screen starts and nobody awaits is written to the log as
// uncaught, not kept silently by the finished task.
#include "platform/core/DebugLog.h"
#include "presentation/screens/tv/TelegramPostsScreen.h"
#include "repository/locale/LocaleApi.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"

#include <QTest>

#include <memory>
#include <stdexcept>

class tst_ScreenTaskError final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anErrorEscapingTheScreensLoadIsLoggedAsUncaught();
};

void tst_ScreenTaskError::anErrorEscapingTheScreensLoadIsLoggedAsUncaught()
{
    LoopbackBackend backend;
    LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
    backend.server.script("GET", "/api/telegram/posts", ScriptReply::text("down", 503));
    LogCapture log;
    // The failed request's own log line throws inside the screen's load, after its first wait:
    // the error leaves the load coroutine with nothing awaiting it.
    DebugLog::setSink([&log](const QString &line) {
        log.lines.append(line);
        if (line.startsWith(QStringLiteral("Error getPosts"))) throw std::runtime_error("log line refused");
    });

    auto screen = std::make_unique<TelegramPostsScreen>();

    QTRY_VERIFY_WITH_TIMEOUT(!log.lines.filter(QStringLiteral("Uncaught error: ")).isEmpty(), 20000);
    const QString uncaught = log.lines.filter(QStringLiteral("Uncaught error: ")).first();
    QVERIFY2(uncaught.startsWith(QStringLiteral("Uncaught error: log line refused")), qPrintable(uncaught));
}

QTEST_MAIN(tst_ScreenTaskError)
#include "tst_ScreenTaskError.moc"
