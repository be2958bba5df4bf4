#include "platform/core/Clock.h"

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
    current() = clock ? std::move(clock) : std::make_shared<Clock>();
}

Clock &Clock::instance() { return *current(); }
