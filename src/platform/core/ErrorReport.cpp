/*
 * Reports errors to the debug log. Toolkit errors go redacted to the console, then to the log;
 * uncaught errors are turned into text by describe and logged with a stack trace.
 */
#include "platform/core/ErrorReport.h"

#include "platform/core/DebugLog.h"

#include <QStringList>
#include <cstdio>

#if defined(__GLIBC__)
#include <execinfo.h>
#endif

namespace ErrorReport {

void toolkitError(const QString &text)
{
    // The toolkit's default presentation is the console; the log line follows it.
    std::fprintf(stderr, "%s\n", DebugLog::redact(text).toUtf8().constData());
    // The unredacted text is passed on because DebugLog::write redacts every line itself.
    debugLog(QString::fromLatin1(toolkitPrefix) + text);
}

void uncaught(const QString &error)
{
    debugLog(QStringLiteral("Uncaught error: ") + error + QLatin1Char('\n') + stackTrace());
}

QString describe(std::exception_ptr error)
{
    // A null pointer and an exception not derived from std::exception both give the same text.
    if (!error) return QStringLiteral("unknown error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void uncaught(std::exception_ptr error) { uncaught(describe(error)); }

QString stackTrace()
{
#if defined(__GLIBC__)
    void *frames[48];
    const int n = backtrace(frames, 48);
    char **symbols = backtrace_symbols(frames, n);
    QStringList lines;
    // Starting at 1 leaves out the frame of stackTrace itself; a null symbol array gives an empty
    // trace.
    for (int i = 1; i < n && symbols; ++i) lines << QString::fromLocal8Bit(symbols[i]);
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
#else
    return QStringLiteral("(no stack trace)");
#endif
}

} // namespace ErrorReport
