// The kid home's pure rules: which feature circles a child's hidden features leave, and the
// remote's walk over the circles, the badge row and the two corners in both text directions,
// with the navigation sound only where the focus of the circles and corners really moves.
#include "platform/ui/Keys.h"
#include "presentation/screens/welcome/WelcomeFeature.h"
#include "presentation/screens/welcome/WelcomeFocus.h"

#include <QKeyEvent>
#include <QTest>

namespace {
using Focus = WelcomeFocus;
using Action = WelcomeFocus::Action;

// A focus resting on a place with no badge. As the rows below use it, place 0 is the switch-child
// corner, 1 to 4 are the feature circles by number and 5 is the exit corner.
Focus on(int focused) { return Focus{focused, std::nullopt}; }
// A focus inside the badge row. The first field keeps the corner the walk came from, defaulting to
// switch child. For example, badge(2, 5) is the last of three badges entered backward from the
// exit.
Focus badge(int index, int corner = Focus::kSwitchChild) { return Focus{corner, index}; }
} // namespace

// Registers both types with the meta-type system so that addColumn and QFETCH can carry them as
// data columns.
Q_DECLARE_METATYPE(Focus)
Q_DECLARE_METATYPE(Action)

class tst_WelcomeFocus final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row lists the hidden words, the feature numbers expected to stay visible and the
    // expected first focus. A TV circle (1) goes only when live_tv, movies and series are all
    // hidden. Games hides 3, comics hides 2 and youtube hides 4. Matching is exact and
    // case-sensitive, so "LIVE_TV" or an empty word hides nothing. A repeated word counts once.
    void hiddenFeatures_data()
    {
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QList<int>>("visible");
        QTest::addColumn<int>("initial");
        QTest::newRow("nothing hidden") << QStringList{} << QList<int>{1, 2, 3, 4} << 1;
        QTest::newRow("two TV kinds keep TV") << QStringList{"live_tv", "movies"} << QList<int>{1, 2, 3, 4} << 1;
        QTest::newRow("one TV kind keeps TV") << QStringList{"series"} << QList<int>{1, 2, 3, 4} << 1;
        QTest::newRow("all TV kinds and games")
            << QStringList{"live_tv", "movies", "series", "games"} << QList<int>{2, 4} << 2;
        QTest::newRow("the demo's Lina: movies, series, games")
            << QStringList{"movies", "series", "games"} << QList<int>{1, 2, 4} << 1;
        QTest::newRow("words outside the map hide nothing")
            << QStringList{"radio", "LIVE_TV", "tv", ""} << QList<int>{1, 2, 3, 4} << 1;
        QTest::newRow("storybooks and YouTube") << QStringList{"comics", "youtube"} << QList<int>{1, 3} << 1;
        QTest::newRow("everything: the switch-child corner")
            << QStringList{"live_tv", "movies", "series", "comics", "games", "youtube"} << QList<int>{} << 0;
        QTest::newRow("repeated words") << QStringList{"games", "games"} << QList<int>{1, 2, 4} << 1;
    }
    // Chains the two mappings the way the screen does, from words to hidden numbers to the visible
    // numbers in order. The initial focus is then checked against that list.
    void hiddenFeatures()
    {
        QFETCH(QStringList, hidden);
        QFETCH(QList<int>, visible);
        QFETCH(int, initial);
        const QList<int> shown = WelcomeFeature::visibleNumbers(WelcomeFeature::hiddenNumbers(hidden));
        QCOMPARE(shown, visible);
        // The initial focus is the first visible circle with no badge. It falls back to place 0
        // when the list is empty, as the "everything" row shows.
        QCOMPARE(WelcomeFocus::initial(shown), on(initial));
    }

    // The feature table has a fixed order of exactly four entries. Only its routes and a few looks
    // are pinned here.
    void featureTable()
    {
        const QList<WelcomeFeature> &all = WelcomeFeature::all();
        QCOMPARE(all.size(), 4);
        QStringList routes;
        for (const WelcomeFeature &f : all) routes << f.route;
        QCOMPARE(routes, (QStringList{"/tv", "/comics", "/games", "/youtube"}));
        QCOMPARE(all[0].color, QRgb(0xFF4DA3FF));
        QCOMPARE(all[3].icon, char32_t(0xf167));
        QCOMPARE(all[3].iconStyle, FaIcon::Style::Brands);
    }

    // Each row gives the text direction, the visible circles and the badge count. It then gives
    // the start focus, a key sequence, the expected final focus and the number of moves that set
    // the sound flag.
    void move_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QList<int>>("visible");
        QTest::addColumn<int>("badges");
        QTest::addColumn<Focus>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<Focus>("expected");
        QTest::addColumn<int>("sounds");
        const auto ltr = Qt::LeftToRight;
        const auto rtl = Qt::RightToLeft;
        const QList<int> all{1, 2, 3, 4};
        const QList<int> none;
        // These are raw Qt keys. move() turns them into remote keys through Keys::normalize with
        // the row's direction, which is why Left walks forward in rtl.
        const int L = Qt::Key_Left, R = Qt::Key_Right, U = Qt::Key_Up, D = Qt::Key_Down;

        QTest::newRow("forward along the circles") << ltr << all << 0 << on(1) << QList<int>{R, R} << on(3) << 2;
        QTest::newRow("rtl: left is forward") << rtl << all << 0 << on(1) << QList<int>{L, L} << on(3) << 2;
        // The walk never wraps. At either end of the circles the focus stays put and no sound is
        // flagged.
        QTest::newRow("forward at the last stays, silent") << ltr << all << 0 << on(4) << QList<int>{R} << on(4) << 0;
        QTest::newRow("backward at the first stays") << ltr << all << 0 << on(1) << QList<int>{L} << on(1) << 0;
        QTest::newRow("rtl: right at the first stays") << rtl << all << 0 << on(1) << QList<int>{R} << on(1) << 0;
        // Down from any circle jumps straight to the exit corner (5), whatever circle it starts
        // on, and counts one sound.
        QTest::newRow("down on a circle is the exit") << ltr << all << 3 << on(2) << QList<int>{D} << on(5) << 1;
        QTest::newRow("up on a circle does nothing") << ltr << all << 3 << on(3) << QList<int>{U} << on(3) << 0;
        // Forward goes to the next visible number rather than number + 1. With {2, 4}, focus 2
        // moves to 4.
        QTest::newRow("skips hidden circles") << ltr << QList<int>{2, 4} << 0 << on(2) << QList<int>{R} << on(4) << 1;
        // Up from either corner lands on the last visible circle. With all four shown, that is
        // circle 4.
        QTest::newRow("up on the switch-child corner: the last circle")
            << ltr << all << 3 << on(0) << QList<int>{U} << on(4) << 1;
        // With only {1, 2} visible, Up from the exit lands on 2. The rtl direction does not change
        // Up.
        QTest::newRow("up on the exit corner: the last circle") << rtl << QList<int>{1, 2} << 3 << on(5) << QList<int>{U}
                                                                << on(2) << 1;
        QTest::newRow("corners: down and outward do nothing")
            << ltr << all << 0 << on(0) << QList<int>{D, L} << on(0) << 0;
        QTest::newRow("exit corner: down and outward do nothing")
            << ltr << all << 0 << on(5) << QList<int>{D, R} << on(5) << 0;

        // The badge row between the corners; moves into, inside and out of it are silent.
        QTest::newRow("switch child, forward, walks every badge to the exit")
            << ltr << all << 3 << on(0) << QList<int>{R, R, R, R} << on(5) << 0;
        // With three badges, backward from the exit takes four keys: 5, then badge 2, 1, 0, then
        // the switch-child corner 0. Badge moves flag no sound, so the count stays 0.
        QTest::newRow("and back again") << ltr << all << 3 << on(5) << QList<int>{L, L, L, L} << on(0) << 0;
        // In rtl, Left is forward. Three presses from corner 0 pass badges 0 and 1 and stop on
        // badge 2, the last of three.
        QTest::newRow("rtl: the same walk with left from the bottom-left corner")
            << rtl << all << 3 << on(0) << QList<int>{L, L, L} << badge(2) << 0;
        QTest::newRow("rtl: and on to the exit") << rtl << all << 3 << on(0) << QList<int>{L, L, L, L} << on(5) << 0;
        // Entering the row from the exit picks the last badge and records corner 5 in the first
        // field.
        QTest::newRow("rtl: right from the exit enters at the last badge")
            << rtl << all << 3 << on(5) << QList<int>{R} << badge(2, 5) << 0;
        // Up from any badge goes to the last visible circle (3 here) without a sound, unlike Up
        // from a corner.
        QTest::newRow("up from a badge: the last circle") << ltr << QList<int>{1, 2, 3} << 3 << badge(1)
                                                          << QList<int>{U} << on(3) << 0;
        // Down inside the badge row comes back as PassOn. move() then skips it, so the focus is
        // unchanged.
        QTest::newRow("down on a badge passes on") << ltr << all << 3 << badge(1) << QList<int>{D} << badge(1) << 0;
        // With no badges, forward from switch child goes straight to the exit. That is a corner
        // move, so it is flagged.
        QTest::newRow("without badges, forward from switch child is the exit")
            << ltr << all << 0 << on(0) << QList<int>{R} << on(5) << 1;
        // In rtl, Right is backward, so from the exit it reaches switch child.
        QTest::newRow("without badges, backward from the exit is switch child")
            << rtl << all << 0 << on(5) << QList<int>{R} << on(0) << 1;

        // No circle at all.
        QTest::newRow("no circles: up from switch child is the exit")
            << ltr << none << 0 << on(0) << QList<int>{U} << on(5) << 1;
        // With no circles there is nowhere above the exit, so Up is handled without moving.
        QTest::newRow("no circles: up from the exit does nothing") << ltr << none << 0 << on(5) << QList<int>{U}
                                                                   << on(5) << 0;
        // With no circles, forward from switch child still enters the badge row at its first
        // badge.
        QTest::newRow("no circles: forward from switch child is the first badge")
            << ltr << none << 2 << on(0) << QList<int>{R} << badge(0) << 0;
        // With no circles, Up from a badge has no circle to reach and goes to the switch-child
        // corner instead, silently.
        QTest::newRow("no circles: up from a badge is switch child")
            << ltr << none << 2 << badge(1) << QList<int>{U} << on(0) << 0;
    }
    // Replays the keys one at a time. Each key is normalised for the row's direction and given to
    // next() with the visible list and badge count. A handled move's focus becomes the start of
    // the next key, and its sound flags are counted.
    void move()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QList<int>, visible);
        QFETCH(int, badges);
        QFETCH(Focus, start);
        QFETCH(QList<int>, keys);
        QFETCH(Focus, expected);
        QFETCH(int, sounds);
        Focus focus = start;
        int played = 0;
        for (const int k : keys) {
            QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
            const WelcomeFocus::Result r = WelcomeFocus::next(focus, Keys::normalize(&event, direction), {visible, badges});
            // PassOn leaves the focus as it was. Every other result of a movement key must be
            // Handled.
            if (r.action == Action::PassOn) continue;
            QCOMPARE(r.action, Action::Handled);
            focus = r.focus;
            if (r.sound) ++played;
        }
        QCOMPARE(focus, expected);
        QCOMPARE(played, sounds);
    }

    // Activation keys (Return, Enter, Select) give Activate on a place and ShowBadge on a badge.
    // Escape and Back give Exit anywhere, and a letter passes on.
    void actions_data()
    {
        QTest::addColumn<Focus>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<Action>("expected");
        QTest::newRow("OK on a circle") << on(2) << int(Qt::Key_Return) << Action::Activate;
        QTest::newRow("enter on a corner") << on(0) << int(Qt::Key_Enter) << Action::Activate;
        QTest::newRow("select on the exit") << on(5) << int(Qt::Key_Select) << Action::Activate;
        QTest::newRow("OK on a badge") << badge(1) << int(Qt::Key_Return) << Action::ShowBadge;
        QTest::newRow("escape on a circle") << on(1) << int(Qt::Key_Escape) << Action::Exit;
        QTest::newRow("back on a badge") << badge(0) << int(Qt::Key_Back) << Action::Exit;
        QTest::newRow("a letter passes on") << on(1) << int(Qt::Key_A) << Action::PassOn;
        QTest::newRow("a letter passes on from a badge") << badge(0) << int(Qt::Key_A) << Action::PassOn;
    }
    // For these non-movement actions, next() must return the start focus unchanged and set no
    // sound.
    void actions()
    {
        QFETCH(Focus, start);
        QFETCH(int, key);
        QFETCH(Action, expected);
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        const WelcomeFocus::Result r = WelcomeFocus::next(start, Keys::normalize(&event, Qt::LeftToRight), {{1, 2, 3, 4}, 3});
        QCOMPARE(r.action, expected);
        QCOMPARE(r.focus, start);
        QVERIFY(!r.sound);
    }

    // The last constructor argument marks the press as an auto-repeat. An otherwise forward Right
    // must then pass on instead of moving.
    void repeatsPassOn()
    {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        const WelcomeFocus::Result r = WelcomeFocus::next(on(1), Keys::normalize(&event, Qt::LeftToRight), {{1, 2, 3, 4}, 0});
        QCOMPARE(r.action, Action::PassOn);
    }
};

QTEST_MAIN(tst_WelcomeFocus)
#include "tst_WelcomeFocus.moc"
