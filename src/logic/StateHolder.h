#pragma once
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include <qcoro/qcorotask.h>

#include "platform/core/DetachedTask.h"

// Non-template base so that one signal serves every holder. The state travels with the
// signal: a listener sees the state of that emit even when another emit happens meanwhile.
class StateHolder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~StateHolder() override = default;

Q_SIGNALS:
    void stateChanged(std::shared_ptr<const void> state);
};

// Method-driven holder: its methods emit new states. Every emit reaches every listener,
// with no equality filtering, because each state is a new object.
template <class State>
class Cubit : public StateHolder {
public:
    using StateType = State;

    explicit Cubit(State initial, QObject *parent = nullptr)
        : StateHolder(parent), m_state(std::make_shared<const State>(std::move(initial)))
    {
    }

    std::shared_ptr<const State> state() const { return m_state; }

    // Calls `fn(const State &)` for every later emit while `context` is alive.
    template <class F>
    QMetaObject::Connection listen(QObject *context, F fn)
    {
        return QObject::connect(this, &StateHolder::stateChanged, context,
                                [fn = std::move(fn)](const std::shared_ptr<const void> &s) {
                                    fn(*std::static_pointer_cast<const State>(s));
                                });
    }

    // state() holds the new state at once. A state emitted by a listener during a notification
    // waits until every listener has had the current one, so that all listeners see the states
    // in emit order and the last one they see is state().
    void emitState(State next)
    {
        auto s = std::make_shared<const State>(std::move(next));
        m_state = s;
        m_pending.push_back(std::move(s));
        if (m_delivering) return;
        m_delivering = true;
        struct Reset {
            Cubit *self;
            ~Reset()
            {
                // A listener that threw leaves no stale queue behind for the next emit.
                self->m_delivering = false;
                self->m_pending.clear();
            }
        } reset{this};
        while (!m_pending.empty()) {
            std::shared_ptr<const State> current = std::move(m_pending.front());
            m_pending.pop_front();
            Q_EMIT stateChanged(current);
        }
    }

private:
    std::shared_ptr<const State> m_state;
    std::deque<std::shared_ptr<const State>> m_pending;
    bool m_delivering = false;
};

// Event-driven holder: one coroutine handler per event type. Handlers of one holder run
// concurrently; their states arrive in the order the handlers reach them.
template <class State>
class Bloc : public Cubit<State> {
public:
    using Cubit<State>::Cubit;

    template <class Event>
    void add(Event event)
    {
        auto it = m_handlers.find(std::type_index(typeid(Event)));
        if (it == m_handlers.end()) return;
        // An error escaping a handler is logged as uncaught and the holder goes on.
        DetachedTask::start(it->second(std::make_shared<Event>(std::move(event))));
    }

protected:
    template <class Event>
    void on(std::function<QCoro::Task<>(Event)> handler)
    {
        m_handlers[std::type_index(typeid(Event))] =
            [handler = std::move(handler)](std::shared_ptr<void> e) -> QCoro::Task<> {
            return run<Event>(handler, std::static_pointer_cast<Event>(std::move(e)));
        };
    }

private:
    // Keeps the handler and its event alive for as long as the handler runs.
    template <class Event>
    static QCoro::Task<> run(std::function<QCoro::Task<>(Event)> handler, std::shared_ptr<Event> event)
    {
        co_await handler(*event);
    }

    std::unordered_map<std::type_index, std::function<QCoro::Task<>(std::shared_ptr<void>)>> m_handlers;
};
