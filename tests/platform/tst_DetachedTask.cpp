/*
 * Checks that DetachedTask::start, given a task that nobody awaits, writes an exception from it to
 * the log as an uncaught error and then calls the given callback exactly once. This holds whether
 * the task throws before its first suspension or after a timer. A task that ends normally must log
 * nothing and never call the callback. LogCapture collects the log lines for each test.
 */
#include "platform/core/DetachedTask.h"
#include "support/LogCapture.h"

#include <QTest>
#include <QTimer>
#include <qcoro/qcorotimer.h>

#include <stdexcept>

namespace {
// Throws before its first wait or after it, as a start-up that fails at once or after loading.
QCoro::Task<int> failing(bool afterAWait)
{
    // With afterAWait false, the throw happens during the first run of the task, before start has
    // anything to suspend on.
    if (afterAWait) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(1);
        co_await timer;
    }
    throw std::runtime_error("start-up failed");
    co_return 0;
}

QCoro::Task<> succeeding(bool &done)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
    done = true;
}
} // namespace

class tst_DetachedTask : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anUnawaitedErrorIsLoggedAsUncaught_data();
    void anUnawaitedErrorIsLoggedAsUncaught();
    void aTaskThatSucceedsLogsNothing();
};

void tst_DetachedTask::anUnawaitedErrorIsLoggedAsUncaught_data()
{
    QTest::addColumn<bool>("afterAWait");
    QTest::newRow("throws at once") << false;
    QTest::newRow("throws after a wait") << true;
}

void tst_DetachedTask::anUnawaitedErrorIsLoggedAsUncaught()
{
    QFETCH(bool, afterAWait);
    LogCapture log;
    int afterError = 0;
    // Nothing holds the task: the helper alone sees it end.
    DetachedTask::start(failing(afterAWait), [&] { ++afterError; });
    QTRY_COMPARE_WITH_TIMEOUT(log.lines.size(), 1, 20000);
    QVERIFY2(log.lines.first().startsWith(QStringLiteral("Uncaught error: start-up failed\n")),
             qPrintable(log.lines.first()));
    QCOMPARE(afterError, 1);
}

void tst_DetachedTask::aTaskThatSucceedsLogsNothing()
{
    LogCapture log;
    bool done = false;
    int afterError = 0;
    DetachedTask::start(succeeding(done), [&] { ++afterError; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    // Lets any event queued as the task completed run before the log is checked.
    QCoreApplication::processEvents();
    QVERIFY(log.lines.isEmpty());
    QCOMPARE(afterError, 0);
}

QTEST_GUILESS_MAIN(tst_DetachedTask)
#include "tst_DetachedTask.moc"
