// The pure parts of the games and storybooks: the remote's walks over the card board and the
// storybook viewer (physical keys under either direction; the activity grids walk tst_GridFocus's
// table), what each stage deals, and the test clock's timers that the games' waits run on.
#include "platform/core/Clock.h"
#include "platform/ui/Keys.h"
#include "presentation/screens/comics/StorybookFocus.h"
#include "presentation/screens/games/MatchBoardFocus.h"
#include "presentation/screens/games/MatchDeck.h"

#include <QKeyEvent>
#include <QTest>

using Dir = Qt::LayoutDirection;
// Registers Qt::LayoutDirection with the meta-type system so it can serve as a data-table column
// and be read back with QFETCH.
Q_DECLARE_METATYPE(Qt::LayoutDirection)

namespace {
// Builds a plain key press with no modifiers and hands it to Keys::normalize under the given
// direction. The rows can then name the physical key, and the direction-aware mapping to NavKey is
// tested along the way.
NavKey physical(int key, Dir dir)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    return Keys::normalize(&event, dir);
}
// L and R are short names that keep the data rows on one line.
const Dir L = Qt::LeftToRight;
const Dir R = Qt::RightToLeft;
} // namespace

class tst_GameModels final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void board_data();
    void board();
    void storybook_data();
    void storybook();
    void afterPageChange_data();
    void afterPageChange();
    void pictureDeals_data();
    void pictureDeals();
    void letterDeals_data();
    void letterDeals();
    void shuffledPairsKeepEveryValueTwice();
    void manualClockRunsDueStepsInOrder();
};

// Each row gives a board of count cards, a start index, a busy flag and a sequence of keys. Read
// together, the rows describe rows of four: on six cards Down from 1 lands on 5, and Down from 2
// would reach 6, which is past the end, so it stays. On twenty cards Up from 9 lands on 5, while
// Up from 3 is in the top row and stays.
void tst_GameModels::board_data()
{
    QTest::addColumn<Dir>("dir");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("endIndex");
    QTest::addColumn<int>("lastAction");
    // The action values are stored as int because the column is declared as int and QTEST compares
    // it as one.
    const int pass = int(MatchBoardFocus::Action::PassOn), handled = int(MatchBoardFocus::Action::Handled),
              back = int(MatchBoardFocus::Action::Back), turn = int(MatchBoardFocus::Action::Turn);
    // Forward is Right in left-to-right and Left in right-to-left, so both rows walk from card 0
    // to card 2.
    QTest::newRow("ltr walk forward") << L << 6 << 0 << false << QList<int>{Qt::Key_Right, Qt::Key_Right} << 2 << handled;
    QTest::newRow("rtl walk forward") << R << 6 << 0 << false << QList<int>{Qt::Key_Left, Qt::Key_Left} << 2 << handled;
    QTest::newRow("rtl walk backward") << R << 6 << 3 << false << QList<int>{Qt::Key_Right} << 2 << handled;
    QTest::newRow("ltr walk backward") << L << 6 << 3 << false << QList<int>{Qt::Key_Left} << 2 << handled;
    // At either edge the index stays put, but the arrow is still reported as Handled rather than
    // passed on. In the right-to-left row, Right means backward.
    QTest::newRow("last card stays") << L << 6 << 5 << false << QList<int>{Qt::Key_Right} << 5 << handled;
    QTest::newRow("first card stays") << R << 6 << 0 << false << QList<int>{Qt::Key_Right} << 0 << handled;
    QTest::newRow("down a row") << L << 6 << 1 << false << QList<int>{Qt::Key_Down} << 5 << handled;
    QTest::newRow("down past the end stays") << L << 6 << 2 << false << QList<int>{Qt::Key_Down} << 2 << handled;
    QTest::newRow("up a row") << R << 20 << 9 << false << QList<int>{Qt::Key_Up} << 5 << handled;
    QTest::newRow("up from the top row stays") << L << 20 << 3 << false << QList<int>{Qt::Key_Up} << 3 << handled;
    // Off the arrows, Return turns the card, Escape asks to go back and any other key, here Tab,
    // is passed on. In all three cases the index is unchanged.
    QTest::newRow("select turns") << L << 4 << 2 << false << QList<int>{Qt::Key_Return} << 2 << turn;
    QTest::newRow("escape leaves") << L << 4 << 2 << false << QList<int>{Qt::Key_Escape} << 2 << back;
    QTest::newRow("other keys travel on") << L << 4 << 2 << false << QList<int>{Qt::Key_Tab} << 2 << pass;
    // Before the first deal (pictures loading, or none could be had) the board is empty.
    QTest::newRow("empty board: arrows taken, nothing moves")
        << R << 0 << 0 << false << QList<int>{Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down} << 0 << handled;
    QTest::newRow("empty board: escape leaves") << L << 0 << 0 << false << QList<int>{Qt::Key_Escape} << 0 << back;
    // While busy, every key is swallowed as Handled and the index does not move, including Escape
    // and Return.
    QTest::newRow("busy: arrows taken, nothing moves") << R << 6 << 1 << true << QList<int>{Qt::Key_Left, Qt::Key_Down}
                                                       << 1 << handled;
    QTest::newRow("busy: escape taken") << L << 6 << 1 << true << QList<int>{Qt::Key_Escape} << 1 << handled;
    QTest::newRow("busy: select taken") << L << 6 << 1 << true << QList<int>{Qt::Key_Return} << 1 << handled;
    QTest::newRow("busy: any key taken") << L << 6 << 1 << true << QList<int>{Qt::Key_Tab} << 1 << handled;
    // Trace on twenty cards in right-to-left: Down takes 0 to 4, 8, 12 and 16, and the fifth Down
    // would reach 20, so it stays at 16. Left is forward here, so the Lefts reach 17, 18 and 19,
    // and the last one stays at 19.
    QTest::newRow("rtl walk the whole board") << R << 20 << 0 << false
                                              << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                                                            Qt::Key_Down, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left,
                                                            Qt::Key_Left}
                                              << 19 << handled;
}

