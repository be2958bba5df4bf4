/*
 * Tests the question that asks whether to continue from a saved position or start over, reached
 * through resolveStartPosition. Each test builds a Shell: a 1280 × 720 window with a navigator,
 * and a key-recording page whose button holds the focus. Shell::resolve starts the coroutine and
 * has capture write its result into a shared Outcome. The test then drives the open
 * ResumeChoiceDialog with keys, taps or navigator calls. It checks the outcome (the saved seconds
 * for continue, no value otherwise), that the dialog has closed, that focus is back on the page's
 * button and that no key reached the page.
 */
#include "helpers/Translator.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/Units.h"
#include "presentation/screens/player/ResolveStartPosition.h"
#include "presentation/screens/player/ResumeChoiceDialog.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/DialogChoice.h"
#include "support/ui/Screenshot.h"
#include "support/ui/StandInPage.h"
#include "support/ui/TestWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <limits>
#include <memory>
#include <optional>

namespace {

// A game pad's A button: an unnamed key carrying the platform's code.
constexpr int kGamePadA = -1;

// Records the key of every key press that reaches the page and then ignores it, so a test can
// prove the dialog took every key by finding the list still empty.
class KeyPage final : public Page {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        keys << e->key();
        // Ignoring lets the event go on to the parent as usual, so recording is the page's only
        // effect on the key.
        e->ignore();
    }
};

// Written by capture and read by the test. The shared pointer keeps it alive for whichever of the
// two ends last.
struct Outcome {
    bool done = false;
    std::optional<double> position;
};

// Sets done only after the awaited task has produced its value. If done is already true straight
// after the call, the task finished without waiting for any event.
QCoro::Task<> capture(QCoro::Task<std::optional<double>> task, std::shared_ptr<Outcome> out)
{
    out->position = co_await task;
    out->done = true;
}

// Only streamId and sliderValue (the saved seconds) vary between cases. The duration is always
// 3600, and the title is "Title " followed by the id.
WatchingModel entry(const QString &id, double seconds)
{
    WatchingModel m;
    m.streamId = id;
    m.title = QStringLiteral("Title ") + id;
    m.sliderValue = seconds;
    m.durationStrm = 3600;
    return m;
}

// A 1280 × 720 window holding a navigator with one page that has a focused button.
struct Shell {
    QWidget window;
    Navigator *nav = nullptr;
    KeyPage *page = nullptr;
    QPushButton *button = nullptr;

    // rtl lays the window out right to left, which swaps the sides of the two choices.
    explicit Shell(bool rtl)
    {
        nav = TestWindow::withNavigator(window, rtl);
        // The route a caller may replace every page with while the question is open.
        nav->addRoute(QStringLiteral("/tv"), StandInPage::builder());
        page = new KeyPage;
        button = new QPushButton(QStringLiteral("page"), page);
        auto t = nav->push(page);
        // The focus is set after the push, so the button is the widget the dialog must hand focus
        // back to once it closes.
        button->setFocus();
    }
    // Clears the window given to Units, so no later test finds this Shell's destroyed window
    // there.
    ~Shell() { Units::setWindow(nullptr); }

    // Null when no dialog is open or when the top dialog is of another type.
    ResumeChoiceDialog *dialog() const { return qobject_cast<ResumeChoiceDialog *>(nav->topDialog()); }
    void key(int k)
    {
        // Ordinary keys go to whichever widget holds focus at that moment, so the test follows
        // focus as the dialog takes it.
        if (k != kGamePadA) return QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
        // The game pad key is sent as a press and a release with Qt::Key_unknown and only a native
        // scan code. The dialog must therefore recognise it without a Qt key.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, 0, 96, 0);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, 0, 96, 0);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }

    // Starts the question on the page and returns the Outcome at once. When no question is needed,
    // done is already true on return.
    std::shared_ptr<Outcome> resolve(const QList<WatchingModel> &entries, const QString &id)
    {
        auto out = std::make_shared<Outcome>();
        auto t = capture(resolveStartPosition(page, entries, id), out);
        return out;
    }
};

} // namespace

