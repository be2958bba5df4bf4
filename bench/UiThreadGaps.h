#pragma once
// Measuring how long the UI thread is kept from its events, shared by the benchmarks that hold a
// key down through a screen.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <ctime>

// Times every event the UI thread handles, to name the longest one (thread CPU time).
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        // Events of the other threads (the network's, the pool's) pass untimed: they are not the
        // UI thread's work, and the fields below belong to the UI thread alone.
        if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
        if (m_depth++ > 0) {
            const bool r = QApplication::notify(receiver, event);
            --m_depth;
            return r;
        }
        // Named before delivery: the receiver may be gone once its event is handled.
        const int type = int(event->type());
        const char *className = receiver->metaObject()->className();
        timespec a{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
        const bool r = QApplication::notify(receiver, event);
        timespec b{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
        --m_depth;
        const double ms = double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6;
        if (recording && ms > longest) {
            longest = ms;
            what = QStringLiteral("%1 to %2").arg(type).arg(QString::fromLatin1(className));
        }
        return r;
    }
    bool recording = false;
    double longest = 0;
    QString what;

private:
    int m_depth = 0;
};

// CPU time of the UI thread: the part of a gap that is the thread's own work, not the host
// running other processes (this machine may be shared).
inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Waiting runs a real event loop, in which the thread sleeps until its next event: a loop of
// processEvents() calls never sleeps, so the thread would spin, its idle polling would count as its
// own work, and a loaded host would preempt it more.
inline void runLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until done() holds (looked at every `pollMs`) or `ms` have gone by.
template <class F>
bool runLoopUntil(F done, int ms, int pollMs = 5)
{
    if (done()) return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(pollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

// The host's load average (1, 5, 15 minutes), printed beside a figure: the machine may be shared.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().split(' ').mid(0, 3).join(' ')) : QString();
}

struct Gaps {
    double wall = 0;
    double busy = 0;
};

// Runs `body` while a 1 ms watchdog measures the longest gap between its ticks, in wall time and
// in the UI thread's own CPU time, each less the 1 ms the watchdog waits by design.
template <class F>
Gaps watched(F body)
{
    Gaps out;
    QElapsedTimer watch;
    qint64 last = 0;
    double lastCpu = threadCpuMs();
    QTimer watchdog;
    watchdog.setTimerType(Qt::PreciseTimer);
    watchdog.setInterval(1);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        const qint64 now = watch.nsecsElapsed();
        const double cpu = threadCpuMs();
        out.wall = std::max(out.wall, double(now - last) / 1e6 - 1.0);
        out.busy = std::max(out.busy, cpu - lastCpu - 1.0);
        last = now;
        lastCpu = cpu;
    });
    watch.start();
    watchdog.start();
    body();
    watchdog.stop();
    return out;
}
