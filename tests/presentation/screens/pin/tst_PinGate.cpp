// The parent PIN gate: its key grid under both directions, the walks to the default and to a
// stored PIN by the remote, a refused PIN's vibration, shake, red dots and clearing, taps, and the
// keys it passes on.
#include "helpers/AppLocale.h"
#include "helpers/Translator.h"
#include "logic/cubits/ProfileCubit.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Units.h"
#include "presentation/Routes.h"
#include "presentation/screens/pin/PinGateDots.h"
#include "presentation/screens/pin/PinGateFocus.h"
#include "presentation/screens/pin/PinGateKey.h"
#include "presentation/screens/pin/PinGateScreen.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidTapEffect.h"
#include "presentation/widgets/ShakeFeedback.h"
#include "support/AppHolders.h"
#include "support/TempStore.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"
#include "support/ui/StandInPage.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>

using Model = PinGateFocus::Model;
using Action = PinGateFocus::Action;
// Registering Model and Action as metatypes lets QTest::addColumn and QFETCH carry them through
// the move table, which passes focus positions and actions as row data.
Q_DECLARE_METATYPE(PinGateFocus::Model)
Q_DECLARE_METATYPE(PinGateFocus::Action)

namespace {

// Records the keys that travel past the page to the navigator.
class KeyRecorder final : public QObject {
public:
    // Key codes of the presses that reached the navigator, in arrival order; escapeAndBackTravelOn
    // compares the whole list, so a key passed on twice would show up as an extra entry.
    QList<int> keys;

protected:
    // Only key presses are recorded; releases and all other events are ignored. Returning false
    // lets every event carry on to the navigator, so recording never changes what the navigator
    // does with it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent *>(event)->key();
        return false;
    }
};

// The gate opened by its route in a 1280 × 720 window, over a fresh store (with `storedPin`
// when given); the kid home is a plain page.
struct World {
    // Members are built in declaration order, so the store must come before app, which waits for
    // it to open.
    TempStore store;
    // The constructor writes parent_pin here before the gate route is shown, so the screen sees
    // the stored PIN when it opens.
    KeyValueStore *app = store.awaitOpen();
    // Gives the tests the SelectedChildCubit, to check that a right PIN leaves no child chosen.
    AppHolders holders;
    QWidget window;
    Navigator *nav = nullptr;
    PinGateScreen *screen = nullptr;
    KeyRecorder passed;
    // Counts calls of the haptic hook installed below: a right PIN leaves it at 0, one refused PIN
    // makes it 1.
    int vibrations = 0;
    // Run right after each vibration, before the 500 ms clearing can come.
    std::function<void()> afterVibration;

    explicit World(bool rtl = false, const QString &storedPin = {})
    {
        // Only a non-empty storedPin is written, so World() and World(rtl) leave the key absent
        // and the gate checks against its default (the rows expect 9468).
        if (!storedPin.isEmpty()) app->write(QStringLiteral("parent_pin"), storedPin.toStdString());
        // The hook replaces the vibration for the whole process and counts calls. The zero-delay
        // single shot runs afterVibration only once the event loop turns, after the refusing code
        // has returned, so the test sees the refused state (red look, four digits) before the 500
        // ms clearing.
        ShakeFeedback::setHapticFeedback([this] {
            ++vibrations;
            QTimer::singleShot(0, &window, [this] {
                if (afterVibration) afterVibration();
            });
        });
        nav = TestWindow::withNavigator(window, rtl);
        // Plain pages for every route give the gate's navigation to the kid home somewhere to
        // land; the gate's own route is then registered with the real screen.
        StandInPage::addRoutes(*nav, Routes::all());
        nav->addRoute(QString::fromLatin1(Routes::pin), [] { return new PinGateScreen; });
        nav->installEventFilter(&passed);
        // Replacing the whole stack leaves the gate as the only page, which is why a right PIN
        // ends with just /welcome and escape closes nothing.
        nav->replaceAllNamed(QString::fromLatin1(Routes::pin));
        // qobject_cast yields null if the current page is not a PinGateScreen;
        // rightPinOpensTheKidHomeAlone checks for that first.
        screen = qobject_cast<PinGateScreen *>(nav->currentPage());
        // The result is ignored; the tests wait for the screen's focus with QTRY_VERIFY instead.
        [[maybe_unused]] const bool shown = TestWindow::showActive(window);
    }
    ~World()
    {
        // The hook captures this, so it is cleared before the World goes; the Units window is
        // reset so the next test starts without one.
        ShakeFeedback::setHapticFeedback({});
        Units::setWindow(nullptr);
    }

