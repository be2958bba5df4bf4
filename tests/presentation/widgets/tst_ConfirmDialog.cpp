/*
 * Tests for ConfirmDialog and the exit and log-out questions built on it, run in a Shell window
 * whose navigator holds one KeyPage with a focused button. Each case starts a question with
 * capture, which awaits the returned task and stores the answer in a shared Answer. It then sends
 * keys or clicks to whatever has focus and polls until the answer arrives. Afterwards the cases
 * check that the dialog closed, that the page received no key and that focus went back to the
 * page's button. SystemInterface runs with QuietBackend, and init clears its recorded requests and
 * resets the exit permission before every case.
 */
#include "helpers/Translator.h"
#include "logic/ExitPermission.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/ToastHost.h"
#include "platform/ui/Units.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ConfirmDialog.h"
#include "presentation/widgets/ConfirmExit.h"
#include "presentation/widgets/DialogChoice.h"
#include "presentation/widgets/LogOutDialog.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/TestWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Records every key that reaches the page and ignores it so it travels on, letting the tests prove
// no key got past an open dialog.
class KeyPage final : public Page {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        keys << e->key();
        e->ignore();
    }
};

struct Answer {
    // Empty until the awaited question returns, so has_value tells the test whether an answer has
    // come.
    std::optional<bool> value;
};

// The Answer is shared so it lives as long as the coroutine, even when the caller keeps no other
// reference, as keyWalk does.
QCoro::Task<> capture(QCoro::Task<bool> task, std::shared_ptr<Answer> out) { out->value = co_await task; }

// Counts only Quit among the recorded requests, so other requests do not affect the exit checks.
int quitRequests()
{
    return int(SystemInterface::requests().count(SystemInterface::Request::Quit));
}

// A 1280 × 720 window holding a navigator with one page that has a focused button.
struct Shell {
    QWidget window;
    Navigator *nav = nullptr;
    KeyPage *page = nullptr;
    QPushButton *button = nullptr;

    explicit Shell(bool rtl)
    {
        nav = TestWindow::withNavigator(window, rtl);
        page = new KeyPage;
        button = new QPushButton(QStringLiteral("page"), page);
        auto t = nav->push(page);
        // Focus is set after the push, making the button the widget focus must return to when a
        // dialog closes.
        button->setFocus();
    }
    ~Shell() { Units::setWindow(nullptr); }

    // Null when no dialog is open or the top one is not a ConfirmDialog.
    ConfirmDialog *dialog() const { return qobject_cast<ConfirmDialog *>(nav->topDialog()); }
    // Keys go to the current focus widget, as from a remote, so they reach the dialog only while
    // it holds focus.
    void key(int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }
};

} // namespace

