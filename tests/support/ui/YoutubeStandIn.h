#pragma once
#include "support/MediaServer.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// The YouTube iframe API's local stand-in (youtube-stand-in.js beside this file) on a loopback
// server, with the web player pointed at it while this lives. Its `YT.Player` plays
// "<server>/clip/<video id>.webm"; the server has the set-up's WebM test clip (VP8/Opus,
// kClipSeconds long, 320x180) under kClipId, bytes that are no video under kBrokenClipId, and
// nothing under kMissingClipId.
class YoutubeStandIn final {
public:
    static constexpr const char *kClipId = "standInClip";
    static constexpr const char *kBrokenClipId = "brokenClip0";
    static constexpr const char *kMissingClipId = "missingClip";
    static constexpr double kClipSeconds = 4.0;

    YoutubeStandIn();
    ~YoutubeStandIn();
    YoutubeStandIn(const YoutubeStandIn &) = delete;
    YoutubeStandIn &operator=(const YoutubeStandIn &) = delete;

    // False, with the reason, when the clip or the script could not be had.
    bool isReady(QString *error = nullptr) const;
    QUrl scriptUrl() const;
    // The clip also under another video id (a made-up id of the demo data, say).
    void serveClipAs(const QString &videoId);
    // From now on the player's script address answers 404.
    void breakScript();
    // The video ids the stand-in asked the server for, decoded, in order.
    QStringList requestedVideoIds() const;
    // Every path asked for, decoded.
    QStringList requestedPaths() const { return m_server.requestedPaths(); }

    // The clip made at set-up (tools/demo-service/make-media), made now if it is missing.
    static QString clipFile(QString *error = nullptr);

private:
    MediaServer m_server;
    QByteArray m_clip;
    QString m_error;
};
