// The YouTube player screen over a test player: OK plays and pauses, Left and Right seek 10 s by
// the physical key in both languages (never below 0), Up reaches the back button; the exit
// sequence pauses, waits 250 ms and removes this very page once, whatever is on top by then; the
// page refuses pop requests and runs the sequence instead; an overlay holding the media pauses
// and resumes only what was playing; the player's view never keeps the keyboard focus; our own
// controls hide 3 s after they were last shown; screenshots with the controls in both languages.
#include "helpers/Translator.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/widgets/YoutubePlayerControls.h"
#include "presentation/widgets/YoutubePlayerView.h"
#include "presentation/screens/youtube/YoutubePlayerScreen.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/IptvAppBar.h"
#include "support/TempStore.h"
#include "support/ui/FakeYoutubePlayer.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"
#include "support/ui/YoutubeStandIn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

// The played share the bar shows, read from where its handle is (the controls are shown for it).
double playedShare(YoutubePlayerView *view)
{
    view->showControls();
    const QRectF bar = view->controls()->barRect();
    if (bar.width() <= 0) return -1;
    return (view->controls()->handleCentre().x() - bar.left()) / bar.width();
}

struct World {
    TempStore temp;
    QWidget window;
    Navigator *nav = nullptr;
    Page *below = nullptr;

    explicit World(bool rtl = false)
    {
        nav = TestWindow::withNavigator(window, rtl);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
        below = new Page;
        DetachedTask::start(nav->push(below));
    }
    ~World() { Units::setWindow(nullptr); }

    YoutubePlayerScreen *open(const QString &id = QStringLiteral("abcdefghijk"), const QString &title = QStringLiteral("Letters song"))
    {
        auto *screen = new YoutubePlayerScreen(id, title);
        DetachedTask::start(nav->push(screen));
        [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return screen->hasFocus(); });
        return screen;
    }
    void key(int k)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, Qt::Key(k));
    }
};

} // namespace

class tst_YoutubePlayerScreen final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void makesItsPlayerAndHeader();
    void keysActOnThePlayer_data();
    void keysActOnThePlayer();
    void exitPausesWaitsAndLeavesOnce_data();
    void exitPausesWaitsAndLeavesOnce();
    void exitRemovesThisPageNotTheTopOne();
    void upThenDownGivesTheKeysBack();
    void overlayHoldsTheMedia();
    void theViewNeverKeepsTheFocus();
    void controlsHideAndShowTheProgress();
    void unusableIdStillLeaves();
    void standInClipPlaysAndTheKeysActOnIt();
    void keyWalk_data();
    void keyWalk();
    void screenshots_data();
    void screenshots();
};

void tst_YoutubePlayerScreen::initTestCase()
{
    MyThemApp::loadFonts();
    SystemInterface::setBackend(std::make_unique<QuietBackend>());
    FakeYoutubePlayer::install();
}

void tst_YoutubePlayerScreen::cleanupTestCase()
{
    FakeYoutubePlayer::uninstall();
    SystemInterface::setBackend(nullptr);
}

void tst_YoutubePlayerScreen::makesItsPlayerAndHeader()
{
    World w;
    YoutubePlayerScreen *screen = w.open();
    QVERIFY(screen);
    FakeYoutubePlayer *player = FakeYoutubePlayer::last();
    QVERIFY(player);
    QCOMPARE(FakeYoutubePlayer::madeCount(), 1);
    QCOMPARE(player->videoId(), QStringLiteral("abcdefghijk"));
    QCOMPARE(screen->player(), player);
    QCOMPARE(screen->appBar()->titleShown(), QStringLiteral("Letters song").toUpper()); // the chip shows capitals
    QVERIFY(!screen->appBar()->searchMode());
    QVERIFY(!screen->appBar()->searchButton() || !screen->appBar()->searchButton()->isVisible());
    QCOMPARE(screen->appBar()->focusedIndex(), std::nullopt);
    // 16:9, centred under the header.
    const QRect video = player->view()->geometry();
    QVERIFY(qAbs(video.width() * 9 - video.height() * 16) <= 16);
    QVERIFY(screen->playerView()->isAncestorOf(player->view()));
    QVERIFY(screen->playerView()->geometry().top() >= screen->appBar()->geometry().bottom());
    // Playing starts by itself in the player; the screen only asked for it.
    QVERIFY(player->calls().isEmpty());
}

void tst_YoutubePlayerScreen::keysActOnThePlayer_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::newRow("english") << false;
    QTest::newRow("arabic") << true;
}