class tst_ConfirmDialog final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        MyThemApp::loadFonts();
        // Installed once for the whole run; init only clears what it recorded.
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
    }
    void init()
    {
        SystemInterface::clearRequests();
        // The empty provider replaces any provider an earlier case set, such as the refusing one
        // in exitNotAllowedShowsTheWarningInstead.
        ExitPermission::setProvider({});
    }

    void keysPickByScreenSide_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("expected");
        const int L = Qt::Key_Left, R = Qt::Key_Right;
        // No starts selected, so Enter or Select at once answers no.
        QTest::newRow("ltr enter at once") << false << QList<int>{Qt::Key_Enter} << false;
        QTest::newRow("rtl select at once") << true << QList<int>{Qt::Key_Select} << false;
        // Yes is on the left in left-to-right, so Left selects it; in right-to-left Right does.
        QTest::newRow("ltr left then enter") << false << QList<int>{L, Qt::Key_Enter} << true;
        QTest::newRow("ltr right then enter") << false << QList<int>{R, Qt::Key_Enter} << false;
        QTest::newRow("rtl right then enter") << true << QList<int>{R, Qt::Key_Enter} << true;
        QTest::newRow("rtl left then return") << true << QList<int>{L, Qt::Key_Return} << false;
        // Right selects yes, Left goes back to no, Right selects yes again, and Return answers
        // true.
        QTest::newRow("rtl right left right") << true << QList<int>{R, L, R, Qt::Key_Return} << true;
        // Escape, Up and Down neither close the dialog nor move the selection off yes.
        QTest::newRow("escape and up change nothing")
            << false << QList<int>{L, Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down, Qt::Key_Enter} << true;
    }
    void keysPickByScreenSide()
    {
        QFETCH(bool, rtl);
        QFETCH(QList<int>, keys);
        QFETCH(bool, expected);
        Shell shell(rtl);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto out = std::make_shared<Answer>();
        auto t = capture(ConfirmDialog::ask(shell.page, QStringLiteral("T"), QStringLiteral("M")), out);
        ConfirmDialog *dialog = shell.dialog();
        QVERIFY(dialog);
        // The dialog takes focus from the page's button as soon as it opens.
        QCOMPARE(QApplication::focusWidget(), dialog);
        QCOMPARE(dialog->selected(), ConfirmDialog::kNo);
        QVERIFY(dialog->noChoice()->isFocused() && !dialog->yesChoice()->isFocused());
        // Yes sits on the start side: left in English, right in Arabic.
        const bool yesOnRight = dialog->yesChoice()->x() > dialog->noChoice()->x();
        QCOMPARE(yesOnRight, rtl);
        for (int k : keys) shell.key(k);
        // Polled because the answer need not be set by the time keyClick returns.
        QTRY_VERIFY(out->value.has_value());
        QCOMPARE(*out->value, expected);
        QVERIFY(!shell.nav->isDialogOpen());
        // No key reached the page, and the page has its focus back.
        QVERIFY(shell.page->keys.isEmpty());
        QCOMPARE(QApplication::focusWidget(), shell.button);
    }

    void escapeAndTapOutsideLeaveItOpen()
    {
        Shell shell(false);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto out = std::make_shared<Answer>();
        auto t = capture(ConfirmDialog::ask(shell.page, QStringLiteral("T"), QStringLiteral("M")), out);
        ConfirmDialog *dialog = shell.dialog();
        QVERIFY(dialog);
        shell.key(Qt::Key_Left);
        shell.key(Qt::Key_Escape);
        QWidget *layer = dialog->parentWidget();
        // The point (5, 5) on the dialog's parent is a tap beside the card.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
        // The remote still drives the question after a tap beside it.
        QTRY_COMPARE(QApplication::focusWidget(), dialog);
        QVERIFY(shell.nav->isDialogOpen());
        QVERIFY(!out->value.has_value());
        // The Left sent before Escape still counts: yes stays selected through Escape and the tap.
        QCOMPARE(dialog->selected(), ConfirmDialog::kYes);
        QVERIFY(shell.page->keys.isEmpty());
        // The card keeps its 32 px from the window's sides at most and stays centred.
        QVERIFY(dialog->width() >= 280 && dialog->width() <= 1280 - 64);
        QCOMPARE(dialog->geometry().center().x(), layer->rect().center().x());
        // Enter now answers yes because the selection survived.
        shell.key(Qt::Key_Enter);
        QTRY_VERIFY(out->value.has_value());
        QVERIFY(*out->value);
    }

    void tapAnswersThatPill_data()
    {
        QTest::addColumn<bool>("tapYes");
        QTest::addColumn<bool>("moveFirst");
        QTest::newRow("yes while no selected") << true << false;
        QTest::newRow("no while yes selected") << false << true;
    }
    void tapAnswersThatPill()
    {
        QFETCH(bool, tapYes);
        QFETCH(bool, moveFirst);
        Shell shell(true);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto out = std::make_shared<Answer>();
        auto t = capture(ConfirmDialog::ask(shell.page, QStringLiteral("T"), QStringLiteral("M")), out);
        ConfirmDialog *dialog = shell.dialog();
        QVERIFY(dialog);
        // In right-to-left Right selects yes, so in the second row the tapped no is not the
        // selected pill.
        if (moveFirst) shell.key(Qt::Key_Right);
        DialogChoice *pill = tapYes ? dialog->yesChoice() : dialog->noChoice();
        // The pill's edge, outside its text, still answers.
        QWidget *target = pill->childAt(QPoint(3, pill->height() / 2));
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(pill, QPoint(3, pill->height() / 2)));
        QTRY_VERIFY(out->value.has_value());
        // A tap answers with the tapped pill, whatever is selected.
        QCOMPARE(*out->value, tapYes);
    }

    void exitQuitsOnceOnYesOnly()
    {
        Shell shell(true);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto out = std::make_shared<Answer>();
        auto t = capture(confirmExit(shell.page), out);
        ConfirmDialog *dialog = shell.dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), i18n::tr(QStringLiteral("exit")));
        QCOMPARE(dialog->message(), i18n::tr(QStringLiteral("exit_app_confirm")));
        QCOMPARE(dialog->yesChoice()->label(), QStringLiteral("نعم"));
        // Right-to-left, so Right selects yes.
        shell.key(Qt::Key_Right);
        shell.key(Qt::Key_Enter);
        QTRY_VERIFY(out->value.has_value());
        QVERIFY(*out->value);
        // Yes leads to exactly one Quit request.
        QCOMPARE(quitRequests(), 1);

        // No leaves the page as it was and asks nothing of the system.
        SystemInterface::clearRequests();
        auto out2 = std::make_shared<Answer>();
        auto t2 = capture(confirmExit(shell.page), out2);
        QVERIFY(shell.dialog());
        // Enter straight away answers the preselected no.
        shell.key(Qt::Key_Enter);
        QTRY_VERIFY(out2->value.has_value());
        QVERIFY(!*out2->value);
        QCOMPARE(quitRequests(), 0);
        QCOMPARE(shell.nav->currentPage(), shell.page);
        QCOMPARE(QApplication::focusWidget(), shell.button);
    }

    void exitNotAllowedShowsTheWarningInstead()
    {
        Shell shell(false);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        ExitPermission::setProvider([] { return false; });
        auto out = std::make_shared<Answer>();
        auto t = capture(confirmExit(shell.page), out);
        // With the provider refusing, no dialog opens, the answer is no and a warning toast
        // appears instead.
        QTRY_VERIFY(out->value.has_value());
        QVERIFY(!*out->value);
        QVERIFY(!shell.nav->isDialogOpen());
        QCOMPARE(quitRequests(), 0);
        const auto toast = ToastHost::current(&shell.window);
        QVERIFY(toast.has_value());
        QCOMPARE(toast->kind, ToastKind::Warning);
        QCOMPARE(toast->title, QStringLiteral("Exit"));
        QCOMPARE(toast->message, i18n::tr(QStringLiteral("exit_not_allowed")));
        ToastHost::forWindow(&shell.window)->dismiss();
    }

    void logOutQuestion()
    {
        Shell shell(false);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto out = std::make_shared<Answer>();
        auto t = capture(LogOutDialog::ask(shell.page), out);
        ConfirmDialog *dialog = shell.dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("Log Out"));
        QCOMPARE(dialog->message(), i18n::tr(QStringLiteral("log_out_confirm")));
        // A system back closes the dialog route: that counts as no.
        shell.key(Qt::Key_Back);
        QTRY_VERIFY(out->value.has_value());
        QVERIFY(!*out->value);
    }

    void keyWalk_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("arabic") << true;
        QTest::newRow("english") << false;
    }
    // Both choices tried with each key of the remote: the sideways keys and OK are the question's,
    // up, down and back travel on (back closes it, as no).
    void keyWalk()
    {
        QFETCH(bool, rtl);
        Shell shell(rtl);
        QVERIFY(QTest::qWaitForWindowActive(&shell.window));
        // Each question's task is kept here for the whole walk.
        std::vector<QCoro::Task<>> asked;
        KeyWalk walk;
        walk.nav = shell.nav;
        walk.dialog = true;
        // Each call opens a new question with its own Answer.
        walk.start = [&] {
            asked.push_back(capture(ConfirmDialog::ask(shell.page, QStringLiteral("T"), QStringLiteral("M")),
                                    std::make_shared<Answer>()));
        };
        // Reports the selection as "yes" or "no", and an empty string once no dialog is open.
        walk.position = [&] {
            ConfirmDialog *dialog = shell.dialog();
            if (!dialog) return QString();
            return dialog->selected() == ConfirmDialog::kYes ? QStringLiteral("yes") : QStringLiteral("no");
        };
        // Returns true for the keys expected to travel on; Left, Right and Select are kept by the
        // question.
        walk.passesOn = [](const QString &, int key) {
            return key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Select;
        };
        const QStringList problems = walk.run();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // Both selections must have been reached, no first.
        QCOMPARE(walk.visited, (QStringList{QStringLiteral("no"), QStringLiteral("yes")}));
        // The walk never reached the page beneath.
        QVERIFY(shell.page->keys.isEmpty());
    }
};

QTEST_MAIN(tst_ConfirmDialog)
#include "tst_ConfirmDialog.moc"
