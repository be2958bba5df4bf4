#pragma once
#include "platform/core/ErrorReport.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <utility>

// Starts work that nobody awaits (start-up, navigation, loads, screen tasks). An error escaping it
// would otherwise vanish with the task; here it is logged as uncaught and the application goes on.
namespace DetachedTask {

namespace detail {
template <class T>
QCoro::Task<> guarded(QCoro::Task<T> task, std::function<void()> afterError)
{
    try {
        co_await std::move(task);
    } catch (...) {
        ErrorReport::uncaught(std::current_exception());
        if (afterError) afterError();
    }
}
} // namespace detail

// The task is eager and already running; this only takes over its end. `afterError` runs after
// the log line (start-up uses it to end a process that has no window).
template <class T>
void start(QCoro::Task<T> task, std::function<void()> afterError = {})
{
    auto guard = detail::guarded<T>(std::move(task), std::move(afterError));
    Q_UNUSED(guard); // eager as well; it finishes by itself
}

} // namespace DetachedTask
