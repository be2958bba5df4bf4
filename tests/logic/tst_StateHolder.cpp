/*
 * Drives the state holders, Bloc and Cubit, and their registry through small cases: events whose
 * coroutine handlers finish out of order, listeners tied to context objects, emits made from
 * inside a listener, handler exceptions sent to the debug log, and holders built on first lookup.
 * TestBloc turns each Fetch into Loading and then, after its own timer, Done with the fetched
 * value; an Explode makes its handler throw. Tests that read log lines swap DebugLog's sink and
 * put it back at the end. The abort case starts this same test binary as a child process and
 * checks that the child crashed and printed the type's name.
 */
#include "logic/HolderRegistry.h"
#include "logic/StateHolder.h"
#include "platform/core/DebugLog.h"

#include <QProcess>
#include <QTest>
#include <QTimer>
#include <qcoro/qcorotimer.h>
#include <variant>

namespace {
struct Loading {};
struct Done {
    int value;
};
using TestState = std::variant<std::monostate, Loading, Done>;

struct Fetch {
    int value;
    int delayMs;
};
struct Explode {};

class TestBloc final : public Bloc<TestState> {
public:
    TestBloc() : Bloc(TestState{})
    {
        // Each Fetch emits Loading at once and Done only after its own timer, so two Fetches
        // overlap and a later one with a shorter delay finishes first.
        on<Fetch>([this](Fetch e) -> QCoro::Task<> {
            emitState(Loading{});
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(e.delayMs);
            co_await timer;
            emitState(Done{e.value});
        });
        on<Explode>([](Explode) -> QCoro::Task<> {
            // The throw comes before any suspension; the co_return after it is only there so the
            // lambda counts as a coroutine, which a body holding just a throw would not.
            throw std::runtime_error("handler failed");
            co_return;
        });
    }
};

QString describe(const TestState &s)
{
    if (std::holds_alternative<Loading>(s)) return QStringLiteral("loading");
    if (auto *d = std::get_if<Done>(&s)) return QString::number(d->value);
    return QStringLiteral("initial");
}
} // namespace

class tst_StateHolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void overlappingEventsArriveInCompletionOrder();
    void everyEmitReachesEveryListener();
    void reentrantEmitsReachEveryListenerInEmitOrder_data();
    void reentrantEmitsReachEveryListenerInEmitOrder();
    void handlerErrorsAreLoggedAndTheHolderGoesOn();
    void registryCreatesOnFirstLookup();
    void registryReportsAnUndeclaredLookup();
    void testRegistryStopsAtAnUndeclaredLookup();
};

void tst_StateHolder::overlappingEventsArriveInCompletionOrder()
{
    TestBloc bloc;
    QStringList seen;
    QObject context;
    bloc.listen(&context, [&](const TestState &s) { seen << describe(s); });
    // Fetch 1 waits 120 ms and Fetch 2 waits 10 ms. Both Loading emits come first, then 2's Done,
    // then 1's, so the final state is the last handler to complete, not the last event added.
    bloc.add(Fetch{1, 120});
    bloc.add(Fetch{2, 10});
    QTRY_COMPARE(seen.size(), 4);
    QCOMPARE(seen, (QStringList{"loading", "loading", "2", "1"}));
    QCOMPARE(describe(*bloc.state()), QStringLiteral("1"));
}

void tst_StateHolder::everyEmitReachesEveryListener()
{
    Cubit<int> cubit(0);
    int a = 0, b = 0, gone = 0;
    QObject ca, cb;
    cubit.listen(&ca, [&](int) { ++a; });
    cubit.listen(&cb, [&](int) { ++b; });
    {
        // The context dies at the end of this block, so its listener must receive nothing from the
        // emits below.
        QObject shortLived;
        cubit.listen(&shortLived, [&](int) { ++gone; });
    }
    cubit.emitState(5);
    cubit.emitState(5); // equal states are not filtered
    QCOMPARE(a, 2);
    QCOMPARE(b, 2);
    QCOMPARE(gone, 0); // a destroyed context hears nothing

    // A listener sees the state of its own emit even when it emits again itself.
    QList<int> order;
    QObject cc;
    // This listener emits 2 while it is being told about 1. The listener added after it must still
    // see 1 before 2, so a nested emit is delivered only after the current state has reached every
    // listener; depth-first delivery would give it 2 and then 1.
    cubit.listen(&cc, [&](int v) {
        order << v;
        if (v == 1) cubit.emitState(2);
    });
    QObject cd;
    QList<int> later;
    cubit.listen(&cd, [&](int v) { later << v; });
    cubit.emitState(1);
    QCOMPARE(order, (QList<int>{1, 2}));
    QCOMPARE(later, (QList<int>{1, 2}));
}

