#pragma once
// moc cannot parse the standard library's concepts, which <coroutine> pulls in.
#ifndef Q_MOC_RUN
#include <coroutine>
#endif
#include <memory>
#include <optional>
#include <vector>

// A one-shot result code (0 or more: success; below 0: an mpv error code) that any number of
// coroutines may co_await. Waiters are resumed from the event loop, never from inside
// complete(), so that whoever completes it (the engine's event drain, a destructor) is not
// re-entered by the code that waited.
class AsyncResult final {
public:
    // A pending result.
    AsyncResult();
    static AsyncResult pending();
    static AsyncResult done(int code);

    bool isDone() const;
    // The code once done; only meaningful when isDone().
    int code() const;
    // The first call wins; later calls are ignored.
    void complete(int code) const;

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> waiter) const;
    int await_resume() const;

private:
    struct State {
        std::optional<int> code;
        std::vector<std::coroutine_handle<>> waiters;
    };
    explicit AsyncResult(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    std::shared_ptr<State> m_state;
};
