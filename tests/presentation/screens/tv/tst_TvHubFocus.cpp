// The key walks of the TV hub and of the posts grid, as tables with a direction column: each row
// starts from a focus, presses physical keys through the shared key normalising and ends at a
// focus with the last key's action.
#include "platform/ui/Keys.h"
#include "presentation/screens/tv/TelegramPostDetailScreen.h"
#include "presentation/screens/tv/TelegramPostsFocus.h"
#include "presentation/screens/tv/TvHubFocus.h"

#include <QKeyEvent>
#include <QTest>

// QTest::addColumn<T> accepts only types that are known to the meta-type system. These
// declarations let the tables below carry the focus structs, the layout and both Action enums as
// columns.
Q_DECLARE_METATYPE(TvHubFocus)
Q_DECLARE_METATYPE(TvHubFocus::Layout)
Q_DECLARE_METATYPE(TvHubFocus::Action)
Q_DECLARE_METATYPE(TelegramPostsFocus)
Q_DECLARE_METATYPE(TelegramPostsFocus::Action)

namespace {

// Builds an unmodified key press and runs it through the same Keys::normalize the screens use. The
// tables can then name physical keys while still checking the direction mapping. In the rows
// below, Key_Left acts as forward under RightToLeft and as backward under LeftToRight.
NavKey normalised(int key, Qt::LayoutDirection direction)
{
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    return Keys::normalize(&event, direction);
}

// The fields are circleIndex, topIndex and onCarousel, in that order. A topIndex of -1 means
// nothing in the header is lit, so a circle is {i, -1, false}.
TvHubFocus circle(int i) { return {i, -1, false}; }
// The carousel keeps the circle it was reached from. A backward step then lands on that circle
// again, for example carousel(2) to circle(2).
TvHubFocus carousel(int circleIndex = 0) { return {circleIndex, -1, true}; }
// A header focus still carries circleIndex and onCarousel. Down can then return to the spot that
// Up left, as the "down from the header" rows check.
TvHubFocus header(int top, int circleIndex = 0, bool onCarousel = false) { return {circleIndex, top, onCarousel}; }

// Three circles, the PIN off (five header items), posts present.
TvHubFocus::Layout full() { return {3, 5, true}; }

// A posts focus is an index plus a flag for the app bar. bar(i) keeps the index so that Down
// returns to the same post.
TelegramPostsFocus post(int i) { return {i, false}; }
TelegramPostsFocus bar(int i = 0) { return {i, true}; }

} // namespace

// Each slot pair replays one table: the _data slot lists the rows and its partner folds each row's
// keys through the matching next() function.
class tst_TvHubFocus final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hub_data();
    void hub();
    void postsGrid_data();
    void postsGrid();
    void postDetail_data();
    void postDetail();
};

