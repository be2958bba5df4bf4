#include "support/ui/FakeVideoController.h"

#include <algorithm>

void FakeVideoController::setValue(const AppVideoValue &value)
{
    m_value = value;
    notify();
}

void FakeVideoController::update(const AppVideoValue::Changes &changes)
{
    m_value = m_value.copyWith(changes);
    notify();
}

void FakeVideoController::notify()
{
    // A copy, so that listeners added or removed meanwhile do not disturb this round; one removed
    // during it is not called later in it.
    const auto listeners = m_listeners;
    for (const auto &[id, listener] : listeners) {
        // Example: if the first listener removes the second, the second is skipped in this round.
        // A listener added during the round waits for the next notify.
        const bool still = std::any_of(m_listeners.cbegin(), m_listeners.cend(),
                                       [id = id](const auto &entry) { return entry.first == id; });
        if (still) listener();
    }
}

QStringList FakeVideoController::callNames() const
{
    QStringList names;
    for (const Call &c : m_calls) names.append(c.name);
    return names;
}

QVariantList FakeVideoController::argumentsOf(const QString &name) const
{
    QVariantList out;
    for (const Call &c : m_calls)
        if (c.name == name) out.append(c.argument);
    return out;
}

AppVideoController::ListenerId FakeVideoController::addListener(Listener listener)
{
    // Ids start at 1 and only grow, so a removed id is never handed out again, and removing it
    // twice does nothing.
    const ListenerId id = m_nextId++;
    m_listeners.append({id, std::move(listener)});
    return id;
}

void FakeVideoController::removeListener(ListenerId id)
{
    m_listeners.removeIf([id](const auto &entry) { return entry.first == id; });
}

QCoro::Task<bool> FakeVideoController::record(const QString &name, const QVariant &argument)
{
    m_calls.append({name, argument});
    // Every bool command completes with the same m_result whatever its name, so
    // setCommandResult(false) makes them all fail.
    co_return m_result;
}

QCoro::Task<bool> FakeVideoController::play() { return record(QStringLiteral("play")); }
QCoro::Task<bool> FakeVideoController::pause() { return record(QStringLiteral("pause")); }
QCoro::Task<bool> FakeVideoController::stop() { return record(QStringLiteral("stop")); }

QCoro::Task<bool> FakeVideoController::seekTo(Duration position)
{
    return record(QStringLiteral("seekTo"), QVariant::fromValue<qint64>(position.count()));
}

QCoro::Task<bool> FakeVideoController::setMediaFromNetwork(const QString &address)
{
    m_calls.append({QStringLiteral("setMediaFromNetwork"), address});
    // The value resets to a default AppVideoValue, and listeners hear of it before the task
    // completes.
    m_value = AppVideoValue{};
    notify();
    co_return m_result;
}

QCoro::Task<bool> FakeVideoController::setAudioTrack(int index) { return record(QStringLiteral("setAudioTrack"), index); }
QCoro::Task<bool> FakeVideoController::setSpuTrack(int index) { return record(QStringLiteral("setSpuTrack"), index); }

void FakeVideoController::setVideoAspectRatio(const QString &ratio)
{
    m_calls.append({QStringLiteral("setVideoAspectRatio"), ratio});
    m_aspect = ratio;
    // Listeners are notified although the value is unchanged, so they can read the new
    // videoAspectRatio().
    notify();
}

QCoro::Task<> FakeVideoController::dispose()
{
    m_calls.append({QStringLiteral("dispose"), {}});
    // Only marks the fake: listeners stay registered, and later commands are still recorded.
    m_disposed = true;
    co_return;
}
