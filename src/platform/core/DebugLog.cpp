#include "platform/core/DebugLog.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <cstdio>

namespace {
QMutex &mutex() { static QMutex m; return m; }
DebugLog::Sink &sink() { static DebugLog::Sink s; return s; }
QSet<QString> &secrets() { static QSet<QString> s; return s; }
} // namespace

void DebugLog::addSecret(const QString &secret)
{
    if (secret.isEmpty()) return;
    QMutexLocker lock(&mutex());
    secrets().insert(secret);
    secrets().insert(QString::fromLatin1(QUrl::toPercentEncoding(secret)));
}

void DebugLog::clearSecrets()
{
    QMutexLocker lock(&mutex());
    secrets().clear();
}

QString DebugLog::redact(const QString &text)
{
    static const QRegularExpression query(QStringLiteral(R"((\b[a-zA-Z][a-zA-Z0-9+.-]*://[^\s?#"']*)\?[^\s"']*)"));
    static const QRegularExpression streamPath(QStringLiteral(R"(/(live|movie|series|timeshift)/[^/\s"']+/[^/\s"']+/)"));
    QString out = text;
    out.replace(query, QStringLiteral("\\1?…"));
    out.replace(streamPath, QStringLiteral("/\\1/…/…/"));
    QSet<QString> known;
    {
        QMutexLocker lock(&mutex());
        known = secrets();
    }
    for (const QString &s : std::as_const(known))
        if (s.size() >= 3) out.replace(s, QStringLiteral("…"));
    return out;
}

void DebugLog::write(const QString &line)
{
    const QString clean = redact(line);
    Sink current;
    {
        QMutexLocker lock(&mutex());
        current = sink();
    }
    if (current) {
        current(clean);
        return;
    }
    std::fprintf(stderr, "%s\n", clean.toUtf8().constData());
    std::fflush(stderr);
}

void DebugLog::setSink(Sink s)
{
    QMutexLocker lock(&mutex());
    sink() = std::move(s);
}
