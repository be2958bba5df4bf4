#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "support/LogCapture.h"
#include "support/ui/StandInPage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {
// A page that records the keys it sees and hands on what it does not use.
class KeyPage final : public Page {
public:
    // The answer onPopRequested gives: false keeps the page on the stack, as systemBackAsksThePage
    // shows with the depth staying at 2.
    bool allowPop = true;
    // Counts every request, so a test can show that a held key's repeats ask nothing.
    int popRequests = 0;
    QList<int> keys;
    bool onPopRequested() override
    {
        ++popRequests;
        return allowPop;
    }

protected:
    // Records the key before ignoring it, so a test can see that a dialog kept a key from the page
    // beneath.
    void keyPressEvent(QKeyEvent *e) override
    {
        keys << e->key();
        // Ignored so that the event travels on to the parents, where back and escape can still
        // reach the navigator; systemBackAsksThePage relies on this to see a pop.
        e->ignore();
    }
};

// A dialog that takes strong focus, so showDialog can give it the keyboard and the tests can read
// back what it received.
class FocusDialog final : public QWidget {
public:
    QList<int> keys;
    FocusDialog() { setFocusPolicy(Qt::StrongFocus); }
    QSize sizeHint() const override { return {200, 100}; }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        keys << e->key();
        e->ignore(); // passed on: must still not reach the page beneath
    }
};

// A page that, like a player, gives its position when it is taken away.
class LeavingPage final : public Page {
public:
    int takenAway = 0;
    // The result the awaiter gets when this page is taken away without one;
    // takenAwayPageGivesItsResult expects {42, 90} in those rows.
    QVariant onTakenAway() override
    {
        ++takenAway;
        return QVariantList{42, 90};
    }
};

// Shared between a test and its capture coroutine; done tells "finished with an invalid value"
// apart from "not finished yet".
struct Captured {
    bool done = false;
    QVariant value;
};

// Awaits the navigator's task and stores what it gave. The tests keep the returned task in a local
// variable for the rest of the test.
QCoro::Task<> capture(QCoro::Task<QVariant> task, std::shared_ptr<Captured> out)
{
    out->value = co_await task;
    out->done = true;
}
} // namespace

class tst_Navigator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysNormalize_data();
    void keysNormalize();
    void pushAwaitsResult();
    void replaceAllClosesDialogsAndPages();
    void takenAwayPageGivesItsResult_data();
    void takenAwayPageGivesItsResult();
    void systemBackAsksThePage();
    void routesWithoutScreensLeaveTheStackAsItIs();
    void dialogTakesKeysAndGivesFocusBack();
    void barrierTapClosesOnlyWhenAllowed();
    void closedDialogGivesKeysBackInAnInactiveWindow_data();
    void closedDialogGivesKeysBackInAnInactiveWindow();
};

void tst_Navigator::keysNormalize_data()
{
    // A row is one key event with a layout direction; only left and right swap under right to
    // left, and a repeat gives None.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("expected");
    QTest::newRow("left ltr") << int(Qt::Key_Left) << false << false << int(NavKey::Left);
    QTest::newRow("left rtl is right") << int(Qt::Key_Left) << true << false << int(NavKey::Right);
    QTest::newRow("right rtl is left") << int(Qt::Key_Right) << true << false << int(NavKey::Left);
    QTest::newRow("up rtl unchanged") << int(Qt::Key_Up) << true << false << int(NavKey::Up);
    QTest::newRow("select") << int(Qt::Key_Select) << false << false << int(NavKey::Activate);
    QTest::newRow("enter") << int(Qt::Key_Enter) << false << false << int(NavKey::Activate);
    QTest::newRow("return") << int(Qt::Key_Return) << true << false << int(NavKey::Activate);
    QTest::newRow("escape") << int(Qt::Key_Escape) << false << false << int(NavKey::Back);
    QTest::newRow("back") << int(Qt::Key_Back) << false << false << int(NavKey::Back);
    QTest::newRow("letter") << int(Qt::Key_A) << false << false << int(NavKey::None);
    QTest::newRow("repeat dropped") << int(Qt::Key_Down) << false << true << int(NavKey::None);
}

