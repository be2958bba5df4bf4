#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

// The embedded YouTube iframe player, driven by video id. The screens and overlays that show a
// YouTube video talk only to this; the web engine behind it lives in a library of its own that is
// loaded when the first player is made, so a start that never shows a video never loads it.
// Position, duration and state are the values the page last reported, so reading them never waits.
class EmbeddedYoutubePlayer : public QObject {
    Q_OBJECT
public:
    enum class State { Loading, Ready, Playing, Paused, Buffering, Ended, Failed };
    Q_ENUM(State)

    using Factory = std::function<std::unique_ptr<EmbeddedYoutubePlayer>(const QString &videoId, QWidget *parent)>;

    ~EmbeddedYoutubePlayer() override = default;

    // A player for `videoId`, starting to play by itself once ready. Null when the id is not an
    // 11-character YouTube id or the web engine cannot be loaded (`error`, when given, says why).
    static std::unique_ptr<EmbeddedYoutubePlayer> create(const QString &videoId, QWidget *parent,
                                                         QString *error = nullptr);
    // Letters, digits, '-' and '_', exactly 11 of them.
    static bool isValidVideoId(const QString &videoId);
    // Tests put a player of their own in place of the web one; an empty factory restores it.
    static void setFactory(Factory factory);

    // The view showing the video. It never takes the keyboard focus: the remote keeps talking to
    // the screen around it.
    virtual QWidget *view() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seekTo(double seconds) = 0;
    virtual double position() const = 0;
    virtual double duration() const = 0;
    virtual bool isPlaying() const = 0;
    virtual State state() const = 0;

Q_SIGNALS:
    void stateChanged(EmbeddedYoutubePlayer::State state);
    void positionChanged(double seconds);
    // The video played to its end, or it cannot be played (`reason` is for the log, not the child).
    void ended();
    void failed(const QString &reason);

protected:
    explicit EmbeddedYoutubePlayer(QObject *parent = nullptr) : QObject(parent) {}
};
