#pragma once
#include "platform/webplayer/YoutubeWebPage.h"

#include <QPointer>

class QWebEnginePage;
class QWebEngineView;
class YoutubePageBridge;

// The YouTube iframe player in a web view: a fixed page (a resource of this library) that loads
// the iframe API script and talks to us over a web channel. The view shows the video only: it is
// disabled and transparent for the mouse, so it can neither take the keyboard focus from the
// remote nor be clicked through to YouTube's own links.
class WebYoutubePage final : public YoutubeWebPage {
public:
    WebYoutubePage(const Options &options, Listener *listener, QWidget *parent);
    ~WebYoutubePage() override;

    QWidget *view() const override;
    void play() override;
    void pause() override;
    void seekTo(double seconds) override;

private:
    void fail(const QString &reason);

    Listener *m_listener;
    QPointer<QWebEngineView> m_view;
    QPointer<QWebEnginePage> m_page;
    QPointer<YoutubePageBridge> m_bridge;
    bool m_failed = false;
};
