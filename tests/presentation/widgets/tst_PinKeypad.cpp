/*
 * Tests a PIN keypad in two ways: the static PinKeypad::onKey, which maps a focus position, a key
 * and a layout direction to a new focus and an action, is checked as a pure function over data
 * rows, and the widget itself is driven in a shown window through Fixture, which records every
 * submission, exit and exit-focus change its callbacks report. Positions are (row, column): the
 * rows show row 0 holding 1 to 5, row 1 holding 6 to 0, and back alone at (2, 2), with the exit
 * flag marking a position above the grid. The error tests swap in a counting haptic hook, step the
 * shake animation by hand and restore an empty hook afterwards. gallery saves screenshots of three
 * keypads for both directions.
 */
#include "helpers/Translator.h"
#include "platform/ui/Units.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidTapEffect.h"
#include "presentation/widgets/PinKeypad.h"
#include "presentation/widgets/ShakeFeedback.h"
#include "support/ui/Screenshot.h"

#include <QHBoxLayout>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <memory>

using Focus = PinKeypad::Focus;
Q_DECLARE_METATYPE(PinKeypad::Focus)

namespace {
// Builds a Focus; exit defaults to false, meaning a grid key rather than the exit.
Focus at(int row, int column, bool exit = false) { return Focus{row, column, exit}; }

// A keypad in a shown window, with every report it makes recorded.
struct Fixture {
    // The keypad is given to the window's layout, so it is destroyed along with the window.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    PinKeypad *keypad = nullptr;
    QStringList submitted;
    int exits = 0;
    QList<bool> exitFocus;