void tst_YoutubePlayerScreen::keysActOnThePlayer()
{
    QFETCH(bool, rtl);
    World w(rtl);
    YoutubePlayerScreen *screen = w.open();
    QVERIFY(screen);
    QCOMPARE(screen->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    FakeYoutubePlayer *player = FakeYoutubePlayer::last();
    player->setDuration(120);
    player->setState(EmbeddedYoutubePlayer::State::Playing);
    player->setPosition(30);

    // The physical Right seeks forward in both languages, Left back.
    w.key(Qt::Key_Right);
    w.key(Qt::Key_Left);
    w.key(Qt::Key_Left);
    QCOMPARE(player->calls(), (QStringList{"seekTo:40", "seekTo:30", "seekTo:20"}));
    player->clearCalls();
    player->setPosition(5);
    w.key(Qt::Key_Left);
    QCOMPARE(player->calls(), QStringList{"seekTo:0"});
    player->clearCalls();

    // OK pauses what plays and plays what is paused.
    w.key(Qt::Key_Return);
    QCOMPARE(player->calls(), QStringList{"pause"});
    w.key(Qt::Key_Select);
    w.key(Qt::Key_Enter);
    QCOMPARE(player->calls(), (QStringList{"pause", "play", "pause"}));
    player->clearCalls();
    // Down and other keys are not the player's.
    w.key(Qt::Key_Down);
    w.key(Qt::Key_A);
    QVERIFY(player->calls().isEmpty());
    QCOMPARE(w.nav->currentPage(), screen);
}

void tst_YoutubePlayerScreen::exitPausesWaitsAndLeavesOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("escape twice") << "escape";
    QTest::newRow("back key") << "back";
    QTest::newRow("up then ok") << "up-ok";
    QTest::newRow("tap on the back button") << "tap";
    QTest::newRow("system pop request") << "pop";
}