void tst_StateHolder::reentrantEmitsReachEveryListenerInEmitOrder_data()
{
    // Which of three listeners changes the holder from inside its notification.
    QTest::addColumn<int>("emitter");
    QTest::newRow("first listener") << 0;
    QTest::newRow("middle listener") << 1;
    QTest::newRow("last listener") << 2;
}

void tst_StateHolder::reentrantEmitsReachEveryListenerInEmitOrder()
{
    QFETCH(int, emitter);
    Cubit<int> cubit(0);
    QList<int> seen[3];
    QObject contexts[3];
    for (int i = 0; i < 3; ++i) {
        // i is captured by value because the loop variable changes. The chain stops at 3: emit 1,
        // the chosen listener emits 2, then 3, then stops. Every listener must see 1, 2, 3 in
        // order wherever the emitter sits, and the last value seen must match the final state.
        cubit.listen(&contexts[i], [&, i](int v) {
            seen[i] << v;
            // Two levels deep, as a reset that itself triggers another change.
            if (i == emitter && v < 3) cubit.emitState(v + 1);
        });
    }
    cubit.emitState(1);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(seen[i], (QList<int>{1, 2, 3}));
        QCOMPARE(seen[i].last(), *cubit.state());
    }
    // The next outside emit is delivered as usual.
    cubit.emitState(7);
    for (int i = 0; i < 3; ++i) QCOMPARE(seen[i].last(), 7);
}

void tst_StateHolder::handlerErrorsAreLoggedAndTheHolderGoesOn()
{
    QStringList lines;
    // Collects log lines here instead of the default output; the sink is reset at the end so later
    // tests log as usual.
    DebugLog::setSink([&](const QString &l) { lines << l; });
    TestBloc bloc;
    bloc.add(Explode{});
    // The handler throws before any suspension, so the error is already logged by the time add
    // returns, with no event loop turn needed.
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().startsWith(QStringLiteral("Uncaught error: handler failed\n")));
    // A later event must still be handled after the failure; QTRY spins the event loop until the 1
    // ms timer has fired.
    bloc.add(Fetch{3, 1});
    QTRY_COMPARE(describe(*bloc.state()), QStringLiteral("3"));
    DebugLog::setSink({});
}

void tst_StateHolder::registryCreatesOnFirstLookup()
{
    int made = 0;
    HolderRegistry registry;
    // The factory counts its calls, so the test can see when creation happens and how often.
    registry.declare<TestBloc>([&] {
        ++made;
        return std::make_unique<TestBloc>();
    });
    QCOMPARE(made, 0);
    QVERIFY(!registry.isCreated<TestBloc>());
    // The free holder lookup and registry.get must return the same object, and the factory must
    // have run exactly once: the first lookup builds the holder and later lookups reuse it.
    TestBloc *first = holder<TestBloc>();
    QVERIFY(first);
    QCOMPARE(registry.get<TestBloc>(), first);
    QCOMPARE(made, 1);
}

// A type nobody declared is a wiring fault: written to the log with its name, and no holder.
void tst_StateHolder::registryReportsAnUndeclaredLookup()
{
#ifndef QT_NO_DEBUG
    // Debug builds stop on an assertion instead, so this check runs only in release builds.
    QSKIP("debug builds assert on an undeclared lookup");
#endif
    QStringList lines;
    DebugLog::setSink([&](const QString &l) { lines << l; });
    HolderRegistry registry;
    registry.declare<TestBloc>([] { return std::make_unique<TestBloc>(); });
    QVERIFY(!registry.get<Cubit<int>>());
    QVERIFY(!holder<Cubit<int>>());
    DebugLog::setSink({});
    // One line for each of the two undeclared lookups above, the first naming the type.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), QStringLiteral("Holder looked up but never declared: Cubit<int>"));
    // After the failed lookups, a declared type still resolves.
    QVERIFY(registry.get<TestBloc>());
}

// The tests' registry stops the process with the holder's name: run in a child, which this
// same function is when the variable is set.
void tst_StateHolder::testRegistryStopsAtAnUndeclaredLookup()
{
    // Only the child process has this variable set. Its lookup of an undeclared type ends the
    // process, so the return below marks the path where nothing stopped it.
    if (qEnvironmentVariableIsSet("ZELKA_UNDECLARED_LOOKUP_CHILD")) {
        HolderRegistry registry(HolderRegistry::Undeclared::Abort);
        registry.get<Cubit<int>>();
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELKA_UNDECLARED_LOOKUP_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same binary, naming only this test function, so the child goes straight to the
    // aborting branch above.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("testRegistryStopsAtAnUndeclaredLookup")});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    // The abort ends the child by a signal, so it counts as a crash and not as a normal exit. Both
    // output channels are merged, so the name is found whichever stream carried it.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY2(output.contains("Holder looked up but never declared: Cubit<int>"), output.constData());
}

QTEST_GUILESS_MAIN(tst_StateHolder)
#include "tst_StateHolder.moc"