    explicit Fixture(Qt::LayoutDirection direction = Qt::LeftToRight, bool error = false)
    {
        window->setLayoutDirection(direction);
        window->resize(640, 480);
        auto *layout = new QVBoxLayout(window.get());
        // Callbacks append each submitted PIN, count exits and record each exit-focus change as
        // true or false.
        keypad = new PinKeypad([this](const QString &d) { submitted << d; }, [this] { ++exits; },
                               [this](bool v) { exitFocus << v; }, error, 4);
        layout->addWidget(keypad, 0, Qt::AlignCenter);
        window->show();
        // On failure QVERIFY returns from the constructor; the failure is still recorded against
        // the running test.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void keys(const QList<int> &sequence)
    {
        for (int k : sequence) QTest::keyClick(keypad, Qt::Key(k));
    }
    // Clicks the key widget itself, so the input goes through the key's own click handling instead
    // of the remote focus.
    void tap(int row, int column) { QTest::mouseClick(keypad->keyAt(row, column), Qt::LeftButton); }
};

// The keypad's shake (inside its shake feedback), so that a test can step it instead of racing the clock.
QVariantAnimation *shakeOf(const Fixture &f)
{
    // The shake is recognised by a duration equal to kShakeMs; nullptr means no such animation is
    // a child of the keypad.
    for (QVariantAnimation *a : f.keypad->findChildren<QVariantAnimation *>())
        if (a->duration() == PinKeypad::kShakeMs) return a;
    return nullptr;
}
} // namespace

class tst_PinKeypad final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(MyThemApp::loadFonts());
    }

    void move_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<Focus>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<Focus>("expected");
        const auto ltr = Qt::LeftToRight;
        const auto rtl = Qt::RightToLeft;
        QTest::newRow("right to the next digit") << ltr << at(0, 0) << QList<int>{Qt::Key_Right} << at(0, 1);
        QTest::newRow("left at the start stays") << ltr << at(0, 0) << QList<int>{Qt::Key_Left} << at(0, 0);
        QTest::newRow("right at the row end stays") << ltr << at(0, 4) << QList<int>{Qt::Key_Right} << at(0, 4);
        QTest::newRow("down from 8 reaches back") << ltr << at(1, 2) << QList<int>{Qt::Key_Down} << at(2, 2);
        // Row 2 has a key only in column 2, so down from any other column of row 1 is blocked.
        QTest::newRow("down from 6 does nothing") << ltr << at(1, 0) << QList<int>{Qt::Key_Down} << at(1, 0);
        QTest::newRow("down from 9 does nothing") << ltr << at(1, 3) << QList<int>{Qt::Key_Down} << at(1, 3);
        QTest::newRow("down from 0 does nothing") << ltr << at(1, 4) << QList<int>{Qt::Key_Down} << at(1, 4);
        QTest::newRow("back cannot go sideways")
            << ltr << at(2, 2) << QList<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Down} << at(2, 2);
        QTest::newRow("back leaves upwards to 8") << ltr << at(2, 2) << QList<int>{Qt::Key_Up} << at(1, 2);
        // Going up keeps the column, which is why down from the exit lands back on 4.
        QTest::newRow("up on the top row is the exit") << ltr << at(0, 3) << QList<int>{Qt::Key_Up} << at(0, 3, true);
        QTest::newRow("down from the exit returns to the key")
            << ltr << at(0, 3) << QList<int>{Qt::Key_Up, Qt::Key_Down} << at(0, 3);
        QTest::newRow("exit passes left, right and up on")
            << ltr << at(0, 3, true) << QList<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up} << at(0, 3, true);
        // Traces 1 to 6, 7, 8 and then down to back.
        QTest::newRow("walk 1 to back") << ltr << at(0, 0)
                                        << QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}
                                        << at(2, 2);
        // In right-to-left layouts Left and Right swap roles; Up and Down do not.
        QTest::newRow("rtl: left is forward, 1 to 2") << rtl << at(0, 0) << QList<int>{Qt::Key_Left} << at(0, 1);
        QTest::newRow("rtl: right at the start stays") << rtl << at(0, 0) << QList<int>{Qt::Key_Right} << at(0, 0);
        QTest::newRow("rtl: right goes back 3 to 2") << rtl << at(0, 2) << QList<int>{Qt::Key_Right} << at(0, 1);
        QTest::newRow("rtl: up is still the exit") << rtl << at(0, 1) << QList<int>{Qt::Key_Up} << at(0, 1, true);
    }

    void move()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(Focus, start);
        QFETCH(QList<int>, keys);
        QFETCH(Focus, expected);
        Focus focus = start;
        // Only the focus is checked here; the actions are covered by keyActions.
        for (int k : keys) focus = PinKeypad::onKey(focus, k, direction).focus;
        QCOMPARE(focus, expected);
    }

    void keyActions_data()
    {
        QTest::addColumn<Focus>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("action");
        using A = PinKeypad::Action;
        QTest::newRow("grid select") << at(0, 0) << int(Qt::Key_Select) << int(A::Press);
        QTest::newRow("grid enter") << at(0, 0) << int(Qt::Key_Enter) << int(A::Press);
        QTest::newRow("grid return") << at(0, 0) << int(Qt::Key_Return) << int(A::Press);
        QTest::newRow("grid escape") << at(1, 1) << int(Qt::Key_Escape) << int(A::Exit);
        QTest::newRow("grid back") << at(1, 1) << int(Qt::Key_Back) << int(A::Exit);
        // A blocked move is still consumed, so the parent never sees it.
        QTest::newRow("grid blocked move is still handled") << at(1, 0) << int(Qt::Key_Down) << int(A::Handled);
        QTest::newRow("grid other key passes") << at(0, 0) << int(Qt::Key_5) << int(A::PassOn);
        QTest::newRow("exit select") << at(0, 0, true) << int(Qt::Key_Select) << int(A::Exit);
        QTest::newRow("exit escape") << at(0, 0, true) << int(Qt::Key_Escape) << int(A::Exit);
        QTest::newRow("exit back") << at(0, 0, true) << int(Qt::Key_Back) << int(A::Exit);
        QTest::newRow("exit down") << at(0, 0, true) << int(Qt::Key_Down) << int(A::Handled);
        // On the exit, keys it has no use for are passed on to the parent.
        QTest::newRow("exit up passes") << at(0, 0, true) << int(Qt::Key_Up) << int(A::PassOn);
        QTest::newRow("exit left passes") << at(0, 0, true) << int(Qt::Key_Left) << int(A::PassOn);
    }

    void keyActions()
    {
        QFETCH(Focus, focus);
        QFETCH(int, key);
        QFETCH(int, action);
        QCOMPARE(int(PinKeypad::onKey(focus, key, Qt::LeftToRight).action), action);
    }

    void repeatsAreIgnored()
    {
        // The last argument marks the event as an auto-repeat.
        const QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        // This overload takes the event itself, so the repeat flag can be seen.
        const auto result = PinKeypad::onKey(at(0, 0), &repeat, Qt::LeftToRight);
        QCOMPARE(result.focus, at(0, 0));
        QCOMPARE(result.action, PinKeypad::Action::PassOn);
    }

    void fourDigitsSubmitOnceAndAFifthIsIgnored()
    {
        Fixture f;
        QVERIFY(f.keypad->hasFocus());
        // 1, then 2, 7 (down from 2) and back to 1 by taps and keys mixed.
        f.keys({Qt::Key_Return, Qt::Key_Right, Qt::Key_Return, Qt::Key_Down, Qt::Key_Return});
        QCOMPARE(f.keypad->digits(), QStringLiteral("127"));
        QVERIFY(f.submitted.isEmpty());
        // The fourth digit comes from a tap on 0 and submits "1270" once.
        f.tap(1, 4);
        QCOMPARE(f.submitted, QStringList{QStringLiteral("1270")});
        QCOMPARE(f.keypad->digits(), QStringLiteral("1270"));
        // A tap types without moving the remote's focus.
        QCOMPARE(f.keypad->focusPosition(), at(1, 1));
        // A fifth digit, by tap or by key, changes nothing once four are entered.
        f.tap(0, 4);
        f.keys({Qt::Key_Return});
        QCOMPARE(f.submitted.size(), 1);
        QCOMPARE(f.keypad->digits(), QStringLiteral("1270"));
    }

    void backspaceAfterSubmitThenSubmitAgain()
    {
        Fixture f;
        for (int c : {0, 1, 2, 3}) f.tap(0, c);
        QCOMPARE(f.submitted, QStringList{QStringLiteral("1234")});
        // Back removes the last digit; a new fourth digit submits again, so a PIN is sent each
        // time the length reaches four.
        f.tap(2, 2);
        QCOMPARE(f.keypad->digits(), QStringLiteral("123"));
        f.tap(1, 3);
        QCOMPARE(f.submitted, (QStringList{QStringLiteral("1234"), QStringLiteral("1239")}));
        // Backspace by the remote on an empty keypad does nothing.
        Fixture g;
        // Right to 2, down to 7, right to 8, down to back.
        g.keys({Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down});
        QCOMPARE(g.keypad->focusPosition(), at(2, 2));
        g.keys({Qt::Key_Return});
        QCOMPARE(g.keypad->digits(), QString());
    }

    void exitPosition()
    {
        Fixture f;
        // Right twice reaches 3 at (0, 2); Up moves to the exit above it and reports true.
        f.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Up});
        QCOMPARE(f.keypad->focusPosition(), at(0, 2, true));
        QCOMPARE(f.exitFocus, QList<bool>{true});
        f.keys({Qt::Key_Down});
        QCOMPARE(f.keypad->focusPosition(), at(0, 2));
        QCOMPARE(f.exitFocus, (QList<bool>{true, false}));
        // Select on the exit calls the exit callback once.
        f.keys({Qt::Key_Up, Qt::Key_Select});
        QCOMPARE(f.exits, 1);
        QVERIFY(f.keypad->digits().isEmpty());
        // Escape on the grid leaves as well.
        f.keys({Qt::Key_Down, Qt::Key_Escape});
        QCOMPARE(f.exits, 2);
    }

    void unusedKeysTravelToTheParent()
    {
        Fixture f;
        f.keys({Qt::Key_Up});
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        // A key event starts out accepted, so isAccepted() false afterwards means the keypad
        // ignored it and left it to the parent.
        QApplication::sendEvent(f.keypad, &left);
        QVERIFY(!left.isAccepted());
        QKeyEvent digit(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier);
        QApplication::sendEvent(f.keypad, &digit);
        QVERIFY(!digit.isAccepted());
        // Down on the exit is used to return to the grid, so it stays accepted.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(f.keypad, &down);
        QVERIFY(down.isAccepted());
    }

    void rightToLeftMirrorsTheGrid()
    {
        Fixture f(Qt::RightToLeft);
        // Left is forward in right-to-left layouts, so it reaches 2 before Return types it.
        f.keys({Qt::Key_Left, Qt::Key_Return});
        QCOMPARE(f.keypad->digits(), QStringLiteral("2"));
        // "1" sits at the right edge of its row, "5" at the left.
        const QPoint one = f.keypad->keyAt(0, 0)->mapTo(f.keypad, QPoint());
        const QPoint five = f.keypad->keyAt(0, 4)->mapTo(f.keypad, QPoint());
        QVERIFY(one.x() > five.x());
        Fixture g(Qt::LeftToRight);
        QVERIFY(g.keypad->keyAt(0, 0)->mapTo(g.keypad, QPoint()).x() < g.keypad->keyAt(0, 4)->mapTo(g.keypad, QPoint()).x());
    }

    void errorFeedbackOnlyOnTheTurnToTrue()
    {
        int vibrations = 0;
        // Every haptic pulse increments the local counter, which is how the test sees each
        // feedback.
        ShakeFeedback::setHapticFeedback([&vibrations] { ++vibrations; });
        Fixture f;
        for (int c : {0, 1, 2, 3}) f.tap(0, c);
        // The turn from false to true plays the feedback and shows the error look while the digits
        // stay.
        f.keypad->setError(true);
        QCOMPARE(vibrations, 1);
        QVERIFY(f.keypad->errorLook());
        QCOMPARE(f.keypad->digits(), QStringLiteral("1234"));
        // The shake runs (its curve is checked step by step below).
        QVERIFY(shakeOf(f));
        QCOMPARE(shakeOf(f)->state(), QAbstractAnimation::Running);
        // Four digits are still there, so a further digit is ignored.
        f.tap(1, 0);
        QCOMPARE(f.submitted.size(), 1);
        // A true that stays true plays nothing more.
        f.keypad->setError(true);
        QCOMPARE(vibrations, 1);
        // The error wait ends on its own; 20 s leaves room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(f.keypad->digits().isEmpty(), 20000);
        QVERIFY(!f.keypad->errorLook());
        QCOMPARE(f.keypad->shakeOffset(), 0.0);
        // Still true: nothing; false then true: the feedback again.
        f.keypad->setError(true);
        QCOMPARE(vibrations, 1);
        f.keypad->setError(false);
        f.keypad->setError(true);
        QCOMPARE(vibrations, 2);
        // Restores an empty hook so the lambda, which refers to a local variable, is not called
        // after this test returns.
        ShakeFeedback::setHapticFeedback({});
    }

    void shakeCurve()
    {
        Fixture f;
        f.keypad->setError(true);
        QVariantAnimation *shake = shakeOf(f);
        QVERIFY(shake);
        QCOMPARE(shake->state(), QAbstractAnimation::Running);
        // Stepped through rather than sampled by the clock: a loaded machine may run past the
        // whole shake between two samples. (Still running: no event is handled in between.)
        QList<qreal> seen;
        // Samples the offset every 5 ms of the animation's own time, from 0 to just under
        // kShakeMs.
        for (int t = 0; t < PinKeypad::kShakeMs; t += 5) {
            shake->setCurrentTime(t);
            seen << f.keypad->shakeOffset();
        }
        // After manual stepping the animation is left to finish on the clock, after which the
        // offset must be back at 0.
        QTRY_COMPARE_WITH_TIMEOUT(shake->state(), QAbstractAnimation::Stopped, 20000);
        qreal biggest = 0;
        for (qreal v : seen) biggest = std::max(biggest, std::abs(v));
        // The swing peaks above 5 but never beyond 10, and goes to both sides.
        QVERIFY(biggest <= 10.0);
        QVERIFY(biggest > 5.0);
        QVERIFY(*std::min_element(seen.begin(), seen.end()) < 0);
        QVERIFY(*std::max_element(seen.begin(), seen.end()) > 0);
        QCOMPARE(f.keypad->shakeOffset(), 0.0);
    }

    void backspaceDuringTheWaitEndsTheErrorLookEarly()
    {
        Fixture f;
        for (int c : {0, 1, 2, 3}) f.tap(0, c);
        f.keypad->setError(true);
        // Back during the wait keeps the error look, leaving "123".
        f.tap(2, 2);
        QVERIFY(f.keypad->errorLook());
        // Typing a new fourth digit ends the look early and submits "1235".
        f.tap(0, 4);
        QVERIFY(!f.keypad->errorLook());
        QCOMPARE(f.submitted.last(), QStringLiteral("1235"));
        // The end of the wait clears the digits in any case.
        QTRY_VERIFY_WITH_TIMEOUT(f.keypad->digits().isEmpty(), 20000);
    }

    void errorTrueAtFirstBuildPlaysNothing()
    {
        int vibrations = 0;
        ShakeFeedback::setHapticFeedback([&vibrations] { ++vibrations; });
        // Built with error already true, so setError(true) is not a turn from false to true.
        Fixture f(Qt::LeftToRight, true);
        f.keypad->setError(true);
        QCOMPARE(vibrations, 0);
        QVERIFY(!f.keypad->errorLook());
        ShakeFeedback::setHapticFeedback({});
    }

    void destroyedDuringTheWait()
    {
        auto f = std::make_unique<Fixture>();
        f->keypad->setError(true);
        f.reset();
        // Waits past the error reset while the keypad is gone; the test passes when this wait
        // completes without the process crashing.
        QTest::qWait(PinKeypad::kErrorResetMs + 100);
    }

    void dotsLook_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("ltr") << Qt::LeftToRight;
        QTest::newRow("rtl") << Qt::RightToLeft;
    }

    void dotsLook()
    {
        QFETCH(Qt::LayoutDirection, direction);
        Fixture f(direction);
        f.tap(0, 0);
        const QImage image = f.keypad->grab().toImage();
        // The dots row is the topmost thing; the first filled dot is on the reading-order start side.
        const int y = (PinKeypad::kDotSize + 2) / 2;
        const int centre = image.width() / 2;
        // Count red pixels on each half: one filled dot of four tips the balance to its side.
        int leftRed = 0, rightRed = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Opaque, strongly red, low-green pixels count as a filled dot; pixels left of the
            // centre column go to leftRed.
            if (c.alpha() > 200 && c.red() > 180 && c.green() < 80) (x < centre ? leftRed : rightRed)++;
        }
        if (direction == Qt::LeftToRight) QVERIFY(leftRed > rightRed);
        else QVERIFY(rightRed > leftRed);
    }

    // Reuses the left-to-right and right-to-left rows.
    void gallery_data() { dotsLook_data(); }

    void gallery()
    {
        QFETCH(Qt::LayoutDirection, direction);
        const bool rtl = direction == Qt::RightToLeft;
        // Arabic for the right-to-left row and US English otherwise, so the screenshot shows text
        // in the matching language.
        Translator::instance().setLocale(localeFromCode(rtl ? QStringLiteral("ar_SA") : QStringLiteral("en_US")));
        QWidget window;
        window.setLayoutDirection(direction);
        window.resize(1280, 720);
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, MyThemApp::background());
        window.setPalette(pal);
        // Units gets the window for the screenshot and is reset to nullptr before the window is
        // destroyed.
        Units::setWindow(&window);
        auto *row = new QHBoxLayout(&window);
        // Three keypads side by side: untouched, typed with keys, and showing an error.
        auto *plain = new PinKeypad([](const QString &) {}, [] {});
        auto *typed = new PinKeypad([](const QString &) {}, [] {});
        auto *wrong = new PinKeypad([](const QString &) {}, [] {});
        row->addWidget(plain, 0, Qt::AlignCenter);
        row->addWidget(typed, 0, Qt::AlignCenter);
        row->addWidget(wrong, 0, Qt::AlignCenter);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        typed->setFocus();
        const int forward = rtl ? Qt::Key_Left : Qt::Key_Right;
        // Types 1, moves forward and types 2, goes down to 7, forward to 8 and down to back, which
        // is checked below.
        for (int k : {int(Qt::Key_Return), forward, int(Qt::Key_Return), int(Qt::Key_Down), forward, int(Qt::Key_Down)})
            QTest::keyClick(typed, Qt::Key(k));
        // Four taps fill the PIN before the error is set.
        for (int c : {0, 1, 2, 3}) QTest::mouseClick(wrong->keyAt(0, c), Qt::LeftButton);
        wrong->setError(true);
        QCOMPARE(typed->focusPosition(), at(2, 2));
        Screenshot::save(&window, QStringLiteral("pin_keypad_%1").arg(rtl ? QStringLiteral("ar") : QStringLiteral("en")));
        Units::setWindow(nullptr);
    }
};

QTEST_MAIN(tst_PinKeypad)
#include "tst_PinKeypad.moc"
