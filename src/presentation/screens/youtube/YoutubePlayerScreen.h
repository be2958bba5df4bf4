#pragma once
#include "presentation/kit/FocusPage.h"
#include "presentation/screens/youtube/YoutubePlayerFocus.h"

#include <QPointer>
#include <QString>

class EmbeddedYoutubePlayer;
class IptvAppBar;
class QKeyEvent;
class YoutubePlayerView;

// Plays one YouTube video, 16:9 under the catalogue header, in the embedded iframe player with
// our own controls and progress bar. OK plays and pauses, Left and Right seek 10 s by the
// physical key, Up reaches the back button. Leaving pauses the video, waits 250 ms and then
// removes this page; every pop request is refused and leads to that sequence.
class YoutubePlayerScreen final : public FocusPage {
    Q_OBJECT
public:
    static constexpr int kExitDelayMs = 250;
    static constexpr char32_t kYoutubeIcon = 0xf167; // Font Awesome brands

    YoutubePlayerScreen(QString videoId, QString title, QWidget *parent = nullptr);
    ~YoutubePlayerScreen() override;

    bool onPopRequested() override;
    void setMediaHeld(bool held) override;

    QString videoId() const { return m_videoId; }
    QString title() const { return m_title; }
    // Null when no player could be made for the id.
    EmbeddedYoutubePlayer *player() const;
    const YoutubePlayerFocus &focusModel() const { return m_focus; }
    bool isExiting() const { return m_exiting; }
    IptvAppBar *appBar() const { return m_appBar; }
    // The player at 16:9 under its controls, filling the space under the header.
    YoutubePlayerView *playerView() const { return m_view; }

    // The exit sequence; runs once.
    void exit();

protected:
    bool onFocusKey(NavKey key) override;

private:
    void applyFocus(const YoutubePlayerFocus &next);

    QString m_videoId;
    QString m_title;
    YoutubePlayerFocus m_focus;
    bool m_exiting = false;
    // Set while an overlay holds the media: the video was playing and is to go on afterwards.
    bool m_resumeAfterHold = false;
    bool m_held = false;

    QMetaObject::Connection m_focusWatch;
    IptvAppBar *m_appBar = nullptr;
    YoutubePlayerView *m_view = nullptr;
};
