/*
 * Checks KidTapEffect, a wrapper that turns a left click anywhere in its child's box into one call
 * of the given callback and one tapped signal. GapTile provides a child with a transparent gap, so
 * clicks that miss every painted widget must still count. Dragging out of the box or using another
 * button must not tap. An inner focusable button keeps its own click and its focus.
 */
#include "presentation/widgets/KidTapEffect.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

// A plain painted tile: two coloured boxes with a transparent gap between them.
class GapTile final : public QWidget {
public:
    GapTile()
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        // Two 50 px boxes with 40 px between them give the 140 px width. The gap spans x 50–89.
        row->setSpacing(40);
        for (int i = 0; i < 2; ++i) {
            auto *box = new QWidget;
            box->setFixedSize(50, 50);
            box->setAutoFillBackground(true);
            row->addWidget(box);
        }
        setFixedSize(140, 50);
    }
};

class tst_KidTapEffect final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tapAnywhereInTheBox_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("on a painted child") << QPoint(20, 25);
        // x = 70 falls in the gap, where no child widget is under the point.
        QTest::newRow("transparent gap between children") << QPoint(70, 25);
        // (139, 49) is the last pixel inside the 140×50 box.
        QTest::newRow("far corner") << QPoint(139, 49);
    }
    void tapAnywhereInTheBox()
    {
        QFETCH(QPoint, at);
        int taps = 0;
        KidTapEffect wrapper(new GapTile, [&taps] { ++taps; });
        int signalled = 0;
        connect(&wrapper, &KidTapEffect::tapped, this, [&signalled] { ++signalled; });
        wrapper.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wrapper));
        QCOMPARE(wrapper.size(), QSize(140, 50));
        // Clicks the widget actually under the point, with the point mapped into its coordinates,
        // as a real click would.
        QWidget *target = wrapper.childAt(at) ? wrapper.childAt(at) : &wrapper;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&wrapper, at));
        QCOMPARE(taps, 1);
        QCOMPARE(signalled, 1);
    }

    void dragOutCancelsAndOtherButtonsDoNothing()
    {
        int taps = 0;
        KidTapEffect wrapper(new GapTile, [&taps] { ++taps; });
        wrapper.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wrapper));
        QTest::mousePress(&wrapper, Qt::LeftButton, {}, QPoint(70, 25));
        // x = 300 is well outside the 140 px box, so this release must not count as a tap.
        QTest::mouseMove(&wrapper, QPoint(300, 25));
        QTest::mouseRelease(&wrapper, Qt::LeftButton, {}, QPoint(300, 25));
        QCOMPARE(taps, 0);
        QTest::mouseClick(&wrapper, Qt::RightButton, {}, QPoint(70, 25));
        QCOMPARE(taps, 0);
    }

    void takesNoFocusAndLeavesAFocusableChildItsOwn()
    {
        int taps = 0;
        auto *button = new QPushButton(QStringLiteral("inner"));
        button->setFocusPolicy(Qt::StrongFocus);
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        KidTapEffect wrapper(button, [&taps] { ++taps; });
        wrapper.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wrapper));
        QCOMPARE(wrapper.focusPolicy(), Qt::NoFocus);
        button->setFocus();
        QVERIFY(button->hasFocus());
        // An inner control that takes its own clicks wins, as an inner gesture detector would.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
        QCOMPARE(taps, 0);
        // The button keeps focus because the wrapper itself takes none.
        QVERIFY(button->hasFocus());
    }
};

QTEST_MAIN(tst_KidTapEffect)
#include "tst_KidTapEffect.moc"