void tst_YoutubePlayerScreen::exitPausesWaitsAndLeavesOnce()
{
    QFETCH(QString, how);
    World w;
    YoutubePlayerScreen *screen = w.open();
    QVERIFY(screen);
    QPointer<FakeYoutubePlayer> player = FakeYoutubePlayer::last();
    player->setState(EmbeddedYoutubePlayer::State::Playing);
    QPointer<YoutubePlayerScreen> guard(screen);
    QSignalSpy changes(w.nav, &Navigator::pageChanged);
    QElapsedTimer clock;
    clock.start();
    if (how == QLatin1String("escape")) {
        w.key(Qt::Key_Escape);
        w.key(Qt::Key_Escape);
    } else if (how == QLatin1String("back")) {
        w.key(Qt::Key_Back);
    } else if (how == QLatin1String("up-ok")) {
        w.key(Qt::Key_Up);
        QCOMPARE(screen->appBar()->focusedIndex(), std::optional<int>(0));
        w.key(Qt::Key_Return);
    } else if (how == QLatin1String("tap")) {
        const QPoint c = screen->appBar()->backButton()->rect().center();
        QTest::mouseClick(screen->appBar()->backButton(), Qt::LeftButton, {}, c);
    } else {
        QVERIFY(!w.nav->maybePop());
        QVERIFY(!w.nav->maybePop());
    }
    // Paused at once, the player replaced by an empty box; the page stays for the wait.
    QVERIFY(screen->isExiting());
    QCOMPARE(player->calls(), QStringList{"pause"});
    QVERIFY(!screen->playerView()->isVisible());
    QCOMPARE(w.nav->currentPage(), screen);
    QTRY_COMPARE(w.nav->currentPage(), w.below);
    QVERIFY2(clock.elapsed() >= YoutubePlayerScreen::kExitDelayMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(w.nav->depth(), 1);
    QCOMPARE(changes.size(), 1);
    // Released with the page.
    QTRY_VERIFY(!guard);
    QVERIFY(!player);
}

void tst_YoutubePlayerScreen::exitRemovesThisPageNotTheTopOne()
{
    World w;
    YoutubePlayerScreen *screen = w.open();
    QVERIFY(screen);
    QPointer<YoutubePlayerScreen> guard(screen);
    w.key(Qt::Key_Escape);
    // Something else comes on top during the wait (the screen-time lock, say): it stays.
    auto *other = new Page;
    DetachedTask::start(w.nav->push(other));
    QTRY_COMPARE(w.nav->depth(), 2);
    QCOMPARE(w.nav->currentPage(), other);
    // Once the wait is over only the player has gone.
    QTRY_VERIFY(!guard);
    QCOMPARE(w.nav->depth(), 2);
    QCOMPARE(w.nav->stackRouteNames().size(), 2);
    QCOMPARE(w.nav->currentPage(), other);
}

void tst_YoutubePlayerScreen::upThenDownGivesTheKeysBack()
{
    World w(true);
    YoutubePlayerScreen *screen = w.open();
    QVERIFY(screen);
    FakeYoutubePlayer *player = FakeYoutubePlayer::last();
    player->setPosition(50);
    w.key(Qt::Key_Up);
    QVERIFY(screen->focusModel().backFocused);
    QVERIFY(screen->appBar()->backButton()->isFocused());
    w.key(Qt::Key_Right); // not the back button's
    QVERIFY(player->calls().isEmpty());
    w.key(Qt::Key_Down);
    QVERIFY(!screen->focusModel().backFocused);
    QCOMPARE(screen->appBar()->focusedIndex(), std::nullopt);
    w.key(Qt::Key_Right);
    QCOMPARE(player->calls(), QStringList{"seekTo:60"});
}

void tst_YoutubePlayerScreen::overlayHoldsTheMedia()
{
    World w;
    YoutubePlayerScreen *screen = w.open();
    QVERIFY(screen);
    FakeYoutubePlayer *player = FakeYoutubePlayer::last();
    player->setState(EmbeddedYoutubePlayer::State::Playing);
    screen->setMediaHeld(true);
    QCOMPARE(player->calls(), QStringList{"pause"});
    screen->setMediaHeld(false);
    QCOMPARE(player->calls(), (QStringList{"pause", "play"}));
    player->clearCalls();
    // Paused by the child before the overlay: it stays paused after it.
    player->setState(EmbeddedYoutubePlayer::State::Paused);
    screen->setMediaHeld(true);
    screen->setMediaHeld(false);
    QVERIFY(player->calls().isEmpty());
}

void tst_YoutubePlayerScreen::theViewNeverKeepsTheFocus()
{
    World w;
    YoutubePlayerScreen *screen = w.open();
    QVERIFY(screen);
    FakeYoutubePlayer *player = FakeYoutubePlayer::last();
    QCOMPARE(player->view()->focusPolicy(), Qt::NoFocus);
    // A click or the page inside the view taking the focus: it comes back to the screen.
    player->view()->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(screen->hasFocus());
    player->setPosition(20);
    w.key(Qt::Key_Right);
    QCOMPARE(player->calls(), QStringList{"seekTo:30"});
}

void tst_YoutubePlayerScreen::controlsHideAndShowTheProgress()
{
    World w;
    YoutubePlayerScreen *screen = w.open();
    QVERIFY(screen);
    FakeYoutubePlayer *player = FakeYoutubePlayer::last();
    YoutubePlayerView *view = screen->playerView();
    QVERIFY(view->controlsShown());
    QTRY_VERIFY_WITH_TIMEOUT(!view->controlsShown(), 20000);
    player->setDuration(200);
    player->setPosition(50);
    QVERIFY(qAbs(playedShare(view) - 0.25) < 0.01);
    QTRY_VERIFY_WITH_TIMEOUT(!view->controlsShown(), 20000);
    // A seek shows them again, with the new place.
    w.key(Qt::Key_Right);
    QVERIFY(view->controlsShown());
    QVERIFY(qAbs(playedShare(view) - 0.3) < 0.01);
    QTRY_VERIFY_WITH_TIMEOUT(!view->controlsShown(), 20000);
    w.key(Qt::Key_Return);
    QVERIFY(view->controlsShown());
}

void tst_YoutubePlayerScreen::unusableIdStillLeaves()
{
    World w;
    const int made = FakeYoutubePlayer::madeCount();
    YoutubePlayerScreen *screen = w.open(QStringLiteral("not an id"));
    QVERIFY(screen);
    QVERIFY(!screen->player());
    QCOMPARE(FakeYoutubePlayer::madeCount(), made);
    w.key(Qt::Key_Return);
    w.key(Qt::Key_Right);
    w.key(Qt::Key_Escape);
    QTRY_COMPARE(w.nav->currentPage(), w.below);
}

void tst_YoutubePlayerScreen::standInClipPlaysAndTheKeysActOnIt()
{
    // The web player itself, over the local stand-in of the iframe API playing a 4 s clip.
    EmbeddedYoutubePlayer::setFactory({});
    const auto restoreFake = qScopeGuard([] { FakeYoutubePlayer::install(); });
    YoutubeStandIn standIn;
    QString error;
    QVERIFY2(standIn.isReady(&error), qPrintable(error));
    World w;
    YoutubePlayerScreen *screen = w.open(QString::fromLatin1(YoutubeStandIn::kClipId));
    QVERIFY(screen);
    EmbeddedYoutubePlayer *player = screen->player();
    QVERIFY2(player, "no web player");
    constexpr int kWait = 30000;
    using State = EmbeddedYoutubePlayer::State;

    // It plays by itself and the bar advances with it; the keys stay with the screen.
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Playing, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(playedShare(screen->playerView()) > 0.1, kWait);
    const double early = playedShare(screen->playerView());
    QTRY_VERIFY_WITH_TIMEOUT(playedShare(screen->playerView()) > early, kWait);
    QTRY_VERIFY(screen->hasFocus());
    QCOMPARE(standIn.requestedVideoIds().last(), QString::fromLatin1(YoutubeStandIn::kClipId));

    // OK pauses the clip; Left goes back to its start (less than 10 s in), still paused.
    w.key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Paused, kWait);
    w.key(Qt::Key_Left);
    QTRY_VERIFY_WITH_TIMEOUT(player->position() < 0.1, kWait);
    QCOMPARE(player->state(), State::Paused);
    QVERIFY(qAbs(playedShare(screen->playerView())) < 0.05);
    // OK plays again; Right jumps 10 s, past the end of the clip, which ends it.
    w.key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Playing, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0.3, kWait);
    w.key(Qt::Key_Right);
    QTRY_VERIFY_WITH_TIMEOUT(player->state() == State::Ended || player->position() >= YoutubeStandIn::kClipSeconds - 0.1,
                             kWait);

    // Back: paused first, gone after the wait.
    w.key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Playing, kWait);
    QPointer<YoutubePlayerScreen> guard(screen);
    QElapsedTimer clock;
    clock.start();
    w.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!player->isPlaying(), kWait);
    QTRY_COMPARE(w.nav->currentPage(), w.below);
    QVERIFY(clock.elapsed() >= YoutubePlayerScreen::kExitDelayMs);
    QTRY_VERIFY(!guard);
}