void tst_TvHubFocus::hub_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<TvHubFocus::Layout>("layout");
    QTest::addColumn<TvHubFocus>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<TvHubFocus>("expected");
    QTest::addColumn<TvHubFocus::Action>("action");
    using A = TvHubFocus::Action;
    const auto ltr = Qt::LeftToRight;
    const auto rtl = Qt::RightToLeft;
    // Layouts are {circles, header items, posts present}. The PIN adds one header item, the lock
    // pill, which makes six instead of five.
    const TvHubFocus::Layout pinOn{3, 6, true};
    const TvHubFocus::Layout noPosts{3, 5, false};
    const TvHubFocus::Layout twoCircles{2, 5, true};
    const TvHubFocus::Layout noCircles{0, 5, true};

    QTest::newRow("forward along the circles") << ltr << full() << circle(0) << QList<int>{Qt::Key_Right} << circle(1) << A::Handled;
    QTest::newRow("rtl: left is forward") << rtl << full() << circle(0) << QList<int>{Qt::Key_Left} << circle(1) << A::Handled;
    QTest::newRow("backward at the first circle stays") << ltr << full() << circle(0) << QList<int>{Qt::Key_Left} << circle(0) << A::Handled;
    QTest::newRow("rtl: right at the first circle stays") << rtl << full() << circle(0) << QList<int>{Qt::Key_Right} << circle(0) << A::Handled;
    // Forward from the last circle, index 2 of 3, moves to the carousel and remembers circle 2.
    QTest::newRow("forward past the last circle is the carousel")
        << ltr << full() << circle(2) << QList<int>{Qt::Key_Right} << carousel(2) << A::Handled;
    QTest::newRow("rtl: left past the last circle is the carousel")
        << rtl << full() << circle(2) << QList<int>{Qt::Key_Left} << carousel(2) << A::Handled;
    // Without posts there is no carousel to move to, so forward at the last circle keeps the focus
    // where it is.
    QTest::newRow("no posts: forward at the last circle stays")
        << ltr << noPosts << circle(2) << QList<int>{Qt::Key_Right} << circle(2) << A::Handled;
    QTest::newRow("movies hidden: forward from series is the carousel")
        << ltr << twoCircles << circle(1) << QList<int>{Qt::Key_Right} << carousel(1) << A::Handled;
    // With a circle count of 0, circle(0) is not a real circle, and the first forward press goes
    // straight to the carousel.
    QTest::newRow("no circles: forward goes straight to the carousel")
        << ltr << noCircles << circle(0) << QList<int>{Qt::Key_Right} << carousel(0) << A::Handled;
    // The model still reports ActivateCircle with zero circles. It is up to the screen to open
    // nothing; tst_TvHubScreen::circles checks that it does.
    QTest::newRow("no circles: OK asks to activate nothing")
        << ltr << noCircles << circle(0) << QList<int>{Qt::Key_Return} << circle(0) << A::ActivateCircle;
    QTest::newRow("carousel: backward returns to the circle")
        << ltr << full() << carousel(2) << QList<int>{Qt::Key_Left} << circle(2) << A::Handled;
    QTest::newRow("rtl carousel: right returns to the circle")
        << rtl << full() << carousel(2) << QList<int>{Qt::Key_Right} << circle(2) << A::Handled;
    QTest::newRow("carousel: forward and down pass on")
        << ltr << full() << carousel(2) << QList<int>{Qt::Key_Down} << carousel(2) << A::PassOn;
    QTest::newRow("carousel: forward passes on") << ltr << full() << carousel(2) << QList<int>{Qt::Key_Right} << carousel(2) << A::PassOn;
    QTest::newRow("carousel: OK opens the post") << ltr << full() << carousel(2) << QList<int>{Qt::Key_Select} << carousel(2) << A::OpenPost;
    QTest::newRow("up from a circle lights the gear") << ltr << full() << circle(1) << QList<int>{Qt::Key_Up} << header(0, 1) << A::Handled;
    QTest::newRow("up from the carousel keeps it for the way down")
        << ltr << full() << carousel(2) << QList<int>{Qt::Key_Up} << header(0, 2, true) << A::Handled;
    // Trace: Up gives header(0, 2, true), forward gives header(1, 2, true), and Down clears
    // topIndex back to -1. The result is carousel(2), whatever header item was lit.
    QTest::newRow("down from the header returns to the carousel")
        << ltr << full() << carousel(2) << QList<int>{Qt::Key_Up, Qt::Key_Right, Qt::Key_Down} << carousel(2) << A::Handled;
    QTest::newRow("down from the header returns to the circle")
        << ltr << full() << circle(1) << QList<int>{Qt::Key_Up, Qt::Key_Right, Qt::Key_Down} << circle(1) << A::Handled;
    // Five items give positions 0 to 4. The first four presses reach 4 and the fifth is absorbed,
    // with the action still Handled.
    QTest::newRow("header: forward to the end and no further")
        << ltr << full() << header(0) << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
        << header(4) << A::Handled;
    QTest::newRow("rtl header: left is forward") << rtl << full() << header(0) << QList<int>{Qt::Key_Left, Qt::Key_Left} << header(2) << A::Handled;
    QTest::newRow("rtl header: right is backward to the start")
        << rtl << full() << header(2) << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << header(0) << A::Handled;
    // Six items give positions 0 to 5. Six presses from 0 end on 5, one further than with the PIN
    // off.
    QTest::newRow("pin on: the lock pill adds one item")
        << ltr << pinOn << header(0) << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
        << header(5) << A::Handled;
    QTest::newRow("header: up passes on") << ltr << full() << header(3) << QList<int>{Qt::Key_Up} << header(3) << A::PassOn;
    QTest::newRow("header: OK runs the item") << ltr << full() << header(3) << QList<int>{Qt::Key_Enter} << header(3) << A::ActivateTop;
    QTest::newRow("circles: down passes on") << ltr << full() << circle(1) << QList<int>{Qt::Key_Down} << circle(1) << A::PassOn;
    QTest::newRow("circles: OK activates") << ltr << full() << circle(1) << QList<int>{Qt::Key_Return} << circle(1) << A::ActivateCircle;
    QTest::newRow("escape anywhere is the back action") << ltr << full() << header(2) << QList<int>{Qt::Key_Escape} << header(2) << A::Back;
    QTest::newRow("back key on the carousel is the back action") << rtl << full() << carousel(1) << QList<int>{Qt::Key_Back} << carousel(1) << A::Back;
    // Keys that the normalising doesn't turn into a navigation key are returned as PassOn and
    // leave the focus unchanged.
    QTest::newRow("other keys pass on") << ltr << full() << circle(0) << QList<int>{Qt::Key_A} << circle(0) << A::PassOn;
}

