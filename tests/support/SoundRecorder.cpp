/*
 * Swaps SoundPlayer's factory for one making players that log each play into a Log shared with the
 * recorder. Players hold only a weak reference to it, so plays made after the recorder is gone are
 * dropped. The destructor clears the factory.
 */
#include "SoundRecorder.h"

#include "platform/core/Clock.h"

#include <QElapsedTimer>

struct SoundRecorder::Log {
    QElapsedTimer started;
    QList<Play> plays;
};

namespace {

class RecordingPlayer final : public SoundPlayer {
public:
    explicit RecordingPlayer(std::weak_ptr<SoundRecorder::Log> log) : m_log(std::move(log)) {}
    void play(const QString &asset) override;

private:
    std::weak_ptr<SoundRecorder::Log> m_log;
};

} // namespace

SoundRecorder::SoundRecorder()
    : m_log(std::make_shared<Log>())
{
    m_log->started.start();
    // Weak, so factories and players keep no Log alive after the recorder goes.
    const std::weak_ptr<Log> log = m_log;
    SoundPlayer::setFactory([log] { return std::make_unique<RecordingPlayer>(log); });
}

SoundRecorder::~SoundRecorder()
{
    // A null factory is what puts the default back in place.
    SoundPlayer::setFactory(nullptr);
}

QList<SoundRecorder::Play> SoundRecorder::plays() const
{
    return m_log->plays;
}

QStringList SoundRecorder::assets() const
{
    QStringList names;
    for (const Play &play : m_log->plays) names.append(play.asset);
    return names;
}

void SoundRecorder::clear()
{
    m_log->plays.clear();
    // The timer restarts too, so later elapsedMs count from the clear.
    m_log->started.restart();
}

void RecordingPlayer::play(const QString &asset)
{
    // A player that outlives its recorder records nothing.
    const auto log = m_log.lock();
    // at follows the app's Clock, while elapsedMs is real time from the recorder's timer.
    if (log) log->plays.append({asset, Clock::now(), log->started.elapsed()});
}