void tst_YoutubePlayerScreen::keyWalk_data()
{
    KeyWalk::languageRows();
}

// The player and the back button above it tried with each key of the remote. Back and OK on the
// back button run the exit sequence; the walk lets it end before it goes on.
void tst_YoutubePlayerScreen::keyWalk()
{
    QFETCH(QString, language);
    World w(language.startsWith(QLatin1String("ar")));
    QPointer<YoutubePlayerScreen> screen;
    KeyWalk walk;
    walk.nav = w.nav;
    walk.start = [&] { screen = w.open(); };
    walk.position = [&] {
        if (!screen) return QString();
        return screen->focusModel().backFocused ? QStringLiteral("back") : QStringLiteral("player");
    };
    walk.settle = [&] {
        QCoreApplication::processEvents();
        // The page goes 250 ms after the exit began; a leaving page takes every key meanwhile.
        if (screen && screen->isExiting())
            [[maybe_unused]] bool gone = QTest::qWaitFor([&] { return !screen || w.nav->currentPage() != screen; }, 20000);
        QCoreApplication::processEvents();
    };
    // The player takes Up, OK and both arrows (seeking) and lets Down go; the back button takes
    // Down and OK and lets the other arrows go; back always leaves.
    walk.passesOn = [](const QString &at, int key) {
        if (key == Qt::Key_Back || key == Qt::Key_Select) return false;
        if (at == QLatin1String("back")) return key != Qt::Key_Down;
        return key == Qt::Key_Down;
    };
    const QStringList problems = walk.run();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(walk.visited, (QStringList{QStringLiteral("player"), QStringLiteral("back")}));
}

void tst_YoutubePlayerScreen::screenshots_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::newRow("en") << false;
    QTest::newRow("ar") << true;
}

void tst_YoutubePlayerScreen::screenshots()
{
    QFETCH(bool, rtl);
    World w(rtl);
    YoutubePlayerScreen *screen = w.open(QStringLiteral("abcdefghijk"), rtl ? QStringLiteral("أنشودة الحروف")
                                                                            : QStringLiteral("The letters song"));
    QVERIFY(screen);
    FakeYoutubePlayer *player = FakeYoutubePlayer::last();
    // A stand-in picture in the view, so the controls are seen over something.
    player->view()->setAutoFillBackground(true);
    QPalette pal = player->view()->palette();
    pal.setColor(QPalette::Window, QColor(0x15, 0x65, 0xc0));
    player->view()->setPalette(pal);
    player->setDuration(185);
    player->setState(EmbeddedYoutubePlayer::State::Playing);
    player->setPosition(62);
    w.key(Qt::Key_Up);
    screen->playerView()->showControls();
    Screenshot::save(&w.window, QStringLiteral("youtube-player-%1").arg(rtl ? "ar" : "en"));
}

QTEST_MAIN(tst_YoutubePlayerScreen)
#include "tst_YoutubePlayerScreen.moc"
