/*
 * Tests FocusPage key routing and its life inside a Navigator. A RecordingPage logs each NavKey
 * passed to onFocusKey, while a parent Host logs the raw keys the page forwards up. The checks
 * cover mapping Qt keys to NavKey, mirroring left and right in right-to-left layouts unless keys
 * go by side, dropping repeats unless taken, Tab handling, request tokens going stale, and popSelf
 * acting only on the top page.
 */
#include "platform/ui/Navigator.h"
#include "presentation/kit/FocusPage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <qcoro/qcorotask.h>

// Lets NavKey be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(NavKey)

namespace {
// A screen that uses every named key and lets the rest travel on.
class RecordingPage final : public FocusPage {
public:
    // Every NavKey the page was offered, including None for keys with no name.
    QList<NavKey> keys;
    bool open = true;
    // Takes unnamed keys too (as a player takes every key).
    bool takesAll = false;

    using FocusPage::popSelf;
    using FocusPage::setKeysBySide;
    using FocusPage::setTakesRepeats;
    using FocusPage::setTakesTab;
    using FocusPage::startRequest;

protected:
    // Returning false means the key was not used, and the tests then expect it to reach the parent
    // Host; None is refused unless takesAll is set.
    bool onFocusKey(NavKey key) override
    {
        keys << key;
        return takesAll || key != NavKey::None;
    }
    // When open is false the page takes no keys, and keysOfSomethingElseTravelOn expects
    // onFocusKey never to run.
    bool takesKeys() const override { return open; }
};

// Stands for the navigator: what it receives is what the page passed on.
class Host final : public QWidget {
public:
    QList<int> keys;

protected:
    // Records only what reached the host from the page, which is how the tests see whether a key
    // travelled on.
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

// Delivers a key press synchronously with empty text; repeat sets the event's auto-repeat flag.
void send(QWidget *to, int key, bool repeat = false)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(to, &event);
}
} // namespace

class tst_FocusPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyReachesScreen_data();
    void keyReachesScreen();
    void keysOfSomethingElseTravelOn();
    void tabWalksOrReachesScreen();
    void lateReplyIsDropped();
    void popsOnlyWhenOnTop();
};

// Each row gives direction, raw key, auto-repeat flag, takesRepeats, bySide and the expected
// NavKey. Right-to-left swaps Left and Right unless bySide, and a repeat becomes None unless
// takesRepeats; for example rtl, Key_Left, repeated and taken gives Right.
void tst_FocusPage::keyReachesScreen_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("takesRepeats");
    QTest::addColumn<bool>("bySide");
    QTest::addColumn<NavKey>("expected");

    const auto ltr = Qt::LeftToRight;
    const auto rtl = Qt::RightToLeft;
    QTest::newRow("ltr left") << ltr << int(Qt::Key_Left) << false << false << false << NavKey::Left;
    QTest::newRow("ltr right") << ltr << int(Qt::Key_Right) << false << false << false << NavKey::Right;
    QTest::newRow("rtl left is towards the end") << rtl << int(Qt::Key_Left) << false << false << false << NavKey::Right;
    QTest::newRow("rtl right is towards the start") << rtl << int(Qt::Key_Right) << false << false << false << NavKey::Left;
    QTest::newRow("rtl up") << rtl << int(Qt::Key_Up) << false << false << false << NavKey::Up;
    QTest::newRow("ltr down") << ltr << int(Qt::Key_Down) << false << false << false << NavKey::Down;
    QTest::newRow("return activates") << rtl << int(Qt::Key_Return) << false << false << false << NavKey::Activate;
    QTest::newRow("select activates") << ltr << int(Qt::Key_Select) << false << false << false << NavKey::Activate;
    QTest::newRow("escape goes back") << ltr << int(Qt::Key_Escape) << false << false << false << NavKey::Back;
    QTest::newRow("back goes back") << rtl << int(Qt::Key_Back) << false << false << false << NavKey::Back;
    QTest::newRow("a letter is no key") << ltr << int(Qt::Key_A) << false << false << false << NavKey::None;
    QTest::newRow("repeat dropped") << ltr << int(Qt::Key_Down) << true << false << false << NavKey::None;
    QTest::newRow("repeat taken") << ltr << int(Qt::Key_Down) << true << true << false << NavKey::Down;
    QTest::newRow("rtl by side left") << rtl << int(Qt::Key_Left) << false << false << true << NavKey::Left;
    QTest::newRow("rtl by side right") << rtl << int(Qt::Key_Right) << false << false << true << NavKey::Right;
    QTest::newRow("by side repeat dropped") << rtl << int(Qt::Key_Right) << true << false << true << NavKey::None;
    QTest::newRow("rtl repeat taken mirrored") << rtl << int(Qt::Key_Left) << true << true << false << NavKey::Right;
}

