/*
 * Watches one controller through a listener. hold starts watching and pauses the player whenever
 * it reports playing; follow moves the watch to another controller while held; release stops
 * watching and plays again only if the hold did the pausing. m_pauseSent limits pause requests to
 * one per playing run, while m_paused remembers, across controller switches, that something was
 * paused.
 */
#include "presentation/screens/player/MediaHold.h"

#include "platform/core/DetachedTask.h"

MediaHold::~MediaHold() { unwatch(); }

void MediaHold::hold(AppVideoController *controller)
{
    // A second hold acts as follow and keeps m_paused, so release still resumes.
    if (m_held) {
        follow(controller);
        return;
    }
    m_held = true;
    m_paused = false;
    watch(controller);
}

void MediaHold::follow(AppVideoController *controller)
{
    if (!m_held || controller == m_ctrl) return;
    watch(controller);
}

void MediaHold::release()
{
    if (!m_held) return;
    m_held = false;
    // The pointer and the flag are copied first because unwatch and the reset below clear them.
    QPointer<AppVideoController> ctrl = m_ctrl;
    const bool resume = m_paused;
    unwatch();
    m_paused = false;
    if (resume && ctrl) DetachedTask::start(ctrl->play());
}

void MediaHold::watch(AppVideoController *controller)
{
    unwatch();
    m_ctrl = controller;
    if (!m_ctrl) return;
    m_listener = m_ctrl->addListener([this] { check(); });
    check();
}

void MediaHold::unwatch()
{
    if (m_ctrl) m_ctrl->removeListener(m_listener);
    m_ctrl = nullptr;
    m_listener = 0;
    m_pauseSent = false;
}

void MediaHold::check()
{
    if (!m_held || !m_ctrl) return;
    if (!m_ctrl->value().isPlaying) {
        // Once the player is not playing, the next start will be paused again.
        m_pauseSent = false;
        return;
    }
    // One pause per start: position notifications arrive before the engine has taken it.
    if (m_pauseSent) return;
    m_pauseSent = true;
    m_paused = true;
    DetachedTask::start(m_ctrl->pause());
}