    void key(int k)
    {
        // Keys go to whichever widget holds the focus, falling back to the screen, just as a
        // remote's keys would.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : screen, Qt::Key(k));
    }
    // Walks to the digit with the arrows from where the focus is, as a remote would, then OK.
    void enter(const QString &digit)
    {
        // Direction decides which arrow raises the column: under right-to-left Left does, as the
        // move table's "arabic: left from 1 reaches 2" row shows.
        const bool rtl = screen->layoutDirection() == Qt::RightToLeft;
        // These stay 0 if the label is missing from the grid; the check before OK then fails
        // instead of pressing a wrong key.
        int row = 0;
        int column = 0;
        // The whole grid is scanned for the label: "8" is found at row 2 column 1, "0" at row 3
        // column 1 and "back" at row 3 column 2.
        for (int r = 0; r < PinGateFocus::kRows; ++r)
            for (int c = 0; c < PinGateFocus::kColumns; ++c)
                if (PinGateFocus::labelAt(r, c) == digit) row = r, column = c;
        // Columns first outside the bottom row, so the blank cell is never in the way.
        const auto columns = [&] {
            while (screen->focusPosition().column < column) key(rtl ? Qt::Key_Left : Qt::Key_Right);
            while (screen->focusPosition().column > column) key(rtl ? Qt::Key_Right : Qt::Key_Left);
        };
        // From the bottom row the walk steps up first. E.g. from back (3,2) to 7 (2,0): Up to
        // (2,2), then Left twice to (2,0); staying in row 3, Left would stop at 0.
        if (screen->focusPosition().row == 3) key(Qt::Key_Up);
        columns();
        while (screen->focusPosition().row < row) key(Qt::Key_Down);
        while (screen->focusPosition().row > row) key(Qt::Key_Up);
        // Catches a walk that stalled against a clamped edge, before OK presses the wrong key.
        QCOMPARE(PinGateFocus::labelAt(screen->focusPosition().row, screen->focusPosition().column), digit);
        key(Qt::Key_Return);
    }
};

} // namespace