// Feeds each key's resulting index into the next call, while count and busy stay fixed. Only the
// final index and the final action are checked. The action starts as PassOn, so an empty key list
// would compare as PassOn.
void tst_GameModels::board()
{
    QFETCH(Dir, dir);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(bool, busy);
    QFETCH(QList<int>, keys);
    MatchBoardFocus::Action action = MatchBoardFocus::Action::PassOn;
    for (int k : keys) {
        const auto r = MatchBoardFocus::next(index, count, busy, physical(k, dir));
        index = r.index;
        action = r.action;
    }
    QTEST(index, "endIndex");
    QTEST(int(action), "lastAction");
}

// From the row names, focus 0 is the close button, 1 is previous and 2 is next. page counts from 1
// up to total, and goTo is the page requested by a GoTo action.
void tst_GameModels::storybook_data()
{
    QTest::addColumn<Dir>("dir");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("endFocus");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("goTo");
    const int pass = int(StorybookFocus::Action::PassOn), handled = int(StorybookFocus::Action::Handled),
              close = int(StorybookFocus::Action::Close), go = int(StorybookFocus::Action::GoTo);
    // With close focused, the horizontal arrows turn pages straight away, following the direction:
    // the forward arrow asks for page+1 and the other for page-1.
    QTest::newRow("close: ltr right is next page") << L << 0 << 1 << 3 << int(Qt::Key_Right) << 0 << go << 2;
    QTest::newRow("close: rtl left is next page") << R << 0 << 1 << 3 << int(Qt::Key_Left) << 0 << go << 2;
    QTest::newRow("close: rtl right is previous page") << R << 0 << 2 << 3 << int(Qt::Key_Right) << 0 << go << 1;
    QTest::newRow("close: down to next") << L << 0 << 1 << 3 << int(Qt::Key_Down) << 2 << handled << 0;
    // On the last page the next button is hidden, so Down falls to previous. In a one-page book it
    // still lands on previous even though that button is hidden too, and with no pages at all
    // focus stays on close.
    QTest::newRow("close: down on the last page to previous") << L << 0 << 3 << 3 << int(Qt::Key_Down) << 1 << handled << 0;
    QTest::newRow("close: down in a one-page book to the hidden previous") << R << 0 << 1 << 1 << int(Qt::Key_Down) << 1
                                                                            << handled << 0;
    QTest::newRow("close: down without pages") << L << 0 << 1 << 0 << int(Qt::Key_Down) << 0 << handled << 0;
    QTest::newRow("close: select closes") << L << 0 << 2 << 3 << int(Qt::Key_Return) << 0 << close << 0;
    QTest::newRow("close: up travels on") << L << 0 << 2 << 3 << int(Qt::Key_Up) << 0 << pass << 0;
    QTest::newRow("escape closes") << R << 2 << 2 << 3 << int(Qt::Key_Escape) << 2 << close << 0;
    // With next focused, Right moves to previous in both directions; the row does not depend on
    // reading direction.
    QTest::newRow("next: either arrow to previous") << L << 2 << 2 << 3 << int(Qt::Key_Right) << 1 << handled << 0;
    QTest::newRow("next: rtl arrow to previous") << R << 2 << 2 << 3 << int(Qt::Key_Right) << 1 << handled << 0;
    // On page 1 previous is hidden, so focus stays on next. On the last page next is hidden, so
    // focus stays on previous.
    QTest::newRow("next: previous hidden on page 1") << L << 2 << 1 << 3 << int(Qt::Key_Left) << 2 << handled << 0;
    QTest::newRow("previous: next hidden on the last page") << R << 1 << 3 << 3 << int(Qt::Key_Left) << 1 << handled << 0;
    QTest::newRow("previous: up to close") << L << 1 << 3 << 3 << int(Qt::Key_Up) << 0 << handled << 0;
    // Return on previous asks for page-1, here 3 to 2. Return on next asks for page+1, here 1 to
    // 2.
    QTest::newRow("previous: select goes back a page") << L << 1 << 3 << 3 << int(Qt::Key_Return) << 1 << go << 2;
    QTest::newRow("next: select goes on a page") << R << 2 << 1 << 3 << int(Qt::Key_Return) << 2 << go << 2;
    QTest::newRow("next: down travels on") << L << 2 << 1 << 3 << int(Qt::Key_Down) << 2 << pass << 0;
}

