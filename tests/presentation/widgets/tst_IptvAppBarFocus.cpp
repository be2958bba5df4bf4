// The walk inside the TV screens' app bar, which the live and the movie and series catalogues
// share: physical keys under both directions, in the normal layout (back, search) and the search
// layout (back, field, trailing button).
#include "platform/ui/Keys.h"
#include "presentation/widgets/IptvAppBarFocus.h"

#include <QKeyEvent>
#include <QTest>

// Registers the enum as a metatype so the data table can hold an Action column and QTEST can
// compare the returned action against it.
Q_DECLARE_METATYPE(IptvAppBarFocus::Action)

class tst_IptvAppBarFocus final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the layout direction, the starting index, the layout, a key sequence, and the
    // expected index and action after the last key.
    void walk_data();
    void walk();
};

void tst_IptvAppBarFocus::walk_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("searchMode");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("index");
    QTest::addColumn<IptvAppBarFocus::Action>("last");
    using A = IptvAppBarFocus::Action;
    // Single-letter aliases keep the rows short. X stands for a key the bar has no use for.
    const int U = Qt::Key_Up, D = Qt::Key_Down, L = Qt::Key_Left, R = Qt::Key_Right, OK = Qt::Key_Return,
              E = Qt::Key_Escape, B = Qt::Key_Back, X = Qt::Key_X;
    // Three forward presses from 0 in the normal layout go 0 to 1 and then stay at 1, so the walk
    // clamps at the last slot and never wraps.
    QTest::newRow("forward stops at search") << false << 0 << false << QList<int>{R, R, R} << 1 << A::Handled;
    QTest::newRow("forward stops at search, rtl") << true << 0 << false << QList<int>{L, L, L} << 1 << A::Handled;
    // In the search layout the last slot is 2, so the same three presses stop one further.
    QTest::newRow("forward stops at the cross, search, rtl") << true << 0 << true << QList<int>{L, L, L} << 2
                                                             << A::Handled;
    QTest::newRow("forward to the cross, search") << false << 1 << true << QList<int>{R} << 2 << A::Handled;
    QTest::newRow("backward stops at 0") << false << 1 << false << QList<int>{L, L} << 0 << A::Handled;
    QTest::newRow("backward stops at 0, rtl") << true << 2 << true << QList<int>{R, R, R} << 0 << A::Handled;
    QTest::newRow("up does nothing") << false << 1 << false << QList<int>{U} << 1 << A::Handled;
    QTest::newRow("a letter is consumed") << false << 1 << false << QList<int>{X} << 1 << A::Handled;
    // Down reports Leave but keeps index 1, so focus can come back to the slot it left.
    QTest::newRow("down leaves the bar, index kept") << true << 1 << true << QList<int>{D} << 1 << A::Leave;
    QTest::newRow("ok on back") << false << 0 << false << QList<int>{OK} << 0 << A::Select;
    QTest::newRow("ok on search") << false << 1 << false << QList<int>{OK} << 1 << A::Select;
    QTest::newRow("ok on the cross") << true << 2 << true << QList<int>{OK} << 2 << A::Select;
    QTest::newRow("escape leaves the screen") << false << 0 << false << QList<int>{E} << 0 << A::Back;
    QTest::newRow("back key leaves the screen") << false << 1 << false << QList<int>{B} << 1 << A::Back;
}

void tst_IptvAppBarFocus::walk()
{
    QFETCH(bool, rtl);
    QFETCH(int, start);
    QFETCH(bool, searchMode);
    QFETCH(QList<int>, keys);
    // The returned index feeds the next call, so the keys walk the bar step by step. Only the
    // final key's action is kept, and earlier actions go unchecked.
    int index = start;
    IptvAppBarFocus::Action last = IptvAppBarFocus::Action::Handled;
    for (int k : keys) {
        const QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
        // The direction goes into Keys::normalize. The mirrored rows show Left moving forward
        // under right-to-left.
        const auto r =
            IptvAppBarFocus::next(index, searchMode, Keys::normalize(&event, rtl ? Qt::RightToLeft : Qt::LeftToRight));
        index = r.index;
        last = r.action;
    }
    // QTEST compares each value with the data column of the same name.
    QTEST(index, "index");
    QTEST(last, "last");
}

QTEST_MAIN(tst_IptvAppBarFocus)
#include "tst_IptvAppBarFocus.moc"
