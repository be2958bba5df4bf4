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
    // The credential segments go by their place in the address, whatever their length (also
    // empty), so a password the log was never told of stays out as well.
    static const QRegularExpression streamPath(
        QStringLiteral(R"(/(live|movie|series|timeshift)/[^/\s"'?#]*/[^/\s"'?#]*/)"));
    // The live form has no kind segment: server, user, password, then the numeric stream id
    // (with or without an extension) as the last segment of the address.
    static const QRegularExpression livePath(QStringLiteral(
        R"((\b[a-zA-Z][a-zA-Z0-9+.-]*://[^/\s"'?#]+(?:/[^/\s"'?#]*)*?)/[^/\s"'?#]*/[^/\s"'?#]*/)"
        R"(((?:\d+|null)(?:\.[A-Za-z0-9]*)?)(?=$|[\s"'?#,;)\]]))"));
    // Query parameters outside a full address (a bare "player_api.php?...", a form body).
    static const QRegularExpression credentialParameter(
        QStringLiteral(R"((?<![A-Za-z0-9_%])(password|username)=[^&\s"'#]*)"), QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(query, QStringLiteral("\\1?…"));
    out.replace(streamPath, QStringLiteral("/\\1/…/…/"));
    out.replace(livePath, QStringLiteral("\\1/…/…/\\2"));
    out.replace(credentialParameter, QStringLiteral("\\1=…"));
    QSet<QString> known;
    {
        QMutexLocker lock(&mutex());
        known = secrets();
    }
    // Shorter secrets are left to the rules above: replacing every "ab" would garble the line.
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