// r.page is compared only for GoTo, because no other action carries a page.
void tst_GameModels::storybook()
{
    QFETCH(Dir, dir);
    QFETCH(int, focus);
    QFETCH(int, page);
    QFETCH(int, total);
    QFETCH(int, key);
    const auto r = StorybookFocus::next(focus, page, total, physical(key, dir));
    QTEST(r.index, "endFocus");
    QTEST(int(r.action), "action");
    if (r.action == StorybookFocus::Action::GoTo) QTEST(r.page, "goTo");
}

// After a page turn, a focused button that has just been hidden hands its focus on: previous on
// page 1 moves to next, or to close when the book has one page. Next on the last page moves to
// previous. Every other focus stays.
void tst_GameModels::afterPageChange_data()
{
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("expected");
    QTest::newRow("previous on page 1 goes to next") << 1 << 1 << 3 << 2;
    QTest::newRow("previous on page 1 of 1 goes to close") << 1 << 1 << 1 << 0;
    QTest::newRow("next on the last page goes to previous") << 2 << 3 << 3 << 1;
    QTest::newRow("next on page 1 of 1 goes to close") << 2 << 1 << 1 << 0;
    QTest::newRow("previous in the middle stays") << 1 << 2 << 3 << 1;
    QTest::newRow("close stays") << 0 << 3 << 3 << 0;
}

void tst_GameModels::afterPageChange()
{
    QFETCH(int, focus);
    QFETCH(int, page);
    QFETCH(int, total);
    QTEST(StorybookFocus::afterPageChange(focus, page, total), "expected");
}

// Stage n deals n+1 pairs, capped at ten: stage 9 and stage 12 both give ten. When fewer pictures
// are loaded than pairs are needed, the list cycles from the start, so three pictures at stage 4
// give a, b, c, a, b. A stage below 1 deals like stage 1, and an empty list deals nothing.
void tst_GameModels::pictureDeals_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QStringList>("expected");
    const QStringList eight{"a", "b", "c", "d", "e", "f", "g", "h"};
    QTest::newRow("stage 1: 2 pairs") << 1 << eight << QStringList{"a", "b"};
    QTest::newRow("stage 2: 3 pairs") << 2 << eight << QStringList{"a", "b", "c"};
    QTest::newRow("stage 9: 10 pairs") << 9 << eight << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "a", "b"};
    QTest::newRow("stage 12: still 10 pairs") << 12 << eight
                                              << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "a", "b"};
    QTest::newRow("three pictures at stage 4 repeat") << 4 << QStringList{"a", "b", "c"}
                                                      << QStringList{"a", "b", "c", "a", "b"};
    QTest::newRow("one picture") << 1 << QStringList{"a"} << QStringList{"a", "a"};
    QTest::newRow("nothing loaded deals nothing") << 3 << QStringList{} << QStringList{};
    QTest::newRow("a stage below 1 still deals 2 pairs") << 0 << eight << QStringList{"a", "b"};
}

