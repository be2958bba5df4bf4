#pragma once
#include "platform/ui/EmbeddedYoutubePlayer.h"
#include "platform/webplayer/YoutubeWebPage.h"

#include <memory>
#include <optional>

// The embedded player over the web player library's page. Until the page's player is ready,
// calls are held and sent once it is; after a failure nothing more is reported.
class WebYoutubePlayer final : public EmbeddedYoutubePlayer, private YoutubeWebPage::Listener {
    Q_OBJECT
public:
    // Loads the library when needed. The id is taken as it is (EmbeddedYoutubePlayer::create
    // checks its form first); null, with the reason in `error`, when the library is missing.
    static std::unique_ptr<WebYoutubePlayer> make(const QString &videoId, QWidget *parent, QString *error = nullptr);
    ~WebYoutubePlayer() override;

    // The iframe API script the page loads: the build setting unless a test points it elsewhere.
    static QString scriptUrl();
    static void setScriptUrl(const QString &url);
    static void restoreScriptUrl();

    QWidget *view() const override;
    void play() override;
    void pause() override;
    void seekTo(double seconds) override;
    double position() const override { return m_position; }
    double duration() const override { return m_duration; }
    bool isPlaying() const override { return m_state == State::Playing; }
    State state() const override { return m_state; }

private:
    WebYoutubePlayer();
    void pageReady() override;
    void pageReport(int playerState, double position, double duration) override;
    void pageFailed(const QString &reason) override;
    void setState(State state);
    void setPosition(double seconds);

    std::unique_ptr<YoutubeWebPage> m_page;
    State m_state = State::Loading;
    double m_position = 0;
    double m_duration = 0;
    bool m_ready = false;
    // What was asked before the player was ready.
    std::optional<bool> m_heldPlay;
    std::optional<double> m_heldSeek;
};
