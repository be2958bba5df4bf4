/*
 * Keeps the installed clock in one shared pointer that every static call reads, and gives the
 * system clock real timers while ManualClock keeps a list of pending steps. ManualClock::schedule
 * stamps each step with its due time and a rising order number; advanceMs runs due steps earliest
 * first, ties in scheduling order.
 */
#include "platform/core/Clock.h"

#include <QTimer>
#include <algorithm>

namespace {
std::shared_ptr<Clock> &current()
{
    static std::shared_ptr<Clock> c = std::make_shared<Clock>();
    return c;
}
} // namespace

QDateTime Clock::currentDateTime() const { return QDateTime::currentDateTime(); }

QDateTime Clock::now() { return current()->currentDateTime(); }
qint64 Clock::nowMs() { return now().toMSecsSinceEpoch(); }

void Clock::setInstance(std::shared_ptr<Clock> clock)
{
    // An empty pointer installs a fresh system clock, so current() never holds null.
    current() = clock ? std::move(clock) : std::make_shared<Clock>();
}

Clock &Clock::instance() { return *current(); }

void Clock::schedule(std::chrono::milliseconds delay, QObject *context, std::function<void()> fn)
{
    if (context) QTimer::singleShot(delay, context, std::move(fn));
    else QTimer::singleShot(delay, std::move(fn));
}

void Clock::singleShot(std::chrono::milliseconds delay, QObject *context, std::function<void()> fn)
{
    // The instance is held while scheduling, so a clock replaced meanwhile stays valid.
    std::shared_ptr<Clock> clock = current();
    clock->schedule(delay, context, std::move(fn));
}

void ManualClock::schedule(std::chrono::milliseconds delay, QObject *context, std::function<void()> fn)
{
    m_pending.append({m_now.addMSecs(delay.count()), m_nextOrder++, context != nullptr, context, std::move(fn)});
}

void ManualClock::advanceMs(qint64 ms)
{
    const QDateTime target = m_now.addMSecs(ms);
    for (;;) {
        auto next = m_pending.end();
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->due > target) continue;
            // The whole list is searched again after each step, so steps scheduled by a step that
            // ran are also run if due by target.
            if (next == m_pending.end() || it->due < next->due || (it->due == next->due && it->order < next->order))
                next = it;
        }
        if (next == m_pending.end()) break;
        Pending step = std::move(*next);
        m_pending.erase(next);
        if (step.due > m_now) m_now = step.due;
        // A step scheduled with a context whose object is gone is dropped; hasContext tells it
        // from a step that never had one.
        if (step.hasContext && !step.context) continue;
        step.fn();
    }
    m_now = target;
}