class tst_ResumeChoice final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fonts are loaded once, before any case, so text sizes and screenshots use them.
    void initTestCase() { MyThemApp::loadFonts(); }

    // Cases that never ask: the player opens from the start.
    void noQuestionWithoutASavedPosition_data()
    {
        QTest::addColumn<QList<WatchingModel>>("entries");
        QTest::addColumn<QString>("id");
        const QString id = QStringLiteral("77");
        QTest::newRow("empty list") << QList<WatchingModel>{} << id;
        // The ids 7 and 770 must not match 77, so ids are matched exactly, not by prefix.
        QTest::newRow("other ids only") << QList<WatchingModel>{entry(QStringLiteral("7"), 90),
                                                                entry(QStringLiteral("770"), 90)} << id;
        QTest::newRow("saved at 0") << QList<WatchingModel>{entry(id, 0)} << id;
        QTest::newRow("saved below 0") << QList<WatchingModel>{entry(id, -3)} << id;
        // NaN counts as no saved position, the same as 0 and values below 0.
        QTest::newRow("not a number") << QList<WatchingModel>{entry(id, std::numeric_limits<double>::quiet_NaN())}
                                      << id;
        // Only the first entry for the id counts, even when a later one has a position.
        QTest::newRow("first of two at 0") << QList<WatchingModel>{entry(QStringLiteral("5"), 40), entry(id, 0),
                                                                   entry(id, 120)} << id;
    }
    void noQuestionWithoutASavedPosition()
    {
        QFETCH(QList<WatchingModel>, entries);
        QFETCH(QString, id);
        Shell shell(false);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto out = shell.resolve(entries, id);
        // Checked without waiting: when nothing is asked, the result must be there synchronously.
        QVERIFY(out->done);
        QVERIFY(!out->position.has_value());
        QVERIFY(!shell.nav->isDialogOpen());
    }

    void answerGivesTheStartPosition_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<std::optional<double>>("expected");
        const int L = Qt::Key_Left, R = Qt::Key_Right;
        // The value of the first entry for the id. The later entry at 300 must be ignored.
        const std::optional<double> saved = 42.75;
        const std::optional<double> none;
        QTest::newRow("ltr enter at once continues") << false << QList<int>{Qt::Key_Enter} << saved;
        QTest::newRow("rtl select at once continues") << true << QList<int>{Qt::Key_Select} << saved;
        QTest::newRow("ltr left twice keeps continue") << false << QList<int>{L, L, Qt::Key_Return} << saved;
        QTest::newRow("ltr right starts over") << false << QList<int>{R, Qt::Key_Enter} << none;
        // Right moves off continue only once; a second Right stays on start over rather than
        // wrapping round.
        QTest::newRow("ltr right twice does not wrap") << false << QList<int>{R, R, Qt::Key_Enter} << none;
        QTest::newRow("ltr right then left continues") << false << QList<int>{R, L, Qt::Key_Enter} << saved;
        QTest::newRow("rtl left starts over") << true << QList<int>{L, Qt::Key_Enter} << none;
        QTest::newRow("rtl left then right continues") << true << QList<int>{L, R, Qt::Key_Return} << saved;
        QTest::newRow("rtl left twice does not wrap") << true << QList<int>{L, L, Qt::Key_Select} << none;
        QTest::newRow("ltr game pad A at once continues") << false << QList<int>{kGamePadA} << saved;
        QTest::newRow("rtl left, game pad A starts over") << true << QList<int>{L, kGamePadA} << none;
        // After Right has moved to start over, Escape, Up and Down leave the focus there, so Enter
        // answers start over.
        QTest::newRow("escape and up change nothing")
            << false << QList<int>{R, Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down, Qt::Key_Enter} << none;
    }
    void answerGivesTheStartPosition()
    {
        QFETCH(bool, rtl);
        QFETCH(QList<int>, keys);
        QFETCH(std::optional<double>, expected);
        Shell shell(rtl);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        const QString id = QStringLiteral("e-12");
        // The unrelated e-1 comes first, and two entries share the id, so the expected continue
        // value is 42.75, not 300.
        auto out = shell.resolve({entry(QStringLiteral("e-1"), 10), entry(id, 42.75), entry(id, 300)}, id);
        ResumeChoiceDialog *dialog = shell.dialog();
        QVERIFY(dialog);
        QVERIFY(!out->done);
        QCOMPARE(QApplication::focusWidget(), dialog);
        // The question always opens on continue, whatever the layout direction.
        QCOMPARE(dialog->focusedChoice(), ResumeChoiceDialog::kContinue);
        QVERIFY(dialog->continueChoice()->isFocused() && !dialog->startOverChoice()->isFocused());
        // Continue sits on the start side: left in English, right in Arabic.
        const bool continueOnRight = dialog->continueChoice()->x() > dialog->startOverChoice()->x();
        QCOMPARE(continueOnRight, rtl);
        for (int k : keys) shell.key(k);
        // Polled, since an answer may complete the coroutine only after the event loop runs.
        QTRY_VERIFY(out->done);
        // Start over is no position at all, not 0; continue is the saved value with its fraction.
        QCOMPARE(out->position, expected);
        QVERIFY(!shell.nav->isDialogOpen());
        // No key of the whole sequence, the answering one included, may leak through to the page.
        QVERIFY(shell.page->keys.isEmpty());
        QCOMPARE(QApplication::focusWidget(), shell.button);
    }

    void arrowsMoveTheRing_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("ltr left") << false << int(Qt::Key_Left) << ResumeChoiceDialog::kContinue;
        QTest::newRow("ltr right") << false << int(Qt::Key_Right) << ResumeChoiceDialog::kStartOver;
        QTest::newRow("rtl right") << true << int(Qt::Key_Right) << ResumeChoiceDialog::kContinue;
        QTest::newRow("rtl left") << true << int(Qt::Key_Left) << ResumeChoiceDialog::kStartOver;
    }
    void arrowsMoveTheRing()
    {
        QFETCH(bool, rtl);
        QFETCH(int, key);
        QFETCH(int, expected);
        Shell shell(rtl);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto out = shell.resolve({entry(QStringLiteral("1"), 5)}, QStringLiteral("1"));
        ResumeChoiceDialog *dialog = shell.dialog();
        QVERIFY(dialog);
        // From either choice the key lands on the pill on its side of the screen.
        for (int i = 0; i < 2; ++i) {
            if (i == 1) shell.key(key == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left);
            shell.key(key);
            QCOMPARE(dialog->focusedChoice(), expected);
            QCOMPARE(dialog->continueChoice()->isFocused(), expected == ResumeChoiceDialog::kContinue);
            QCOMPARE(dialog->startOverChoice()->isFocused(), expected == ResumeChoiceDialog::kStartOver);
            DialogChoice *ringed = expected == ResumeChoiceDialog::kContinue ? dialog->continueChoice()
                                                                             : dialog->startOverChoice();
            DialogChoice *other = ringed == dialog->continueChoice() ? dialog->startOverChoice()
                                                                     : dialog->continueChoice();
            // The ringed pill lies to the right of the other exactly when the key was Right.
            QCOMPARE(ringed->x() > other->x(), key == Qt::Key_Right);
        }
        QVERIFY(!out->done);
        // Closing with false gives no answer. It is needed here so the coroutine finishes before
        // the Shell is destroyed.
        shell.nav->closeDialog(dialog, false);
        QTRY_VERIFY(out->done);
    }

    void tapAnswersThatPill_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<bool>("tapContinue");
        QTest::addColumn<bool>("moveFirst");
        QTest::newRow("ltr continue while start over ringed") << false << true << true;
        QTest::newRow("ltr start over while continue ringed") << false << false << false;
        QTest::newRow("rtl continue") << true << true << true;
        QTest::newRow("rtl start over") << true << false << false;
    }
    void tapAnswersThatPill()
    {
        QFETCH(bool, rtl);
        QFETCH(bool, tapContinue);
        QFETCH(bool, moveFirst);
        Shell shell(rtl);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto out = shell.resolve({entry(QStringLiteral("9"), 61.5)}, QStringLiteral("9"));
        ResumeChoiceDialog *dialog = shell.dialog();
        QVERIFY(dialog);
        // moveFirst moves the ring to start over (Right in left-to-right, Left in right-to-left).
        // Tapping continue then proves that a tap answers the tapped pill, not the ringed one.
        if (moveFirst) shell.key(rtl ? Qt::Key_Left : Qt::Key_Right);
        DialogChoice *pill = tapContinue ? dialog->continueChoice() : dialog->startOverChoice();
        // The pill's edge, outside its text, still answers.
        const QPoint edge(3, pill->height() / 2);
        // The click goes to the child widget under that point, at the point mapped into its
        // coordinates, as a real tap would.
        QWidget *target = pill->childAt(edge);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(pill, edge));
        QTRY_VERIFY(out->done);
        // Continue gives back 61.5 exactly; start over gives no value at all.
        QCOMPARE(out->position, tapContinue ? std::optional<double>(61.5) : std::nullopt);
        QVERIFY(!shell.nav->isDialogOpen());
    }

    void escapeAndTapOutsideLeaveItOpen()
    {
        Shell shell(true);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto out = shell.resolve({entry(QStringLiteral("3"), 200)}, QStringLiteral("3"));
        ResumeChoiceDialog *dialog = shell.dialog();
        QVERIFY(dialog);
        // In right-to-left, Left moves the ring to start over. That state must survive the Escape
        // and the taps that follow.
        shell.key(Qt::Key_Left);
        shell.key(Qt::Key_Escape);
        QWidget *layer = dialog->parentWidget();
        // Taps near the top-left and bottom-right corners of the 1280 × 720 layer, both outside
        // the panel.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(1270, 700));
        // The remote still drives the question after a tap beside it.
        QTRY_COMPARE(QApplication::focusWidget(), dialog);
        QVERIFY(shell.nav->isDialogOpen());
        QVERIFY(!out->done);
        // Neither Escape nor the taps moved the ring back.
        QCOMPARE(dialog->focusedChoice(), ResumeChoiceDialog::kStartOver);
        QVERIFY(shell.page->keys.isEmpty());
        // The panel keeps at least 32 px from the window's sides and stays centred.
        QVERIFY(dialog->width() >= 280 && dialog->width() <= 1280 - 64);
        // The panel's horizontal centre must match the layer's.
        QCOMPARE(dialog->geometry().center().x(), layer->rect().center().x());
        // In right-to-left, Right returns to continue, so Enter answers with the saved 200.
        shell.key(Qt::Key_Right);
        shell.key(Qt::Key_Enter);
        QTRY_VERIFY(out->done);
        QCOMPARE(out->position, std::optional<double>(200));
    }

    // Only an answer closes the question: the back key, held or not, the mouse's back button and
    // a system back request all leave it open as it was.
    void backLeavesItOpen()
    {
        Shell shell(false);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto out = shell.resolve({entry(QStringLiteral("4"), 33)}, QStringLiteral("4"));
        ResumeChoiceDialog *dialog = shell.dialog();
        QVERIFY(dialog);
        shell.key(Qt::Key_Right);
        shell.key(Qt::Key_Back);
        // Autorepeat is set, which stands for the back key being held down.
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(QApplication::focusWidget(), &held);
        // The mouse's back button, pressed on the layer behind the panel.
        QTest::mouseClick(dialog->parentWidget(), Qt::BackButton, {}, QPoint(5, 5));
        // A system back request made to the navigator must not pop anything while the question is
        // open.
        QVERIFY(!shell.nav->maybePop());
        // Lets any deferred reaction to the back events run before the state is checked.
        QCoreApplication::processEvents();
        QCOMPARE(shell.dialog(), dialog);
        QVERIFY(!out->done);
        QCOMPARE(dialog->focusedChoice(), ResumeChoiceDialog::kStartOver);
        QCOMPARE(QApplication::focusWidget(), dialog);
        QVERIFY(shell.page->keys.isEmpty());
        // From start over, Left returns to continue in left-to-right, so Return answers with 33.
        shell.key(Qt::Key_Left);
        shell.key(Qt::Key_Return);
        QTRY_VERIFY(out->done);
        QCOMPARE(out->position, std::optional<double>(33));
    }

    void closedWithoutAnAnswerStartsFromTheBeginning()
    {
        Shell shell(false);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        // A caller replacing every page while the question is open closes it with no value.
        auto out = shell.resolve({entry(QStringLiteral("4"), 33)}, QStringLiteral("4"));
        QVERIFY(shell.dialog());
        StandInPage::addRoutes(*shell.nav, {QStringLiteral("/tv")});
        // Replaces every page, including the one the question was opened on.
        shell.nav->replaceAllNamed(QStringLiteral("/tv"));
        QTRY_VERIFY(out->done);
        // No value, which the player takes as starting from the beginning.
        QVERIFY(!out->position.has_value());
    }

    void screenNotShownOnANavigatorIsNotAsked()
    {
        // The locale is set here directly, since this case builds no Shell.
        Translator::instance().setLocale(localeFromCode(QStringLiteral("en_US")));
        QWidget loose;
        auto out = std::make_shared<Outcome>();
        // A widget that sits on no navigator: the result is ready at once, with no value and no
        // question.
        auto t = capture(resolveStartPosition(&loose, {entry(QStringLiteral("8"), 50)}, QStringLiteral("8")), out);
        QVERIFY(out->done);
        QVERIFY(!out->position.has_value());
        auto none = std::make_shared<Outcome>();
        // A null widget is handled the same way.
        auto t2 = capture(resolveStartPosition(nullptr, {entry(QStringLiteral("8"), 50)}, QStringLiteral("8")), none);
        QVERIFY(none->done);
        QVERIFY(!none->position.has_value());
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("en") << false;
        QTest::newRow("ar") << true;
    }
    void gallery()
    {
        QFETCH(bool, rtl);
        Shell shell(rtl);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto out = shell.resolve({entry(QStringLiteral("1"), 125)}, QStringLiteral("1"));
        ResumeChoiceDialog *dialog = shell.dialog();
        QVERIFY(dialog);
        // Both labels must equal the current locale's translations of their keys. In English the
        // continue label is also checked literally.
        QCOMPARE(dialog->continueChoice()->label(), i18n::tr(QStringLiteral("resume_continue")));
        QCOMPARE(dialog->startOverChoice()->label(), i18n::tr(QStringLiteral("resume_start_over")));
        if (!rtl) QCOMPARE(dialog->continueChoice()->label(), QStringLiteral("Continue"));
        // Everything fits the panel: no clipped text or pill.
        for (QWidget *child : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(dialog->rect().contains(child->geometry()), qPrintable(child->metaObject()->className()));
        // The tag (en or ar) ends the screenshot's name. The save must return a non-empty result.
        QVERIFY(!Screenshot::save(&shell.window, QStringLiteral("resume_choice_") + QTest::currentDataTag()).isEmpty());
        // Closes without an answer, so the coroutine ends before the Shell is destroyed.
        shell.nav->closeDialog(dialog, false);
        QTRY_VERIFY(out->done);
    }
};

QTEST_MAIN(tst_ResumeChoice)
#include "tst_ResumeChoice.moc"
