#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The options one engine instance is created with, in the order they are given to libmpv.
// Three uses: IPTV playback (hardened: no youtube-dl hook, no scripts, no local files from a
// server playlist), YouTube trailers (the youtube-dl hook on, with a quality ladder) and the
// application's short sounds.
class MpvProfile final {
public:
    using Option = QPair<QByteArray, QByteArray>;

    // Formats the trailer hook asks yt-dlp for: 1080p, else 720p, else 360p, else the best it has.
    static const QByteArray kTrailerFormat;

    // cacheDir: where the on-disk stream cache lives (the engine needs one for "cache-on-disk").
    static MpvProfile iptv(const QString &cacheDir);
    static MpvProfile trailer(const QString &cacheDir);
    // Short application sounds: audio only, with the same lock-down as playback.
    static MpvProfile sound();
    // The cache folder of this application (created when missing).
    static QString defaultCacheDir();

    // Replaces the option's value, or appends it when it is not there yet.
    void set(const QByteArray &name, const QByteArray &value);
    void remove(const QByteArray &name);
    // Empty when the option is not set.
    QByteArray value(const QByteArray &name) const;
    const QList<Option> &options() const { return m_options; }

private:
    QList<Option> m_options;
};
