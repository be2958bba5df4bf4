#pragma once
#include "platform/core/DebugLog.h"

#include <QStringList>

// Collects the debug-log lines written while it lives (after redaction), then gives the sink back.
class LogCapture final {
public:
    LogCapture() { DebugLog::setSink([this](const QString &line) { lines.append(line); }); }
    ~LogCapture() { DebugLog::setSink({}); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;
    QStringList lines;
};