// imagesForStage returns one entry per pair; the doubling into a deck is shuffledPairs' job.
void tst_GameModels::pictureDeals()
{
    QFETCH(int, stage);
    QFETCH(QStringList, loaded);
    QTEST(MatchDeck::imagesForStage(stage, loaded), "expected");
}

// A stage deals stage+1 letters, capped at fourteen, and cards is twice that: stage 1 gives 4
// cards and stage 13 or higher gives 28.
void tst_GameModels::letterDeals_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("last");
    QTest::newRow("stage 1") << 1 << 4 << QStringLiteral("ب");
    QTest::newRow("stage 2 adds ta") << 2 << 6 << QStringLiteral("ت");
    QTest::newRow("stage 13: fourteen letters") << 13 << 28 << QStringLiteral("ص");
    QTest::newRow("stage 20: still fourteen") << 20 << 28 << QStringLiteral("ص");
}

// The number of cards is taken from shuffledPairs, so it checks the doubling as well as the letter
// count. The first letter is checked against a fixed code point at every stage, and the full
// alphabet is 28 letters whatever the stage.
void tst_GameModels::letterDeals()
{
    QFETCH(int, stage);
    const QStringList letters = MatchDeck::lettersForStage(stage);
    QTEST(int(MatchDeck::shuffledPairs(letters).size()), "cards");
    QCOMPARE(letters.first(), QString(QChar(0x0623)));
    QTEST(letters.last(), "last");
    QCOMPARE(MatchDeck::alphabet().size(), 28);
}

// Duplicate inputs are not merged: "x" appears twice among four values, so it yields four of the
// eight cards.
void tst_GameModels::shuffledPairsKeepEveryValueTwice()
{
    const QStringList values{"x", "y", "z", "x"};
    QStringList deck = MatchDeck::shuffledPairs(values);
    QCOMPARE(deck.size(), 8);
    QCOMPARE(deck.count("x"), 4);
    QCOMPARE(deck.count("y"), 2);
    QCOMPARE(deck.count("z"), 2);
}

// Advancing a ManualClock runs every timer that has come due, in due order. This includes timers
// scheduled from inside a callback, provided they fall due within the same advance.
void tst_GameModels::manualClockRunsDueStepsInOrder()
{
    auto clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC));
    Clock::setInstance(clock);
    QStringList ran;
    auto context = std::make_unique<QObject>();
    Clock::singleShot(std::chrono::milliseconds(900), context.get(), [&] { ran << "900"; });
    // A null context means the callback is tied to no object and runs regardless.
    Clock::singleShot(std::chrono::milliseconds(300), nullptr, [&] {
        ran << "300";
        // Scheduled while running: due at 600, inside the same move.
        Clock::singleShot(std::chrono::milliseconds(300), nullptr, [&] { ran << "600"; });
    });
    // This context is destroyed before its 100 ms is due, so "gone" must never appear in ran.
    auto gone = std::make_unique<QObject>();
    Clock::singleShot(std::chrono::milliseconds(100), gone.get(), [&] { ran << "gone"; });
    gone.reset();
    // 899 ms passes 100, 300 and the nested 600 but stops 1 ms short of 900. One more millisecond
    // runs it, after which nothing is left pending.
    clock->advanceMs(899);
    QCOMPARE(ran, (QStringList{"300", "600"}));
    clock->advanceMs(1);
    QCOMPARE(ran, (QStringList{"300", "600", "900"}));
    QCOMPARE(clock->pendingCount(), 0);
    // Clears the process-wide clock so that later tests do not run on this one.
    Clock::setInstance(nullptr);
}

QTEST_MAIN(tst_GameModels)
#include "tst_GameModels.moc"
