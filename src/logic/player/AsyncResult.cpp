/*
 * Implements a one-shot result shared by all its copies: each copy holds the same State, so
 * completing any copy completes them all. A co_await parks the coroutine in await_suspend unless
 * await_ready sees a code, and complete() posts each parked coroutine's resume to the event loop.
 */
#include "logic/player/AsyncResult.h"

#include <QCoreApplication>
#include <QMetaObject>

AsyncResult::AsyncResult()
    : m_state(std::make_shared<State>())
{
}

AsyncResult AsyncResult::pending()
{
    return AsyncResult();
}

AsyncResult AsyncResult::done(int code)
{
    auto state = std::make_shared<State>();
    state->code = code;
    return AsyncResult(std::move(state));
}

bool AsyncResult::isDone() const
{
    return m_state->code.has_value();
}

int AsyncResult::code() const
{
    return m_state->code.value_or(0);
}

void AsyncResult::complete(int code) const
{
    if (m_state->code) return;
    m_state->code = code;
    auto waiters = std::move(m_state->waiters);
    m_state->waiters.clear();
    QCoreApplication *app = QCoreApplication::instance();
    for (std::coroutine_handle<> waiter : waiters) {
        // With no application object there is no event loop, so the waiter resumes right here,
        // inside complete().
        if (app) QMetaObject::invokeMethod(app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        else waiter.resume();
    }
}

bool AsyncResult::await_ready() const noexcept
{
    return m_state->code.has_value();
}

void AsyncResult::await_suspend(std::coroutine_handle<> waiter) const
{
    m_state->waiters.push_back(waiter);
}

int AsyncResult::await_resume() const
{
    return m_state->code.value_or(0);
}
