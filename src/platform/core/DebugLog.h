#pragma once
#include <QString>
#include <functional>

// The one debug-log sink. Every line passes through redaction first: URL queries,
// the credential segments of stream addresses and every registered secret are removed,
// because network error texts carry whole request addresses.
class DebugLog final {
public:
    using Sink = std::function<void(const QString &line)>;

    static void write(const QString &line);
    static QString redact(const QString &text);

    // Texts that must never reach the log (passwords, tokens); empty texts are ignored.
    static void addSecret(const QString &secret);
    static void clearSecrets();

    // Replaces the sink (tests capture lines); an empty sink restores the console.
    static void setSink(Sink sink);
};

inline void debugLog(const QString &line) { DebugLog::write(line); }