// Each step's focus is fed into the next call, so a multi-key row tests a walk rather than single
// moves. Only the final action is compared; PassOn is the starting value and is what an empty key
// list would produce.
void tst_TvHubFocus::hub()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(TvHubFocus::Layout, layout);
    QFETCH(TvHubFocus, start);
    QFETCH(QList<int>, keys);
    QFETCH(TvHubFocus, expected);
    QFETCH(TvHubFocus::Action, action);
    TvHubFocus focus = start;
    TvHubFocus::Action last = TvHubFocus::Action::PassOn;
    for (int k : keys) {
        const TvHubFocus::Result r = TvHubFocus::next(focus, normalised(k, direction), layout);
        focus = r.focus;
        last = r.action;
    }
    // Comparing the fields one by one makes a failure name the field that differs.
    QCOMPARE(focus.circleIndex, expected.circleIndex);
    QCOMPARE(focus.topIndex, expected.topIndex);
    QCOMPARE(focus.onCarousel, expected.onCarousel);
    QCOMPARE(last, action);
}

// The rows imply five posts per grid row. Down adds 5, Up subtracts 5, and sideways moves stop at
// a row's ends.
void tst_TvHubFocus::postsGrid_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("count");
    QTest::addColumn<TelegramPostsFocus>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<TelegramPostsFocus>("expected");
    QTest::addColumn<TelegramPostsFocus::Action>("action");
    using A = TelegramPostsFocus::Action;
    const auto ltr = Qt::LeftToRight;
    const auto rtl = Qt::RightToLeft;
    // 1 + 5 = 6, which is less than the 7 posts, so the move is allowed.
    QTest::newRow("7 posts: down from 1 goes to 6") << ltr << 7 << post(1) << QList<int>{Qt::Key_Down} << post(6) << A::Handled;
    // 3 + 5 = 8, which is not less than 7, so the focus stays. The key is still Handled rather
    // than passed on.
    QTest::newRow("7 posts: down from 3 does nothing") << ltr << 7 << post(3) << QList<int>{Qt::Key_Down} << post(3) << A::Handled;
    // Index 4 is the fifth and last column of the first row. Forward cannot wrap to index 5 on the
    // next row.
    QTest::newRow("forward from 4 stops at the row end") << ltr << 7 << post(4) << QList<int>{Qt::Key_Right} << post(4) << A::Handled;
    QTest::newRow("forward from the last post stays") << ltr << 7 << post(6) << QList<int>{Qt::Key_Right} << post(6) << A::Handled;
    QTest::newRow("rtl: left is forward") << rtl << 7 << post(0) << QList<int>{Qt::Key_Left, Qt::Key_Left} << post(2) << A::Handled;
    // Under RightToLeft, Key_Right is backward, so it moves from 6 to 5, the start of the second
    // row.
    QTest::newRow("rtl: right is backward") << rtl << 7 << post(7 - 1) << QList<int>{Qt::Key_Right} << post(5) << A::Handled;
    QTest::newRow("backward at a row start stays") << ltr << 7 << post(5) << QList<int>{Qt::Key_Left} << post(5) << A::Handled;
    // With 12 posts, 8 is in the second row, and 8 - 5 = 3.
    QTest::newRow("up from the second row") << ltr << 12 << post(8) << QList<int>{Qt::Key_Up} << post(3) << A::Handled;
    // From the first row, Up lights the app bar and keeps index 2, so a later Down returns to post
    // 2.
    QTest::newRow("up from the first row lights the header") << ltr << 7 << post(2) << QList<int>{Qt::Key_Up} << bar(2) << A::Handled;
    QTest::newRow("down from the header returns to the same post")
        << ltr << 7 << post(2) << QList<int>{Qt::Key_Up, Qt::Key_Down} << post(2) << A::Handled;
    // On the app bar, OK and back both give Back.
    QTest::newRow("header: OK is the back step") << ltr << 7 << bar(2) << QList<int>{Qt::Key_Return} << bar(2) << A::Back;
    QTest::newRow("header: back is the back step") << ltr << 7 << bar(2) << QList<int>{Qt::Key_Escape} << bar(2) << A::Back;
    QTest::newRow("header: sideways and up pass on") << ltr << 7 << bar(2) << QList<int>{Qt::Key_Left} << bar(2) << A::PassOn;
    QTest::newRow("header: up passes on") << ltr << 7 << bar(2) << QList<int>{Qt::Key_Up} << bar(2) << A::PassOn;
    QTest::newRow("grid: OK opens the post") << ltr << 7 << post(6) << QList<int>{Qt::Key_Select} << post(6) << A::Open;
    QTest::newRow("grid: back is the back step") << ltr << 7 << post(6) << QList<int>{Qt::Key_Escape} << post(6) << A::Back;
    // With count 0, which covers loading and an empty list, the grid takes only Up (to the bar)
    // and back. The other arrows pass on.
    QTest::newRow("loading or empty: up lights the header") << ltr << 0 << post(0) << QList<int>{Qt::Key_Up} << bar(0) << A::Handled;
    QTest::newRow("loading or empty: other arrows pass on") << rtl << 0 << post(0) << QList<int>{Qt::Key_Left} << post(0) << A::PassOn;
    QTest::newRow("loading or empty: down passes on") << ltr << 0 << post(0) << QList<int>{Qt::Key_Down} << post(0) << A::PassOn;
    QTest::newRow("loading or empty: back is the back step") << ltr << 0 << post(0) << QList<int>{Qt::Key_Back} << post(0) << A::Back;
}

