#include "presentation/widgets/AnimationClock.h"

AnimationClock *AnimationClock::instance()
{
    // Never destroyed: views that outlive the application object may still release their loops.
    static AnimationClock *clock = new AnimationClock();
    return clock;
}

AnimationClock::AnimationClock()
{
    m_elapsed.start();
    m_timer.setInterval(kFrameIntervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AnimationClock::frame);
}

qint64 AnimationClock::nowMs() const
{
    return m_stoppedAt ? *m_stoppedAt : m_elapsed.elapsed() + m_offsetMs;
}

void AnimationClock::setTime(qint64 ms)
{
    m_stoppedAt = ms;
    updateTimer();
    Q_EMIT frame();
}

void AnimationClock::resumeRealTime()
{
    if (!m_stoppedAt) return;
    // Time runs on from where it stood, so running views never see it go backwards.
    m_offsetMs = *m_stoppedAt - m_elapsed.elapsed();
    m_stoppedAt.reset();
    updateTimer();
}

void AnimationClock::addTicker()
{
    ++m_tickers;
    updateTimer();
}

void AnimationClock::removeTicker()
{
    if (m_tickers > 0) --m_tickers;
    updateTimer();
}

void AnimationClock::updateTimer()
{
    const bool run = m_tickers > 0 && !m_stoppedAt;
    if (run && !m_timer.isActive())
        m_timer.start();
    else if (!run && m_timer.isActive())
        m_timer.stop();
}