void tst_Navigator::keysNormalize()
{
    QFETCH(int, key);
    QFETCH(bool, rtl);
    QFETCH(bool, repeat);
    QFETCH(int, expected);
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
    QCOMPARE(int(Keys::normalize(&e, rtl ? Qt::RightToLeft : Qt::LeftToRight)), expected);
    // With the third argument set, a repeat is let through: the repeated Key_Down then maps to
    // NavKey::Down.
    if (repeat) QCOMPARE(Keys::normalize(&e, Qt::LeftToRight, true), NavKey::Down);
}

void tst_Navigator::pushAwaitsResult()
{
    Navigator nav;
    nav.resize(640, 360);
    nav.show();
    nav.addRoute(QStringLiteral("/"), [] { return new KeyPage; });
    nav.replaceAllNamed(QStringLiteral("/"));
    auto out = std::make_shared<Captured>();
    auto *detail = new KeyPage;
    // push returns a task that ends only when the page leaves the stack, so the result is not yet
    // there while the page is on top.
    auto t = capture(nav.push(detail), out);
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(nav.currentPage(), detail);
    QVERIFY(!out->done);
    // The value given to pop becomes the awaiter's result: {12, 5400} is checked after the task
    // completes.
    nav.pop(QVariantList{12, 5400});
    QTRY_VERIFY(out->done);
    QCOMPARE(out->value.toList(), (QVariantList{12, 5400}));
    QCOMPARE(nav.depth(), 1);

    // A replaced page's awaiter gets no result.
    auto out2 = std::make_shared<Captured>();
    auto t2 = capture(nav.push(new KeyPage), out2);
    // replace swaps the top page, so the depth stays 2 and the awaiter of the replaced page gets
    // an invalid QVariant.
    nav.replace(new KeyPage);
    QTRY_VERIFY(out2->done);
    QVERIFY(!out2->value.isValid());
    QCOMPARE(nav.depth(), 2);
}

void tst_Navigator::takenAwayPageGivesItsResult_data()
{
    // askedTimes is how often onTakenAway runs: once when no result is given, never when pop or
    // remove carries the value 7.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("askedTimes");
    QTest::addColumn<QVariant>("expected");
    const QVariant own = QVariantList{42, 90};
    QTest::newRow("replace") << "replace" << 1 << own;
    QTest::newRow("replace-all") << "replace-all" << 1 << own;
    QTest::newRow("remove without a result") << "remove" << 1 << own;
    // A page that closes (or is closed) with a result is not asked.
    QTest::newRow("pop") << "pop" << 0 << QVariant(7);
    QTest::newRow("remove with a result") << "remove-result" << 0 << QVariant(7);
}

// Whatever takes a page away asks it once, while it is still whole, and its awaiter gets that.
void tst_Navigator::takenAwayPageGivesItsResult()
{
    QFETCH(QString, how);
    QFETCH(int, askedTimes);
    QFETCH(QVariant, expected);
    Navigator nav;
    StandInPage::addRoutes(nav, {QStringLiteral("/"), QStringLiteral("/next")});
    nav.resize(640, 360);
    nav.show();
    nav.replaceAllNamed(QStringLiteral("/"));
    auto *page = new LeavingPage;
    QPointer<LeavingPage> alive(page);
    auto out = std::make_shared<Captured>();
    auto t = capture(nav.push(page), out);
    // Another page over it: removal and replace-all reach below the top.
    std::optional<QCoro::Task<QVariant>> cover;
    // Only these three need a page above the tested one; replace and pop act on the top, which is
    // the tested page itself.
    if (how == QLatin1String("remove") || how == QLatin1String("replace-all") || how == QLatin1String("remove-result"))
        cover.emplace(nav.pushNamed(QStringLiteral("/next")));
    if (how == QLatin1String("replace")) nav.replaceNamed(QStringLiteral("/next"));
    else if (how == QLatin1String("replace-all")) nav.replaceAllNamed(QStringLiteral("/next"));
    else if (how == QLatin1String("remove")) nav.remove(page);
    else if (how == QLatin1String("remove-result")) nav.remove(page, QVariant(7));
    else nav.pop(QVariant(7));
    // The page still exists right after it is removed, so onTakenAway ran on a whole page; the
    // QTRY at the end then waits for its deletion.
    QVERIFY(alive);
    QCOMPARE(page->takenAway, askedTimes);
    QVERIFY(!nav.holds(page));
    QTRY_VERIFY(out->done);
    QCOMPARE(out->value, expected);
    QTRY_VERIFY(!alive);
}

