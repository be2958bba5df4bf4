#pragma once
#include "platform/ui/EmbeddedYoutubePlayer.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

// A YouTube player the test drives: every call is recorded ("play", "pause", "seekTo:<seconds>"),
// and the position, duration and state are what the test sets. Its view is a plain widget that
// never takes the focus.
class FakeYoutubePlayer final : public EmbeddedYoutubePlayer {
    Q_OBJECT
public:
    FakeYoutubePlayer(QString videoId, QWidget *parent);
    ~FakeYoutubePlayer() override;

    // Installs a factory that makes fakes and remembers the last one made; `uninstall` restores
    // the real player.
    static void install();
    static void uninstall();
    static FakeYoutubePlayer *last();
    static int madeCount();

    QString videoId() const { return m_videoId; }
    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    // Report a new position, state, end or failure as the page would.
    void setPosition(double seconds);
    void setDuration(double seconds) { m_duration = seconds; }
    void setState(State state);
    void finish();
    void fail(const QString &reason);

    QWidget *view() const override { return m_view; }
    void play() override;
    void pause() override;
    void seekTo(double seconds) override;
    double position() const override { return m_position; }
    double duration() const override { return m_duration; }
    bool isPlaying() const override { return m_state == State::Playing; }
    State state() const override { return m_state; }

private:
    QString m_videoId;
    QPointer<QWidget> m_view;
    QStringList m_calls;
    double m_position = 0;
    double m_duration = 0;
    State m_state = State::Loading;
};