void tst_FocusPage::keyReachesScreen()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, key);
    QFETCH(bool, repeat);
    QFETCH(bool, takesRepeats);
    QFETCH(bool, bySide);
    QFETCH(NavKey, expected);

    Host host;
    // The page is parented to host, so it is deleted with host when the test returns.
    auto *page = new RecordingPage;
    page->setParent(&host);
    page->setLayoutDirection(direction);
    page->setTakesRepeats(takesRepeats);
    page->setKeysBySide(bySide);
    send(page, key, repeat);

    // Exactly one onFocusKey call per press, whatever the row.
    QCOMPARE(page->keys, QList<NavKey>{expected});
    // What the screen did not use travels on, once.
    QCOMPARE(host.keys, expected == NavKey::None ? QList<int>{key} : QList<int>{});
}

void tst_FocusPage::keysOfSomethingElseTravelOn()
{
    Host host;
    auto *page = new RecordingPage;
    page->setParent(&host);
    page->open = false;
    send(page, Qt::Key_Down);
    QVERIFY(page->keys.isEmpty());
    QCOMPARE(host.keys, QList<int>{Qt::Key_Down});
}

// With the default, Tab moves focus from first to second and never reaches onFocusKey. Once
// setTakesTab is on and takesAll makes the page use it, onFocusKey gets None and focus stays on
// second.
void tst_FocusPage::tabWalksOrReachesScreen()
{
    Host host;
    auto *page = new RecordingPage;
    page->setParent(&host);
    auto *first = new QLineEdit(page);
    auto *second = new QLineEdit(page);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());

    // By default Tab walks the focus chain and never reaches the screen.
    send(page, Qt::Key_Tab);
    QVERIFY(page->keys.isEmpty());
    QVERIFY(second->hasFocus());

    // Taken first, Tab reaches the screen; one it takes does not walk.
    page->setTakesTab(true);
    page->takesAll = true;
    send(page, Qt::Key_Tab);
    QCOMPARE(page->keys, QList<NavKey>{NavKey::None});
    QVERIFY(second->hasFocus());
}

// A RequestToken tests true only while its request is current. Covering the page keeps it current,
// a newer request makes the older one false, and leaving the page makes every token false, both
// before and after deletion.
void tst_FocusPage::lateReplyIsDropped()
{
    Navigator nav;
    nav.resize(640, 360);
    nav.show();
    auto *page = new RecordingPage;
    // The guard goes null once the navigator deletes the popped page, which is checked with QTRY
    // since that happens later.
    QPointer<RecordingPage> guard(page);
    auto pushed = nav.push(page);
    QTRY_VERIFY(page->isVisible());

    const RequestToken first = page->startRequest();
    QVERIFY(first);
    QCOMPARE(first.page<RecordingPage>(), page);

    // A page covered by another still waits for its reply.
    auto covered = nav.push(new RecordingPage);
    QVERIFY(!page->isVisible());
    QVERIFY(!page->isLeft());
    QVERIFY(first);
    nav.pop();

    // Asking again makes the earlier reply late.
    const RequestToken second = page->startRequest();
    QVERIFY(!first);
    QVERIFY(second);

    // Leaving makes every reply late, before and after the page is deleted.
    nav.pop();
    QVERIFY(page->isLeft());
    QVERIFY(!second);
    QCOMPARE(second.page<RecordingPage>(), nullptr);
    QTRY_VERIFY(!guard);
    QVERIFY(!second);
    QVERIFY(!RequestToken());
}

// popSelf on a page that is not on top must leave the stack untouched; only the current page
// removes itself.
void tst_FocusPage::popsOnlyWhenOnTop()
{
    Navigator nav;
    nav.resize(640, 360);
    nav.show();
    auto *below = new RecordingPage;
    auto *top = new RecordingPage;
    auto a = nav.push(below);
    auto b = nav.push(top);
    QCOMPARE(nav.depth(), 2);

    below->popSelf();
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(nav.currentPage(), top);

    top->popSelf();
    QCOMPARE(nav.depth(), 1);
    QCOMPARE(nav.currentPage(), below);
}

QTEST_MAIN(tst_FocusPage)
#include "tst_FocusPage.moc"
