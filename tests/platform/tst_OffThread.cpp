/*
 * Checks that OffThread::run executes its callable on a thread other than the caller's, and that
 * the awaiting coroutine then continues on the calling thread with the callable's return value.
 */
#include "platform/core/OffThread.h"

#include <QTest>
#include <QThread>
#include <qcoro/qcorotask.h>

class tst_OffThread : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsOnThePoolAndResumesOnTheCallerThread();
};

void tst_OffThread::runsOnThePoolAndResumesOnTheCallerThread()
{
    QThread *ranOn = nullptr;
    QThread *resumedOn = nullptr;
    auto run = [&]() -> QCoro::Task<int> {
        const int value = co_await OffThread::run<int>([&ranOn] {
            ranOn = QThread::currentThread();
            return 42;
        });
        resumedOn = QThread::currentThread();
        co_return value;
    };

    // QCoro::waitFor drives the coroutine from the test thread, so that thread is where it must
    // resume.
    QCOMPARE(QCoro::waitFor(run()), 42);
    QVERIFY(ranOn != nullptr);
    QVERIFY(ranOn != QThread::currentThread());
    QCOMPARE(resumedOn, QThread::currentThread());
}

QTEST_GUILESS_MAIN(tst_OffThread)
#include "tst_OffThread.moc"
