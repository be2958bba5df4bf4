#pragma once
#include "logic/player/AppVideoValue.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class AppVideoController;

// The player of a title's YouTube trailer, as the trailer dialog sees it: opened with a video id,
// waiting for play, driven with play and pause, released when the dialog goes. Its picture is
// drawn from video() by the UI layer's buildPlayer().
class TrailerPlayer : public QObject {
    Q_OBJECT
public:
    using Duration = AppVideoValue::Duration;
    enum class Phase {
        Idle,    // not opened
        Opening, // the address is being resolved and read
        Ready,   // the stream is open (paused until play)
        Failed,  // the trailer cannot be played
    };
    using Factory = std::function<std::unique_ptr<TrailerPlayer>()>;

    // The 11-character YouTube id form: letters, digits, "-" and "_" only. The id comes from the
    // backend, so nothing else may reach the engine.
    static bool isVideoId(const QString &id);
    // "https://youtu.be/" followed by the id; empty when the id is not one.
    static QString shortLink(const QString &id);

    // The trailer player the dialog makes (the engine one unless replaced, for tests).
    static std::unique_ptr<TrailerPlayer> create();
    // An empty factory puts the engine one back.
    static void setFactory(Factory factory);

    ~TrailerPlayer() override = default;

    // Starts resolving and opening the trailer without starting it; false, with nothing started
    // and the phase Failed, when the id is not a YouTube id. Only the first call counts.
    virtual bool open(const QString &videoId) = 0;
    virtual Phase phase() const = 0;
    // Playing state, position and duration of the trailer.
    virtual AppVideoValue value() const = 0;
    bool isPlaying() const { return value().isPlaying; }

    virtual QCoro::Task<bool> play() = 0;
    virtual QCoro::Task<bool> pause() = 0;
    virtual QCoro::Task<bool> seekTo(Duration position) = 0;

    // Where the picture comes from; null before open() and after release().
    virtual AppVideoController *video() const = 0;
    // Stops and lets go of the engine (not awaited); the player does nothing after it.
    virtual void release() = 0;

Q_SIGNALS:
    // The phase or the value changed.
    void changed();

protected:
    using QObject::QObject;
};
