#include "presentation/kit/FocusLevel.h"

#include <QTest>
#include <QWidget>

class tst_FocusLevel final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A hidden owner (never shown, or hidden by its window) shows the target at once and runs no timer.
    void hiddenOwnerJumps_data()
    {
        QTest::addColumn<bool>("parentHidden");
        QTest::newRow("owner never shown") << false;
        QTest::newRow("window hidden") << true;
    }
    void hiddenOwnerJumps()
    {
        QFETCH(bool, parentHidden);
        QWidget window;
        auto *owner = new QWidget(&window);
        if (parentHidden) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.hide();
        }
        int steps = 0;
        FocusLevel level(owner, 150, QEasingCurve::OutCubic);
        level.setOnStep([&steps] { ++steps; });
        level.setTarget(1);
        QCOMPARE(level.level(), 1.0);
        QVERIFY(!level.running());
        QCOMPARE(steps, 1);
    }

    void visibleOwnerEasesToTheTarget()
    {
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QList<qreal> seen;
        FocusLevel level(&owner, 200, QEasingCurve::OutCubic);
        level.setOnStep([&] { seen << level.level(); });
        level.setTarget(1);
        QVERIFY(level.running());
        QCOMPARE(level.target(), 1.0);
        QVERIFY(level.level() < 1.0);
        QTRY_VERIFY(!level.running());
        QCOMPARE(level.level(), 1.0);
        // Every step lies between the ends and never goes back.
        QVERIFY(seen.size() >= 2);
        for (qsizetype i = 1; i < seen.size(); ++i) QVERIFY(seen[i] >= seen[i - 1]);
        QCOMPARE(seen.last(), 1.0);
    }

    // Turning back half way starts from the shown level, not from the far end: no jump.
    void reversingStartsFromTheShownLevel()
    {
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        FocusLevel level(&owner, 400);
        level.setTarget(1);
        QTRY_VERIFY(level.level() > 0.2);
        const qreal shown = level.level();
        level.setTarget(0);
        QVERIFY(level.running());
        QVERIFY(qAbs(level.level() - shown) < 0.2);
        QTRY_VERIFY(!level.running());
        QCOMPARE(level.level(), 0.0);
    }

    void finishAndHidingMidMoveShowTheTarget()
    {
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        FocusLevel level(&owner, 10000, QEasingCurve::OutCubic, 1.0);
        QCOMPARE(level.level(), 1.0);
        level.setTarget(0);
        QVERIFY(level.running());
        level.finish();
        QVERIFY(!level.running());
        QCOMPARE(level.level(), 0.0);

        level.setTarget(1);
        QVERIFY(level.running());
        owner.hide();
        // The next frame of the move finds the owner hidden and ends it.
        QTRY_VERIFY(!level.running());
        QCOMPARE(level.level(), 1.0);
    }
};

QTEST_MAIN(tst_FocusLevel)
#include "tst_FocusLevel.moc"
