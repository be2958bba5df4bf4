#pragma once
#include <QByteArray>
#include <QString>

// Media files made at test time with ffmpeg, for player tests against a real engine.
class TestMedia final {
public:
    // 40 s Matroska, 160x90 test pattern at 25 fps; audio 0 titled "English" (440 Hz), audio 1
    // with only the language "ara" (660 Hz); one subtitle track without title or language
    // showing kSubtitleLine from 0.5 s to 39 s. Empty when ffmpeg failed.
    static QString movie(const QString &dir);
    // 4 s MPEG-TS with video and audio (one HLS segment).
    static QString segment(const QString &dir);
    // The same segment in one solid colour (an ffmpeg colour name, e.g. "red"), so that a drawn
    // frame tells which stream it came from.
    static QString colourSegment(const QString &dir, const QString &colour);
    static QByteArray read(const QString &path);

    static const QString kSubtitleLine;
};
