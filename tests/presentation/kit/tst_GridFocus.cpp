// The grid under a back button that the activity grids (games, storybooks; rows of five) and the
// YouTube lists (rows of their column count) walk alike.
#include "platform/ui/Keys.h"
#include "presentation/kit/GridFocus.h"
#include "support/KeyLetters.h"

#include <QKeyEvent>
#include <QTest>

// Registers the action enum with Qt's meta-type system, which addColumn, QFETCH and QTEST need
// before they can carry it as a column value.
Q_DECLARE_METATYPE(GridFocus::Action)

class tst_GridFocus final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walk_data();
    void walk();
};

void tst_GridFocus::walk_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    // Index of the tile the walk starts on. It counts from 0 in reading order, so it means the
    // same tile in both directions.
    QTest::addColumn<int>("start");
    // When true the walk starts on the back button. The index is still kept, so it records which
    // tile a Down returns to.
    QTest::addColumn<bool>("startBack");
    QTest::addColumn<QString>("keys"); // physical keys as letters (KeyLetters.h)
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("back");
    // Action of the final key only. Earlier keys move the focus, but their actions are
    // overwritten.
    QTest::addColumn<GridFocus::Action>("last");
    using A = GridFocus::Action;

    // Rows of five, as the games and storybooks lay them out.
    const bool L = false, R = true;
    // Rows of five: index 0 to 4 form the first row and 5 and 6 the second. A Down adds five and
    // an Up takes five away.
    QTest::newRow("five: ltr right is next") << L << 7 << 5 << 0 << false << "R" << 1 << false << A::Handled;
    QTest::newRow("five: rtl left is next") << R << 7 << 5 << 0 << false << "L" << 1 << false << A::Handled;
    QTest::newRow("five: rtl right is previous") << R << 7 << 5 << 2 << false << "R" << 1 << false << A::Handled;
    QTest::newRow("five: last stays") << L << 7 << 5 << 6 << false << "R" << 6 << false << A::Handled;
    QTest::newRow("five: first stays") << R << 7 << 5 << 0 << false << "R" << 0 << false << A::Handled;
    // Going down from index 2 would give 2 + 5 = 7, which is not below the count of 7. The focus
    // stays put and the key still counts as handled.
    QTest::newRow("five: down from third, no eighth") << L << 7 << 5 << 2 << false << "D" << 2 << false << A::Handled;
    QTest::newRow("five: down from second, seventh") << L << 7 << 5 << 1 << false << "D" << 6 << false << A::Handled;
    QTest::newRow("five: up from seventh, second") << R << 7 << 5 << 6 << false << "U" << 1 << false << A::Handled;
    QTest::newRow("five: up from sixth, first") << L << 7 << 5 << 5 << false << "U" << 0 << false << A::Handled;
    // An Up in the first row lights the back button and keeps the index. Index 1 is remembered for
    // the way down.
    QTest::newRow("five: up from second, back") << L << 7 << 5 << 1 << false << "U" << 1 << true << A::Handled;
    QTest::newRow("five: down from back, same tile") << R << 7 << 5 << 3 << true << "D" << 3 << false << A::Handled;
    // On the back button, sideways arrows change nothing and are passed on to whatever lies around
    // the grid.
    QTest::newRow("five: back, arrows travel on") << L << 7 << 5 << 3 << true << "L" << 3 << true << A::PassOn;
    QTest::newRow("five: back, select leaves") << L << 7 << 5 << 0 << true << "O" << 0 << true << A::Back;
    QTest::newRow("five: tile, enter opens") << L << 7 << 5 << 4 << false << "N" << 4 << false << A::Open;
    QTest::newRow("five: escape leaves") << L << 7 << 5 << 4 << false << "E" << 4 << false << A::Back;
    // With no tiles at all, the back key and escape still give Back.
    QTest::newRow("five: remote back leaves") << R << 0 << 5 << 0 << false << "B" << 0 << false << A::Back;
    // With count 0, select passes on even from the back button. With seven tiles the same key
    // gives Back, as the row above shows.
    QTest::newRow("five: empty, select travels on") << L << 0 << 5 << 0 << true << "O" << 0 << true << A::PassOn;
    QTest::newRow("five: empty, arrows travel on") << L << 0 << 5 << 0 << false << "D" << 0 << false << A::PassOn;
    QTest::newRow("five: tile, other keys travel on") << L << 7 << 5 << 0 << false << "x" << 0 << false << A::PassOn;
    // Right to left, so L is forward. The trace from 0 is: L gives 1, L gives 2, D gives 7, D
    // stays at 7 because 12 is not below 12. R, which is backward here, gives 6, U gives 1, and
    // the last U lights back with index 1.
    QTest::newRow("five: walk over rows and back") << R << 12 << 5 << 0 << false << "LLDDRUU" << 1 << true
                                                   << A::Handled;

    // Both directions, rows of five and of three, as the YouTube lists lay them out.
    for (const bool rtl : {false, true}) {
        // Names each generated row by its direction, so the two copies of a case stay apart in the
        // output.
        const char *dir = rtl ? "rtl" : "ltr";
        // Forward is Right left to right and Left right to left.
        const QString fwd = rtl ? "L" : "R";
        // The backward key is the mirror of fwd. This lets one table state the same expectations
        // for both layouts.
        const QString bwd = rtl ? "R" : "L";
        QTest::addRow("%s forward", dir) << rtl << 7 << 5 << 0 << false << fwd << 1 << false << A::Handled;
        QTest::addRow("%s forward stops at the end", dir) << rtl << 7 << 5 << 6 << false << fwd << 6 << false << A::Handled;
        QTest::addRow("%s backward", dir) << rtl << 7 << 5 << 3 << false << bwd << 2 << false << A::Handled;
        QTest::addRow("%s backward stops at 0", dir) << rtl << 7 << 5 << 0 << false << bwd << 0 << false << A::Handled;
        QTest::addRow("%s down from 3 of 7 stays", dir) << rtl << 7 << 5 << 3 << false << "D" << 3 << false << A::Handled;
        QTest::addRow("%s down from 1 of 7 to 6", dir) << rtl << 7 << 5 << 1 << false << "D" << 6 << false << A::Handled;
        QTest::addRow("%s up from 6 to 1", dir) << rtl << 7 << 5 << 6 << false << "U" << 1 << false << A::Handled;
        QTest::addRow("%s up from the first row lights back", dir)
            << rtl << 7 << 5 << 2 << false << "U" << 2 << true << A::Handled;
        QTest::addRow("%s back then down returns", dir) << rtl << 7 << 5 << 2 << false << "UD" << 2 << false << A::Handled;
        QTest::addRow("%s ok on back leaves", dir) << rtl << 7 << 5 << 2 << false << "UO" << 2 << true << A::Back;
        QTest::addRow("%s other key on back passes", dir)
            << rtl << 7 << 5 << 2 << false << "U" + fwd << 2 << true << A::PassOn;
        QTest::addRow("%s ok opens", dir) << rtl << 7 << 5 << 4 << false << "O" << 4 << false << A::Open;
        QTest::addRow("%s escape leaves", dir) << rtl << 7 << 5 << 4 << false << "E" << 4 << false << A::Back;
        QTest::addRow("%s back key leaves", dir) << rtl << 7 << 5 << 4 << false << "B" << 4 << false << A::Back;
        QTest::addRow("%s other key passes", dir) << rtl << 7 << 5 << 4 << false << "x" << 4 << false << A::PassOn;
        QTest::addRow("%s no tiles: keys pass", dir) << rtl << 0 << 5 << 0 << false << "D" << 0 << false << A::PassOn;
        QTest::addRow("%s no tiles: escape leaves", dir) << rtl << 0 << 5 << 0 << false << "E" << 0 << false << A::Back;
        // Rows of three: a Down from index 1 lands on 1 + 3 = 4.
        QTest::addRow("%s grid of 3: down a row", dir) << rtl << 8 << 3 << 1 << false << "D" << 4 << false << A::Handled;
        // From 0 the walk goes D to 3 and D to 6, then forward to 7. The two further forward keys
        // stay on 7, the last tile.
        QTest::addRow("%s grid of 3: walk to the last", dir)
            << rtl << 8 << 3 << 0 << false << "DD" + fwd + fwd + fwd << 7 << false << A::Handled;
        // From 4 an Up lands on 1, and a second Up lights back with index 1.
        QTest::addRow("%s grid of 3: up twice to back", dir)
            << rtl << 8 << 3 << 4 << false << "UU" << 1 << true << A::Handled;
    }
}

