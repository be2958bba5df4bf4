#include "logic/player/MpvProfile.h"

#include <QDir>
#include <QStandardPaths>

const QByteArray MpvProfile::kTrailerFormat =
    "bestvideo[height<=?1080]+bestaudio/best[height<=?1080]/bestvideo[height<=?720]+bestaudio/"
    "best[height<=?720]/bestvideo[height<=?360]+bestaudio/best[height<=?360]/best";

namespace {

// Network protocols the demuxer may open from inside a stream (HLS segments, keys). "file" and
// "data" are left out: with "allowed_extensions=ALL" a playlist from the server could otherwise
// make the player read local files.
const QByteArray kDemuxerOptions = "seg_max_retry=5,strict=experimental,allowed_extensions=ALL,"
                                   "protocol_whitelist=[udp,rtp,tcp,tls,http,https,crypto]";

// No user configuration, scripts or terminal output: the engine's messages carry the stream
// address, and with it the IPTV password.
QList<MpvProfile::Option> lockedDownOptions()
{
    return {
        {"config", "no"},
        {"load-scripts", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"terminal", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"tls-verify", "yes"},
    };
}

// The sound systems mpv drives itself, in its own order, without its SDL output, which on Linux
// reaches the same systems a second time: where none answers (no sound device) SDL waits out a
// 100 ms sleep of its own as it gives up, and the first picture waits for that. With no answer the
// engine falls back to no sound ("audio-fallback-to-null"); an engine without one of these outputs
// refuses the option and keeps its default order. Elsewhere mpv's own order stands.
#ifdef Q_OS_LINUX
const QByteArray kAudioOutputs = "pipewire,pulse,alsa,jack";
#endif

QList<MpvProfile::Option> commonOptions(const QString &cacheDir)
{
    return QList<MpvProfile::Option>{
        // Video stays off until a picture surface attaches (it then sets "auto", "libmpv", "auto").
        {"vid", "no"},
        {"vo", "null"},
        {"idle", "yes"},
        {"pause", "yes"},
        {"keep-open", "yes"},
        {"audio-display", "no"},
#ifdef Q_OS_LINUX
        {"ao", kAudioOutputs},
#endif
        // A machine without a sound device still shows the picture (otherwise an open may stall).
        {"audio-fallback-to-null", "yes"},
        {"network-timeout", "5"},
        {"scale", "bilinear"},
        {"dscale", "bilinear"},
        {"dither", "no"},
        // The same for mpv's software renderer (headless hosts, no usable OpenGL), which has its
        // own scalers: by default they filter with a costly kernel on the UI thread.
        {"zimg-scaler", "bilinear"},
        {"zimg-dither", "no"},
        {"sws-scaler", "fast-bilinear"},
        {"cache", "yes"},
        {"cache-on-disk", "yes"},
        {"cache-dir", QFile::encodeName(cacheDir)},
        {"hr-seek", "yes"},
        {"hr-seek-framedrop", "no"},
        {"correct-downscaling", "no"},
        {"linear-downscaling", "no"},
        {"sigmoid-upscaling", "no"},
        {"hdr-compute-peak", "no"},
        // Unknown before mpv 0.36; the engine skips options it refuses.
        {"subs-fallback", "yes"},
        {"subs-with-matching-audio", "yes"},
        {"osc", "no"},
        {"osd-level", "0"},
        // The surfaces render on the UI thread without waiting for a frame's display time, so
        // mpv must not hand frames over ahead of it (by default 50 ms early).
        {"video-timing-offset", "0"},
        {"demuxer-max-bytes", "33554432"},
        {"demuxer-max-back-bytes", "33554432"},
        {"demuxer-lavf-o", kDemuxerOptions},
        // The application's view draws the subtitles from "sub-text".
        {"sub-ass", "no"},
        {"sub-visibility", "no"},
        {"secondary-sub-visibility", "no"},
    } + lockedDownOptions();
}

} // namespace

MpvProfile MpvProfile::iptv(const QString &cacheDir)
{
    MpvProfile profile;
    profile.m_options = commonOptions(cacheDir);
    // The youtube-dl hook would hand the address, password included, to a subprocess.
    profile.set("ytdl", "no");
    return profile;
}

MpvProfile MpvProfile::trailer(const QString &cacheDir)
{
    MpvProfile profile;
    profile.m_options = commonOptions(cacheDir);
    profile.set("ytdl", "yes");
    profile.set("ytdl-format", kTrailerFormat);
    return profile;
}

MpvProfile MpvProfile::sound()
{
    MpvProfile profile;
    profile.m_options = QList<Option>{
        {"vid", "no"},
        {"video", "no"},
        {"vo", "null"},
        {"force-window", "no"},
        {"audio-display", "no"},
        {"idle", "yes"},
        {"keep-open", "no"},
        {"osc", "no"},
        {"ytdl", "no"},
        {"resume-playback", "no"},
        {"save-position-on-quit", "no"},
    } + lockedDownOptions();
    return profile;
}

QString MpvProfile::defaultCacheDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/player");
    QDir().mkpath(dir);
    return dir;
}

void MpvProfile::set(const QByteArray &name, const QByteArray &value)
{
    for (Option &option : m_options) {
        if (option.first == name) {
            option.second = value;
            return;
        }
    }
    m_options.append({name, value});
}

void MpvProfile::remove(const QByteArray &name)
{
    m_options.removeIf([&name](const Option &option) { return option.first == name; });
}

QByteArray MpvProfile::value(const QByteArray &name) const
{
    for (const Option &option : m_options)
        if (option.first == name) return option.second;
    return {};
}
