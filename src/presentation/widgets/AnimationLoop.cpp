/*
 * Turns the shared animation clock into a repeating phase from 0 to 1. Each loop records the
 * clock's time when it is made, and value() folds the time since then into the current cycle
 * through valueAt. Frames come from the clock's frame signal and are relayed only while
 * setTicking(true) holds a ticker on the clock; the destructor releases it. easeInOut maps a phase
 * onto the ease-in-out curve.
 */
#include "presentation/widgets/AnimationLoop.h"

#include "presentation/widgets/AnimationClock.h"

#include <algorithm>
#include <cmath>

AnimationLoop::AnimationLoop(qint64 durationMs, QObject *parent)
    : QObject(parent), m_durationMs(std::max<qint64>(1, durationMs)), m_startMs(AnimationClock::instance()->nowMs())
{
}

AnimationLoop::~AnimationLoop()
{
    // Releases the ticker if it is still held; otherwise the clock's count stays raised and its
    // timer keeps firing.
    setTicking(false);
}

qint64 AnimationLoop::elapsedMs() const
{
    return AnimationClock::instance()->nowMs() - m_startMs;
}

double AnimationLoop::value() const
{
    return valueAt(elapsedMs(), m_durationMs);
}

double AnimationLoop::valueAt(qint64 elapsedMs, qint64 durationMs)
{
    if (durationMs <= 0) return 0;
    // A clock set before the start counts as the start.
    const qint64 inCycle = std::max<qint64>(0, elapsedMs) % durationMs;
    return double(inCycle) / double(durationMs);
}

void AnimationLoop::setTicking(bool ticking)
{
    // This guard keeps the connection and the ticker count paired. A second setTicking(true) would
    // otherwise add a duplicate connection and a second ticker that one setTicking(false) would
    // not release.
    if (ticking == m_ticking) return;
    m_ticking = ticking;
    AnimationClock *clock = AnimationClock::instance();
    if (ticking) {
        connect(clock, &AnimationClock::frame, this, &AnimationLoop::frame);
        clock->addTicker();
    } else {
        disconnect(clock, &AnimationClock::frame, this, &AnimationLoop::frame);
        clock->removeTicker();
    }
}

double AnimationLoop::easeInOut(double t)
{
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Solve x(s) = t for the curve parameter s by bisection, then return y(s).
    constexpr double x1 = 0.42, x2 = 0.58;
    auto coord = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * a * u * u * s + 3 * b * u * s * s + s * s * s;
    };
    double lo = 0, hi = 1, s = t;
    // For these control points x(s) never falls as s rises, so bisection converges. Forty halvings
    // shrink the bracket to 2^-40; the loop usually stops sooner, once x is within 1e-7 of t.
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        const double x = coord(x1, x2, s);
        if (std::abs(x - t) < 1e-7) break;
        if (x < t)
            lo = s;
        else
            hi = s;
    }
    // The y control values 0 and 1 make the curve symmetric, so t = 0.5 finds s = 0.5 and returns
    // 0.5.
    return coord(0.0, 1.0, s);
}