// Same fold as hub(), here with the post count as the only layout input.
void tst_TvHubFocus::postsGrid()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, count);
    QFETCH(TelegramPostsFocus, start);
    QFETCH(QList<int>, keys);
    QFETCH(TelegramPostsFocus, expected);
    QFETCH(TelegramPostsFocus::Action, action);
    TelegramPostsFocus focus = start;
    TelegramPostsFocus::Action last = TelegramPostsFocus::Action::PassOn;
    for (int k : keys) {
        const TelegramPostsFocus::Result r = TelegramPostsFocus::next(focus, normalised(k, direction), count);
        focus = r.focus;
        last = r.action;
    }
    QCOMPARE(focus.index, expected.index);
    QCOMPARE(focus.appBarFocused, expected.appBarFocused);
    QCOMPARE(last, action);
}

// The action column holds a plain int because TelegramPostDetailScreen::Action has no meta-type
// declaration at the top of the file.
void tst_TvHubFocus::postDetail_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("appBar");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("expectedAppBar");
    QTest::addColumn<int>("action");
    using A = TelegramPostDetailScreen::Action;
    QTest::newRow("OK on the search button searches") << Qt::LeftToRight << false << QList<int>{Qt::Key_Return} << false << int(A::Search);
    // Up moves to the app bar, and OK there gives Back. appBarFocused stays true after the OK.
    QTest::newRow("up then OK closes") << Qt::RightToLeft << false << QList<int>{Qt::Key_Up, Qt::Key_Return} << true << int(A::Back);
    QTest::newRow("down returns to the button") << Qt::LeftToRight << true << QList<int>{Qt::Key_Down} << false << int(A::Handled);
    QTest::newRow("left and right pass on") << Qt::RightToLeft << false << QList<int>{Qt::Key_Left} << false << int(A::PassOn);
    QTest::newRow("back closes") << Qt::LeftToRight << false << QList<int>{Qt::Key_Escape} << false << int(A::Back);
}

void tst_TvHubFocus::postDetail()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, appBar);
    QFETCH(QList<int>, keys);
    QFETCH(bool, expectedAppBar);
    QFETCH(int, action);
    // The Result works as both state and output: each call reads only the previous appBarFocused,
    // and the action of the last key is what remains to be checked.
    TelegramPostDetailScreen::Result r{appBar, TelegramPostDetailScreen::Action::PassOn};
    for (int k : keys) r = TelegramPostDetailScreen::next(r.appBarFocused, normalised(k, direction));
    QCOMPARE(r.appBarFocused, expectedAppBar);
    QCOMPARE(int(r.action), action);
}

QTEST_MAIN(tst_TvHubFocus)
#include "tst_TvHubFocus.moc"
