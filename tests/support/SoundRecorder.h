#pragma once
#include "platform/core/SoundPlayer.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// Installs a sound factory whose players record every play instead of sounding; restores the
// silent default when it goes away. One recorder at a time.
class SoundRecorder final {
public:
    struct Play {
        QString asset;
        QDateTime at;      // Clock::now() when played (follows a ManualClock)
        qint64 elapsedMs;  // real milliseconds since the recorder was made
    };

    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder &) = delete;
    SoundRecorder &operator=(const SoundRecorder &) = delete;

    QList<Play> plays() const;
    QStringList assets() const;
    // Restarts the elapsed time too.
    void clear();

    struct Log;

private:
    std::shared_ptr<Log> m_log;
};
