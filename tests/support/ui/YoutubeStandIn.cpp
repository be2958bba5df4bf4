#include "support/ui/YoutubeStandIn.h"

#include "platform/ui/WebYoutubePlayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#ifndef ZELKA_DEMO_MEDIA_DIR
#error "ZELKA_DEMO_MEDIA_DIR names the folder of the set-up's clips"
#endif

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file, and callers treat
    // both as missing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString YoutubeStandIn::clipFile(QString *error)
{
    const QString path = QStringLiteral(ZELKA_DEMO_MEDIA_DIR "/youtube-stand-in.webm");
    // A size of zero covers both a missing and an empty file; the tool then runs without arguments
    // and gets up to 300000 ms to finish.
    if (!QFileInfo(path).size()) {
        QProcess make;
        make.start(QStringLiteral(ZELKA_MAKE_MEDIA), {});
        // A timeout or a non-zero exit code fails, with the tool's standard error as the reason.
        if (!make.waitForFinished(300000) || make.exitCode() != 0) {
            if (error)
                *error = QStringLiteral("make-media failed: %1").arg(QString::fromLocal8Bit(make.readAllStandardError()));
            return {};
        }
    }
    // Checked again, since the tool can succeed without writing the clip.
    if (!QFileInfo(path).size()) {
        if (error) *error = QStringLiteral("make-media made no %1").arg(path);
        return {};
    }
    return path;
}

YoutubeStandIn::YoutubeStandIn()
{
    const QByteArray script = readFile(QStringLiteral(ZELKA_YOUTUBE_STAND_IN_SCRIPT));
    const QString clip = clipFile(&m_error);
    // The bytes are kept in m_clip so serveClipAs can serve them under more ids later.
    m_clip = clip.isEmpty() ? QByteArray() : readFile(clip);
    const QByteArray &clipBytes = m_clip;
    // A missing script overrides any clip error; an empty clip is reported only when clipFile gave
    // no reason of its own.
    if (script.isEmpty()) m_error = QStringLiteral("the stand-in script is missing");
    else if (m_error.isEmpty() && clipBytes.isEmpty()) m_error = QStringLiteral("the clip is empty");
    // The routes are served even when something is missing, so a test must check isReady before
    // relying on them.
    m_server.serve(QStringLiteral("/iframe_api"), script, "text/javascript");
    m_server.serve(QStringLiteral("/clip/%1.webm").arg(QLatin1String(kClipId)), clipBytes, "video/webm");
    // 4096 copies of one byte, which the header describes as bytes that are no video.
    m_server.serve(QStringLiteral("/clip/%1.webm").arg(QLatin1String(kBrokenClipId)),
                   QByteArray(4096, '\x5a'), "video/webm");
    WebYoutubePlayer::setScriptUrl(scriptUrl().toString());
}

YoutubeStandIn::~YoutubeStandIn() { WebYoutubePlayer::restoreScriptUrl(); }

bool YoutubeStandIn::isReady(QString *error) const
{
    if (error) *error = m_error;
    return m_error.isEmpty();
}

QUrl YoutubeStandIn::scriptUrl() const
{
    QUrl url = m_server.baseUrl();
    url.setPath(QStringLiteral("/iframe_api"));
    return url;
}

void YoutubeStandIn::serveClipAs(const QString &videoId)
{
    // The id goes into the path as given, and a later call for the same id serves the same bytes
    // again.
    m_server.serve(QStringLiteral("/clip/%1.webm").arg(videoId), m_clip, "video/webm");
}

void YoutubeStandIn::breakScript()
{
    // A path the constructor never serves, so the player's script can no longer load.
    QUrl url = m_server.baseUrl();
    url.setPath(QStringLiteral("/no_iframe_api"));
    WebYoutubePlayer::setScriptUrl(url.toString());
}

QStringList YoutubeStandIn::requestedVideoIds() const
{
    QStringList ids;
    const QString prefix = QStringLiteral("/clip/");
    const QString suffix = QStringLiteral(".webm");
    for (const QString &path : m_server.requestedPaths()) {
        // For "/clip/standInClip.webm" mid takes 22 - 6 - 5 = 11 characters from index 6, giving
        // "standInClip"; other paths such as "/iframe_api" are skipped.
        if (path.startsWith(prefix) && path.endsWith(suffix))
            ids << path.mid(prefix.size(), path.size() - prefix.size() - suffix.size());
    }
    return ids;
}
