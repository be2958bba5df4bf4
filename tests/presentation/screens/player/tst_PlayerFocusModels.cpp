/*
 * Tests two key-handling models without any widgets. PlayerGridFocus::next takes a focus cell, a
 * key already passed through Keys::normalize with a layout direction, and a list of row lengths,
 * and returns the new cell and an action. PlayerTrackChooser::next takes a highlight, a row count,
 * the raw key event and the direction, and returns a new highlight and an action. Each `_data`
 * method builds a table of rows, and its partner method fetches one row at a time and compares the
 * result. The same cases run left-to-right and right-to-left, so the mirroring of the horizontal
 * arrows is checked in both.
 */
#include "presentation/screens/player/PlayerGridFocus.h"
#include "presentation/screens/player/PlayerTrackChooser.h"

#include <QKeyEvent>
#include <QTest>

using Focus = PlayerGridFocus::Focus;
using GridAction = PlayerGridFocus::Action;
using TrackAction = PlayerTrackChooser::Action;
// These declarations let QTest::addColumn and QFETCH store the focus and action types as test
// data.
Q_DECLARE_METATYPE(PlayerGridFocus::Focus)
Q_DECLARE_METATYPE(PlayerGridFocus::Action)
Q_DECLARE_METATYPE(PlayerTrackChooser::Action)

namespace {
// Row and column are zero-based, so in kMovie at(1, 3) is the last of the bottom row's four
// buttons.
Focus at(int row, int column) { return Focus{row, column}; }

// The movie screen's grid: back, subtitles, audio over rewind, play/pause, forward, aspect.
const QList<int> kMovie{3, 4};
// The episode screen's: a middle row of previous and next.
const QList<int> kSeries{3, 2, 4};

// A fresh QKeyEvent is built for each key and normalized with the direction before the grid sees
// it. The grid model therefore only gets direction-free keys, and right-to-left mirroring is
// decided by Keys::normalize.
PlayerGridFocus::Result gridKey(Focus focus, int key, Qt::LayoutDirection direction, const QList<int> &rows)
{
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    return PlayerGridFocus::next(focus, Keys::normalize(&event, direction), rows);
}
} // namespace

