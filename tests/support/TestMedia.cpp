/*
 * Makes short media files for player tests by running the ffmpeg command line. Each maker writes
 * into the given folder under a fixed name, overwriting an older file because of -y, and returns
 * that path. It returns an empty string when ffmpeg could not start, ran past 60 s or exited with
 * an error. The movie has two audio streams and a subtitle stream; the segments are plain video
 * with a tone in MPEG-TS.
 */
#include "support/TestMedia.h"

#include <QFile>
#include <QProcess>

const QString TestMedia::kSubtitleLine = QStringLiteral("Hello subtitle");

namespace {

bool runFfmpeg(const QStringList &args)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + args);
    // Also false when ffmpeg cannot be started at all, since waitForFinished then returns false at
    // once instead of waiting.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// 4 s of MPEG-TS with this video source and a tone.
QString tsSegment(const QString &out, const QString &video)
{
    const bool ok = runFfmpeg({
        "-f", "lavfi", "-i", video,
        "-f", "lavfi", "-i", "sine=frequency=440:duration=4",
        "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-b:a", "32k",
        "-f", "mpegts", out,
    });
    return ok ? out : QString();
}

} // namespace

QString TestMedia::movie(const QString &dir)
{
    const QString srt = dir + QStringLiteral("/movie.srt");
    QFile subtitles(srt);
    // The subtitle file is written first because ffmpeg reads it as its fourth input, index 3,
    // which the map 3:s picks up.
    if (!subtitles.open(QIODevice::WriteOnly)) return {};
    subtitles.write("1\n00:00:00,500 --> 00:00:39,000\n" + kSubtitleLine.toUtf8() + "\n");
    subtitles.close();
    const QString out = dir + QStringLiteral("/movie.mkv");
    // -g 25 at a rate of 25 fps gives one keyframe a second; the two metadata options set one
    // audio stream's title and the other's language.
    const bool ok = runFfmpeg({
        "-f", "lavfi", "-i", "testsrc=size=160x90:rate=25:duration=40",
        "-f", "lavfi", "-i", "sine=frequency=440:duration=40",
        "-f", "lavfi", "-i", "sine=frequency=660:duration=40",
        "-i", srt,
        "-map", "0:v", "-map", "1:a", "-map", "2:a", "-map", "3:s",
        "-c:v", "libx264", "-preset", "ultrafast", "-g", "25",
        "-c:a", "aac", "-b:a", "32k", "-c:s", "srt",
        "-metadata:s:a:0", "title=English",
        "-metadata:s:a:1", "language=ara",
        out,
    });
    return ok ? out : QString();
}

QString TestMedia::segment(const QString &dir)
{
    return tsSegment(dir + QStringLiteral("/segment.ts"), QStringLiteral("testsrc=size=160x90:rate=25:duration=4"));
}

QString TestMedia::colourSegment(const QString &dir, const QString &colour)
{
    // The colour goes into the file name too, so segments of several colours can sit in one
    // folder: "red" gives segment-red.ts.
    return tsSegment(dir + QStringLiteral("/segment-%1.ts").arg(colour),
                     QStringLiteral("color=c=%1:size=160x90:rate=25:duration=4").arg(colour));
}

QByteArray TestMedia::read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