class tst_PinGate final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends the store's files to test locations instead of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // Loading the app fonts keeps layout and screenshots the same on every machine.
        MyThemApp::loadFonts();
    }

    void move_data()
    {
        // The rows cover the pure focus model: clamping at every edge, the blank cell left of 0,
        // the mirrored arrows under right-to-left, the three keys that press, and keys handed
        // back.
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<Model>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<Model>("to");
        QTest::addColumn<Action>("action");
        const auto ltr = Qt::LeftToRight;
        const auto rtl = Qt::RightToLeft;
        QTest::newRow("right from 1") << ltr << Model{0, 0} << int(Qt::Key_Right) << Model{0, 1} << Action::Handled;
        QTest::newRow("left from 1 stays") << ltr << Model{0, 0} << int(Qt::Key_Left) << Model{0, 0} << Action::Handled;
        QTest::newRow("right from 3 stays") << ltr << Model{0, 2} << int(Qt::Key_Right) << Model{0, 2} << Action::Handled;
        QTest::newRow("up from 2 stays") << ltr << Model{0, 1} << int(Qt::Key_Up) << Model{0, 1} << Action::Handled;
        QTest::newRow("down from 7 stays") << ltr << Model{2, 0} << int(Qt::Key_Down) << Model{2, 0} << Action::Handled;
        QTest::newRow("down from 8 reaches 0") << ltr << Model{2, 1} << int(Qt::Key_Down) << Model{3, 1} << Action::Handled;
        QTest::newRow("down from 9 reaches back") << ltr << Model{2, 2} << int(Qt::Key_Down) << Model{3, 2} << Action::Handled;
        QTest::newRow("left from 0 stays") << ltr << Model{3, 1} << int(Qt::Key_Left) << Model{3, 1} << Action::Handled;
        QTest::newRow("left from back reaches 0") << ltr << Model{3, 2} << int(Qt::Key_Left) << Model{3, 1} << Action::Handled;
        QTest::newRow("up from 0 reaches 8") << ltr << Model{3, 1} << int(Qt::Key_Up) << Model{2, 1} << Action::Handled;
        QTest::newRow("arabic: left from 1 reaches 2") << rtl << Model{0, 0} << int(Qt::Key_Left) << Model{0, 1} << Action::Handled;
        QTest::newRow("arabic: right from 1 stays") << rtl << Model{0, 0} << int(Qt::Key_Right) << Model{0, 0} << Action::Handled;
        QTest::newRow("arabic: right from back reaches 0") << rtl << Model{3, 2} << int(Qt::Key_Right) << Model{3, 1} << Action::Handled;
        QTest::newRow("return presses") << ltr << Model{1, 1} << int(Qt::Key_Return) << Model{1, 1} << Action::Press;
        QTest::newRow("enter presses") << ltr << Model{1, 1} << int(Qt::Key_Enter) << Model{1, 1} << Action::Press;
        QTest::newRow("select presses") << rtl << Model{3, 2} << int(Qt::Key_Select) << Model{3, 2} << Action::Press;
        QTest::newRow("escape passes on") << ltr << Model{1, 1} << int(Qt::Key_Escape) << Model{1, 1} << Action::PassOn;
        QTest::newRow("back passes on") << ltr << Model{1, 1} << int(Qt::Key_Back) << Model{1, 1} << Action::PassOn;
        QTest::newRow("a letter passes on") << ltr << Model{1, 1} << int(Qt::Key_A) << Model{1, 1} << Action::PassOn;
    }
    void move()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(Model, from);
        QFETCH(int, key);
        QFETCH(Model, to);
        QFETCH(Action, action);
        // next is checked without any widget: it maps a position, a key and a direction to the new
        // position and an action.
        const PinGateFocus::Result r = PinGateFocus::next(from, key, direction);
        QCOMPARE(r.focus, to);
        QCOMPARE(r.action, action);
    }

    void rightPinOpensTheKidHomeAlone_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("pin");
        QTest::newRow("default 9468") << false << QString() << "9468";
        QTest::newRow("default 9468, Arabic") << true << QString() << "9468";
        QTest::newRow("stored 1357") << false << "1357" << "1357";
        QTest::newRow("stored 1357, Arabic") << true << "1357" << "1357";
    }
    void rightPinOpensTheKidHomeAlone()
    {
        QFETCH(bool, rtl);
        QFETCH(QString, stored);
        QFETCH(QString, pin);
        World w(rtl, stored);
        QVERIFY(w.screen);
        // Waiting for focus first makes sure the arrow keys of the walk land on the gate.
        QTRY_VERIFY(w.screen->hasFocus());
        // Each digit is reached by an arrow walk from wherever the previous one left the focus,
        // then OK.
        for (const QChar d : pin) w.enter(QString(d));
        QCOMPARE(w.screen->digits(), pin);
        QCOMPARE(w.vibrations, 0);
        QVERIFY(!w.screen->errorLook());
        // Not at once: 150 ms later, with no page left below it and no child chosen.
        QCOMPARE(w.nav->currentRouteName(), QStringLiteral("/pin"));
        QTRY_COMPARE(w.nav->stackRouteNames(), QStringList{QStringLiteral("/welcome")});
        // No member is selected on the way to the kid home.
        QVERIFY(!w.holders.get<SelectedChildCubit>()->state()->member);
    }

    void wrongPinShakesAndClears_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("pin");
        QTest::newRow("not the default") << QString() << "1111";
        // The stored PIN replaces the default: with 1357 stored, 9468 is refused.
        QTest::newRow("the default while another is stored") << "1357" << "9468";
    }
    void wrongPinShakesAndClears()
    {
        QFETCH(QString, stored);
        QFETCH(QString, pin);
        World w(false, stored);
        QTRY_VERIFY(w.screen->hasFocus());
        // A snapshot taken inside afterVibration, in the window between the refusal and the 500 ms
        // clearing.
        struct Seen {
            bool errorLook = false;
            bool redDots = false;
            QString digits;
            QString afterFifth;
            qreal offset = 0;
        };
        // Stays empty until the hook has run; QTRY_VERIFY below waits on it.
        std::optional<Seen> seen;
        w.afterVibration = [&] {
            Seen s{w.screen->errorLook(), w.screen->dots()->errorLook(), w.screen->digits(), {}, 0};
            // A fifth digit is ignored.
            QTest::keyClick(w.screen, Qt::Key_Return);
            s.afterFifth = w.screen->digits();
            // The dots swing while the shake runs (stepped to a moment of the swing).
            for (QVariantAnimation *a : w.screen->findChildren<QVariantAnimation *>())
                if (a->duration() == ShakeFeedback::kDurationMs && a->state() == QAbstractAnimation::Running)
                    a->setCurrentTime(125);
            s.offset = w.screen->shakeOffset();
            seen = s;
            Screenshot::save(&w.window, QStringLiteral("pin-gate-error-en"));
        };
        for (const QChar d : pin) w.enter(QString(d));
        // Exactly one vibration right after the fourth digit; the snapshot comes later from the
        // event loop, hence the QTRY that follows.
        QCOMPARE(w.vibrations, 1);
        QTRY_VERIFY(seen);
        QVERIFY(seen->errorLook);
        QVERIFY(seen->redDots);
        QCOMPARE(seen->digits, pin);
        QCOMPARE(seen->afterFifth, pin);
        QVERIFY2(std::abs(seen->offset - ShakeFeedback::offsetAt(125.0 / ShakeFeedback::kDurationMs)) < 0.01,
                 qPrintable(QString::number(seen->offset)));
        // Cleared after 500 ms, the red look staying over no digits.
        QTRY_VERIFY(w.screen->digits().isEmpty());
        QVERIFY(w.screen->errorLook());
        QCOMPARE(w.screen->dots()->filled(), 0);
        // Waits for the shake animation to come to rest at zero.
        QTRY_COMPARE(w.screen->shakeOffset(), 0.0);
        QCOMPARE(w.nav->currentRouteName(), QStringLiteral("/pin"));
        // The next digit turns them back with one filled dot.
        w.key(Qt::Key_Return);
        QCOMPARE(w.screen->digits().size(), 1);
        QVERIFY(!w.screen->errorLook());
        QCOMPARE(w.screen->dots()->filled(), 1);
        QVERIFY(!w.screen->dots()->errorLook());
    }

    void backspaceAndTaps()
    {
        World w;
        QTRY_VERIFY(w.screen->hasFocus());
        // Backspace on no digits does nothing.
        QTest::mouseClick(w.screen->keyAt(3, 2), Qt::LeftButton);
        QCOMPARE(w.screen->digits(), QString());
        // Taps type without moving the remote's focus.
        QTest::mouseClick(w.screen->keyAt(2, 2), Qt::LeftButton);
        QTest::mouseClick(w.screen->keyAt(3, 1), Qt::LeftButton);
        QCOMPARE(w.screen->digits(), QStringLiteral("90"));
        // The focus stays at (0,0), where the gate starts.
        QCOMPARE(w.screen->focusPosition(), (Model{0, 0}));
        QVERIFY(w.screen->keyViewAt(0, 0)->isFocused());
        // The blank cell left of 0 has no key.
        QVERIFY(!w.screen->keyAt(3, 0));
        // Back by the remote.
        w.enter(QStringLiteral("back"));
        QCOMPARE(w.screen->digits(), QStringLiteral("9"));
        // After a tap the keys go on from the focus the model holds.
        QTRY_VERIFY(w.screen->hasFocus());
        // Up from back lands on 9 at (2,2), so the model kept the position the walk left, whatever
        // was tapped before.
        w.key(Qt::Key_Up);
        QCOMPARE(w.screen->focusPosition(), (Model{2, 2}));
    }

    void escapeAndBackTravelOn()
    {
        World w;
        QTRY_VERIFY(w.screen->hasFocus());
        w.key(Qt::Key_Escape);
        w.key(Qt::Key_Back);
        // Seeing both keys at the navigator shows the gate handed them on rather than eating them.
        QCOMPARE(w.passed.keys, (QList<int>{Qt::Key_Escape, Qt::Key_Back}));
        // Alone, nothing closes it.
        QCOMPARE(w.nav->stackRouteNames(), QStringList{QStringLiteral("/pin")});
    }

    void screenshots_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("en") << false;
        QTest::newRow("ar") << true;
    }
    void screenshots()
    {
        QFETCH(bool, rtl);
        World w(rtl);
        QTRY_VERIFY(w.screen->hasFocus());
        // Two digits fill two dots for the picture.
        w.enter(QStringLiteral("1"));
        w.enter(QStringLiteral("5"));
        QCOMPARE(w.screen->digits(), QStringLiteral("15"));
        // Under right-to-left the first column lies on the right.
        const QPoint one = w.screen->keyAt(0, 0)->mapTo(w.screen, QPoint(0, 0));
        const QPoint three = w.screen->keyAt(0, 2)->mapTo(w.screen, QPoint(0, 0));
        QCOMPARE(one.x() > three.x(), rtl);
        Screenshot::save(&w.window, rtl ? QStringLiteral("pin-gate-ar") : QStringLiteral("pin-gate-en"));
    }

    void keyWalk_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("arabic") << true;
        QTest::newRow("english") << false;
    }
    // Every key of the grid tried with each key of the remote: the arrows and OK are the gate's,
    // even where they move nothing; back travels on. The PINs typed on the way are all wrong.
    void keyWalk()
    {
        QFETCH(bool, rtl);
        // A stored 9999 replaces the default, so walking the digits does not type the default PIN.
        World w(rtl, QStringLiteral("9999"));
        QTRY_VERIFY(w.screen->hasFocus());
        // QPointer turns null if the gate is destroyed, letting position return an empty string
        // instead of reading a deleted screen.
        QPointer<PinGateScreen> screen = w.screen;
        KeyWalk walk;
        walk.nav = w.nav;
        // Each restart puts a fresh gate alone on the stack and waits for its focus; the wait's
        // result is ignored.
        walk.start = [&] {
            w.nav->replaceAllNamed(QString::fromLatin1(Routes::pin));
            screen = w.screen = qobject_cast<PinGateScreen *>(w.nav->currentPage());
            [[maybe_unused]] const bool focused = QTest::qWaitFor([&] { return screen && screen->hasFocus(); });
        };
        // Positions are named by the focused key's label, e.g. "key 5" or "key back".
        walk.position = [&] {
            if (!screen) return QString();
            const Model f = screen->focusPosition();
            return QStringLiteral("key ") + PinGateFocus::labelAt(f.row, f.column);
        };
        // Only the go-back key is expected to reach the navigator; every other key must stay with
        // the gate.
        walk.passesOn = [](const QString &, int key) { return key == Qt::Key_Back; };
        const QStringList problems = walk.run();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // Ten digits and the backspace.
        QCOMPARE(walk.visited.size(), 11);
        // However many wrong PINs were typed, the gate is still the only page.
        QCOMPARE(w.nav->stackRouteNames(), QStringList{QString::fromLatin1(Routes::pin)});
    }
};

QTEST_MAIN(tst_PinGate)
#include "tst_PinGate.moc"
