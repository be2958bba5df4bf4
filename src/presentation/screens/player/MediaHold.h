#pragma once
#include "logic/player/AppVideoController.h"

#include <QPointer>

// Keeps a page's player paused while an overlay covers the page, and plays it on afterwards only
// when the hold paused it: a video the child had paused stays paused. A player that starts (or
// is switched to) while the hold lasts is paused as soon as it reports playing.
class MediaHold final {
public:
    MediaHold() = default;
    MediaHold(const MediaHold &) = delete;
    MediaHold &operator=(const MediaHold &) = delete;
    ~MediaHold();

    void hold(AppVideoController *controller);
    // The page plays another player now; while held, that one is held instead.
    void follow(AppVideoController *controller);
    void release();

    bool isHeld() const { return m_held; }
    // Whether the hold has paused the player (and will play it on at release).
    bool hasPaused() const { return m_paused; }

private:
    void watch(AppVideoController *controller);
    void unwatch();
    void check();

    bool m_held = false;
    bool m_paused = false;
    bool m_pauseSent = false;
    QPointer<AppVideoController> m_ctrl;
    AppVideoController::ListenerId m_listener = 0;
};
