#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include <qcoro/qcorotask.h>

#include "platform/core/ErrorReport.h"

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

    void emitState(State next)
    {
        auto s = std::make_shared<const State>(std::move(next));
        m_state = s;
        Q_EMIT stateChanged(s);
    }

private:
    std::shared_ptr<const State> m_state;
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
        auto task = it->second(std::make_shared<Event>(std::move(event)));
        // The task is eager and keeps running when its handle goes away.
        Q_UNUSED(task);
    }

protected:
    template <class Event>
    void on(std::function<QCoro::Task<>(Event)> handler)
    {
        m_handlers[std::type_index(typeid(Event))] =
            [handler = std::move(handler)](std::shared_ptr<void> e) -> QCoro::Task<> {
            return runGuarded<Event>(handler, std::static_pointer_cast<Event>(std::move(e)));
        };
    }

private:
    // An error escaping a handler is logged as uncaught and the holder goes on.
    template <class Event>
    static QCoro::Task<> runGuarded(std::function<QCoro::Task<>(Event)> handler, std::shared_ptr<Event> event)
    {
        try {
            co_await handler(*event);
        } catch (...) {
            ErrorReport::uncaught(std::current_exception());
        }
    }

    std::unordered_map<std::type_index, std::function<QCoro::Task<>(std::shared_ptr<void>)>> m_handlers;
};