void tst_GridFocus::walk()
{
    QFETCH(bool, rtl);
    QFETCH(int, count);
    QFETCH(int, columns);
    QFETCH(int, start);
    QFETCH(bool, startBack);
    QFETCH(QString, keys);
    // Focus as a plain value of index and back flag, built from the row's start columns.
    GridFocus focus{start, startBack};
    // This value is replaced by every key's action, so only the action of the last key is
    // compared.
    GridFocus::Action action = GridFocus::Action::PassOn;
    for (const QChar c : keys) {
        // The letters are turned into key codes, and each one is sent as a bare key press with no
        // modifiers.
        const QKeyEvent event(QEvent::KeyPress, keyOfLetter(c.toLatin1()), Qt::NoModifier);
        // Keys::normalize reads the key in the row's layout direction, so the same letter means
        // forward in one direction and backward in the other. The focus that comes back is fed
        // into the next key.
        const auto r =
            GridFocus::next(focus, Keys::normalize(&event, rtl ? Qt::RightToLeft : Qt::LeftToRight), count, columns);
        focus = r.focus;
        action = r.action;
    }
    // QTEST compares each value with the column of that name in the current row.
    QTEST(focus.index, "index");
    QTEST(focus.backFocused, "back");
    QTEST(action, "last");
}

QTEST_MAIN(tst_GridFocus)
#include "tst_GridFocus.moc"