class tst_PlayerFocusModels final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gridMove_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<Focus>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<Focus>("expected");
        const auto ltr = Qt::LeftToRight;
        const auto rtl = Qt::RightToLeft;
        QTest::newRow("right to the next button") << ltr << kMovie << at(1, 1) << QList<int>{Qt::Key_Right} << at(1, 2);
        QTest::newRow("left at the start stays") << ltr << kMovie << at(1, 0) << QList<int>{Qt::Key_Left} << at(1, 0);
        QTest::newRow("right at the row end stays") << ltr << kMovie << at(1, 3) << QList<int>{Qt::Key_Right} << at(1, 3);
        QTest::newRow("up keeps the column") << ltr << kMovie << at(1, 1) << QList<int>{Qt::Key_Up} << at(0, 1);
        // Row 0 has only three cells (0..2), so column 3 is clamped to the row's last cell, 2.
        QTest::newRow("up from aspect lands on audio") << ltr << kMovie << at(1, 3) << QList<int>{Qt::Key_Up} << at(0, 2);
        QTest::newRow("up on the top row stays") << ltr << kMovie << at(0, 1) << QList<int>{Qt::Key_Up} << at(0, 1);
        QTest::newRow("down on the bottom row stays") << ltr << kMovie << at(1, 2) << QList<int>{Qt::Key_Down} << at(1, 2);
        // kSeries rows hold 3, 2 and 4 cells. Down from (0, 2) clamps to (1, 1), and the next Down
        // keeps column 1 to give (2, 1), so the wider original column is not remembered.
        QTest::newRow("down through a short row")
            << ltr << kSeries << at(0, 2) << QList<int>{Qt::Key_Down, Qt::Key_Down} << at(2, 1);
        // Traced: (0,0) → (0,1) → (0,2), then Down to (1,2) and Right to (1,3), the aspect button.
        QTest::newRow("walk back to transport")
            << ltr << kMovie << at(0, 0) << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right}
            << at(1, 3);
        // In right-to-left the left arrow advances the column, so (1, 1) goes to (1, 2).
        QTest::newRow("rtl: left is forward") << rtl << kMovie << at(1, 1) << QList<int>{Qt::Key_Left} << at(1, 2);
        QTest::newRow("rtl: right at the start stays") << rtl << kMovie << at(1, 0) << QList<int>{Qt::Key_Right} << at(1, 0);
        QTest::newRow("rtl: left at the row end stays") << rtl << kMovie << at(1, 3) << QList<int>{Qt::Key_Left} << at(1, 3);
        QTest::newRow("rtl: right goes back") << rtl << kMovie << at(0, 2) << QList<int>{Qt::Key_Right} << at(0, 1);
        // The clamp also applies in right-to-left: column 3 has no match in the three-cell top
        // row, so the focus lands on (0, 2).
        QTest::newRow("rtl: up keeps the column") << rtl << kMovie << at(1, 3) << QList<int>{Qt::Key_Up} << at(0, 2);
        // Traced: Down gives (1, 1). Left is forward in right-to-left, but column 1 is already the
        // end of the two-cell row, so it stays. Down then gives (2, 1).
        QTest::newRow("rtl: down through a short row")
            << rtl << kSeries << at(0, 2) << QList<int>{Qt::Key_Down, Qt::Key_Left, Qt::Key_Down} << at(2, 1);
    }

    void gridMove()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QList<int>, rows);
        QFETCH(Focus, start);
        QFETCH(QList<int>, keys);
        QFETCH(Focus, expected);
        Focus focus = start;
        // Each key is applied to the focus returned by the previous one, so a row checks a whole
        // sequence, not single steps.
        for (int k : keys) {
            const auto result = gridKey(focus, k, direction, rows);
            // Every arrow is the grid's, blocked or not: it restarts the hide timer.
            QCOMPARE(result.action, GridAction::Move);
            focus = result.focus;
        }
        QCOMPARE(focus, expected);
    }

    void gridActions_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("key");
        QTest::addColumn<GridAction>("action");
        // Every case is added once per direction, with a prefix so the two copies have distinct
        // row names.
        for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            const QByteArray d = direction == Qt::LeftToRight ? "ltr " : "rtl ";
            QTest::newRow(d + "select") << direction << int(Qt::Key_Select) << GridAction::Activate;
            QTest::newRow(d + "enter") << direction << int(Qt::Key_Enter) << GridAction::Activate;
            QTest::newRow(d + "return") << direction << int(Qt::Key_Return) << GridAction::Activate;
            QTest::newRow(d + "escape") << direction << int(Qt::Key_Escape) << GridAction::Back;
            QTest::newRow(d + "back") << direction << int(Qt::Key_Back) << GridAction::Back;
            QTest::newRow(d + "tab") << direction << int(Qt::Key_Tab) << GridAction::None;
            QTest::newRow(d + "space") << direction << int(Qt::Key_Space) << GridAction::None;
        }
    }

    void gridActions()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, key);
        QFETCH(GridAction, action);
        // None of these keys is an arrow, so besides the expected action the focus must come back
        // unchanged at (1, 1).
        const auto result = gridKey(at(1, 1), key, direction, kMovie);
        QCOMPARE(result.action, action);
        QCOMPARE(result.focus, at(1, 1));
    }

    void trackChooser_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("highlight");
        QTest::addColumn<TrackAction>("action");
        for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            const QByteArray d = direction == Qt::LeftToRight ? "ltr " : "rtl ";
            // Vertical arrows move the highlight and clamp at both ends, always with action None.
            QTest::newRow(d + "down") << direction << 3 << 0 << int(Qt::Key_Down) << 1 << TrackAction::None;
            QTest::newRow(d + "down at the last row stays")
                << direction << 3 << 2 << int(Qt::Key_Down) << 2 << TrackAction::None;
            QTest::newRow(d + "up") << direction << 3 << 2 << int(Qt::Key_Up) << 1 << TrackAction::None;
            QTest::newRow(d + "up at the first row stays")
                << direction << 3 << 0 << int(Qt::Key_Up) << 0 << TrackAction::None;
            QTest::newRow(d + "select chooses") << direction << 3 << 1 << int(Qt::Key_Select) << 1 << TrackAction::Choose;
            QTest::newRow(d + "enter chooses") << direction << 3 << 1 << int(Qt::Key_Enter) << 1 << TrackAction::Choose;
            // With zero rows there is nothing to choose, so Select yields None and the highlight
            // stays 0.
            QTest::newRow(d + "no rows: select does nothing")
                << direction << 0 << 0 << int(Qt::Key_Select) << 0 << TrackAction::None;
            QTest::newRow(d + "escape closes") << direction << 3 << 1 << int(Qt::Key_Escape) << 1 << TrackAction::Close;
            // The left arrow closes in both directions; the right arrow and the back key do not.
            QTest::newRow(d + "left closes") << direction << 3 << 1 << int(Qt::Key_Left) << 1 << TrackAction::Close;
            QTest::newRow(d + "right does nothing") << direction << 3 << 1 << int(Qt::Key_Right) << 1 << TrackAction::None;
            QTest::newRow(d + "back does nothing") << direction << 3 << 1 << int(Qt::Key_Back) << 1 << TrackAction::None;
            QTest::newRow(d + "other key does nothing")
                << direction << 3 << 1 << int(Qt::Key_Tab) << 1 << TrackAction::None;
        }
    }

    void trackChooser()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, highlight);
        QFETCH(TrackAction, action);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // Unlike gridKey, the raw event and the direction go straight to the chooser, which does
        // its own key handling.
        const auto result = PlayerTrackChooser::next(start, count, &event, direction);
        QCOMPARE(result.highlight, highlight);
        QCOMPARE(result.action, action);
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(tst_PlayerFocusModels)
#include "tst_PlayerFocusModels.moc"