void tst_Navigator::replaceAllClosesDialogsAndPages()
{
    Navigator nav;
    StandInPage::addRoutes(nav, {QStringLiteral("/"), QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")});
    nav.resize(640, 360);
    nav.show();
    nav.replaceAllNamed(QStringLiteral("/a"));
    auto pageResult = std::make_shared<Captured>();
    auto t1 = capture(nav.pushNamed(QStringLiteral("/b")), pageResult);
    auto dialogResult = std::make_shared<Captured>();
    auto t2 = capture(nav.showDialog(new FocusDialog), dialogResult);
    QVERIFY(nav.isDialogOpen());
    // One call both closes the open dialog and clears the stack, finishing the dialog's and /b's
    // awaiters before /c is the only route.
    nav.replaceAllNamed(QStringLiteral("/c"));
    QVERIFY(!nav.isDialogOpen());
    QTRY_VERIFY(dialogResult->done && pageResult->done);
    QCOMPARE(nav.stackRouteNames(), QStringList{QStringLiteral("/c")});
}

void tst_Navigator::systemBackAsksThePage()
{
    Navigator nav;
    StandInPage::addRoutes(nav, {QStringLiteral("/"), QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")});
    nav.resize(640, 360);
    nav.show();
    nav.replaceAllNamed(QStringLiteral("/"));
    auto *page = new KeyPage;
    page->allowPop = false;
    // Kept in t so the push stays awaited for the test's length.
    auto t = nav.push(page);
    QTest::keyClick(page, Qt::Key_Back);
    QCOMPARE(page->popRequests, 1);
    QCOMPARE(nav.depth(), 2);
    // An escape the page passes on asks the same, and pops once the page allows it; a held
    // escape's repeats ask nothing.
    QTest::keyClick(page, Qt::Key_Escape);
    QCOMPARE(page->popRequests, 2);
    QCOMPARE(nav.depth(), 2);
    // Built by hand because keyClick sends a key that is not marked as a repeat.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(page, &repeat);
    QCOMPARE(page->popRequests, 2);
    page->allowPop = true;
    QTest::keyClick(page, Qt::Key_Escape);
    QCOMPARE(nav.depth(), 1);
    auto again = nav.push(new KeyPage);
    QCOMPARE(nav.depth(), 2);
    // The mouse back button pops just as the back key does.
    QTest::mouseClick(nav.currentPage(), Qt::BackButton);
    QCOMPARE(nav.depth(), 1);
    // The first page stays.
    QVERIFY(!nav.maybePop());
    QCOMPARE(nav.depth(), 1);
}

void tst_Navigator::routesWithoutScreensLeaveTheStackAsItIs()
{
    LogCapture log;
    Navigator nav;
    nav.addRoute(QStringLiteral("/tv"), StandInPage::builder());
    // A route registered without a builder, and one whose builder throws: both must leave the hub
    // in place.
    nav.addRoute(QStringLiteral("/games"), nullptr);
    nav.addRoute(QStringLiteral("/bad"), []() -> Page * { throw std::runtime_error("broken screen"); });
    nav.replaceAllNamed(QStringLiteral("/tv"));
    Page *hub = nav.currentPage();
    QVERIFY(dynamic_cast<StandInPage *>(hub));

    // An unknown route, one without a screen and one whose screen throws: each is reported, the
    // user stays on the page they were on and an awaiter gets no result at once.
    for (const QString &name : {QStringLiteral("/nowhere"), QStringLiteral("/games"), QStringLiteral("/bad")}) {
        nav.replaceAllNamed(name);
        nav.replaceNamed(name);
        bool ended = false;
        // Starts valid so that an invalid value afterwards proves the awaited task set it.
        QVariant result = 1;
        // Invoked at once; ended being true on the next line shows that pushNamed finished
        // synchronously for a route that opens nothing.
        auto pushed = [](Navigator &n, QString route, bool &done, QVariant &out) -> QCoro::Task<void> {
            out = co_await n.pushNamed(route);
            done = true;
        }(nav, name, ended, result);
        QVERIFY2(ended, qPrintable(name));
        QVERIFY(!result.isValid());
        QCOMPARE(nav.currentPage(), hub);
        QCOMPARE(nav.depth(), 1);
    }
    const QString logged = log.lines.join(QLatin1Char('\n'));
    QVERIFY2(logged.contains(QStringLiteral("/nowhere")) && logged.contains(QStringLiteral("broken screen")), qPrintable(logged));
}

void tst_Navigator::dialogTakesKeysAndGivesFocusBack()
{
    Navigator nav;
    nav.resize(640, 360);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    auto *page = new KeyPage;
    auto *button = new QPushButton(QStringLiteral("b"), page);
    auto t = nav.push(page);
    button->setFocus();
    QCOMPARE(QApplication::focusWidget(), button);

    auto *dialog = new FocusDialog;
    auto result = std::make_shared<Captured>();
    auto t2 = capture(nav.showDialog(dialog), result);
    // showDialog moves focus to the dialog at once, away from the page's button.
    QCOMPARE(QApplication::focusWidget(), dialog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(dialog->keys.size(), 2); // Tab is a focus move, kept inside the layer
    QVERIFY(page->keys.isEmpty());
    QVERIFY(nav.isDialogOpen()); // escape does not close it

    nav.closeDialog(dialog, true);
    QTRY_VERIFY(result->done);
    QCOMPARE(result->value.toBool(), true);
    // Closing hands focus back to the widget that held it before the dialog opened.
    QCOMPARE(QApplication::focusWidget(), button);

    // The back key closes a dialog with no result.
    auto result2 = std::make_shared<Captured>();
    auto t3 = capture(nav.showDialog(new FocusDialog), result2);
    // Unlike escape, back closes the dialog; the page beneath is not popped.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Back);
    QTRY_VERIFY(result2->done);
    QVERIFY(!result2->value.isValid());
    QCOMPARE(nav.depth(), 1);
}

void tst_Navigator::barrierTapClosesOnlyWhenAllowed()
{
    Navigator nav;
    StandInPage::addRoutes(nav, {QStringLiteral("/"), QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")});
    nav.resize(640, 360);
    nav.show();
    nav.replaceAllNamed(QStringLiteral("/"));
    auto t = nav.showDialog(new FocusDialog);
    // The dialog's parent is the layer that covers the page; a click at (5, 5) lands on that layer
    // rather than on the dialog.
    QWidget *layer = nav.topDialog()->parentWidget();
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    // With default options a tap on the layer leaves the dialog open; only barrierDismissible lets
    // it close.
    QVERIFY(nav.isDialogOpen());
    nav.closeDialog(nav.topDialog());
    DialogOptions options;
    options.barrierDismissible = true;
    auto t2 = nav.showDialog(new FocusDialog, options);
    QTest::mouseClick(nav.topDialog()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!nav.isDialogOpen());
}

void tst_Navigator::closedDialogGivesKeysBackInAnInactiveWindow_data()
{
    QTest::addColumn<bool>("holderGoes");
    QTest::newRow("to the widget that had them") << false;
    QTest::newRow("to the page when that widget went") << true;
}

// As on a bare X session with no window manager: the window is not the active one, so the
// application has no focus widget, yet the window hands its keys to its own. A dialog closed
// there gives them back through the window, and the window asks to be active again.
void tst_Navigator::closedDialogGivesKeysBackInAnInactiveWindow()
{
    QFETCH(bool, holderGoes);
    Navigator nav;
    nav.resize(640, 360);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    auto *page = new KeyPage;
    QPointer<QPushButton> button = new QPushButton(QStringLiteral("b"), page);
    auto t = nav.push(page);
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    button->setFocus();
    QCOMPARE(nav.focusWidget(), button.data());
    // The application's focus widget, if any, lies in the other window, which is the inactive case
    // the test needs.
    QVERIFY(!QApplication::focusWidget() || QApplication::focusWidget()->window() != &nav);

    auto *dialog = new FocusDialog;
    auto result = std::make_shared<Captured>();
    auto t2 = capture(nav.showDialog(dialog), result);
    QCOMPARE(nav.focusWidget(), dialog);
    // Deleting the holder while the dialog is open makes closing fall back to the page.
    if (holderGoes) delete button;
    nav.closeDialog(dialog, true);
    QTRY_VERIFY(result->done);
    QCOMPARE(nav.focusWidget(), holderGoes ? static_cast<QWidget *>(page) : button.data());
    // Closing the dialog makes the navigator's window ask to become active again.
    QTRY_COMPARE(QApplication::activeWindow(), &nav);
    // Keys the window hands on reach that widget's page.
    QTest::keyClick(nav.windowHandle(), Qt::Key_F5);
    QCOMPARE(page->keys, QList<int>{Qt::Key_F5});
}

QTEST_MAIN(tst_Navigator)
#include "tst_Navigator.moc"
