// A page's player held while an overlay covers the page: paused only when it plays, played on
// afterwards only when the hold paused it, and a player that starts under the hold paused too;
// the movie player screen holds its own player this way.
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/Units.h"
#include "presentation/screens/player/MediaHold.h"
#include "presentation/screens/player/MoviePlayerScreen.h"
#include "support/ui/FakeVideoController.h"
#include "support/ui/PlayerTestSupport.h"
#include "support/ui/TestWindow.h"

#include <QTest>

using Changes = AppVideoValue::Changes;

// Each slot drives a FakeVideoController by hand through update(), naming only the fields that
// change. It then reads back the calls the fake recorded and how many listeners it has, so the
// hold's choices are checked without an engine.
class tst_MediaHold final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void playingVideoPausesAndPlaysOn()
    {
        FakeVideoController player;
        player.update(Changes{.isPlaying = true, .isInitialized = true});
        MediaHold hold;
        hold.hold(&player);
        // The player already reports playing when the hold begins, so one pause goes out at once.
        QCOMPARE(player.callNames(), QStringList{"pause"});
        // hasPaused marks that this hold caused the pause, which is what lets release() send play
        // later.
        QVERIFY(hold.hasPaused());
        // Position reports before the engine has taken the pause send no second one.
        player.update(Changes{.position = std::chrono::milliseconds(1000)});
        QCOMPARE(player.callNames(), QStringList{"pause"});
        // The engine confirms the pause before release, so release finds a player it paused itself
        // and answers with play.
        player.update(Changes{.isPlaying = false});
        hold.release();
        QCOMPARE(player.callNames(), (QStringList{"pause", "play"}));
        // Release detaches the hold's listener, so later updates from the player no longer reach
        // it.
        QCOMPARE(player.listenerCount(), 0);
    }

    void pausedVideoStaysPaused()
    {
        FakeVideoController player;
        player.update(Changes{.isPlaying = false, .isInitialized = true});
        MediaHold hold;
        hold.hold(&player);
        // A player that was paused before the hold gets neither pause nor play.
        hold.release();
        QVERIFY(player.callNames().isEmpty());
    }

    void videoStartingUnderTheHoldIsPausedToo()
    {
        FakeVideoController player;
        MediaHold hold;
        hold.hold(&player);
        // Not initialised and not playing yet, so there is nothing to pause, but the hold stays
        // attached and keeps listening.
        QVERIFY(player.callNames().isEmpty());
        // The open completes while covered.
        player.update(Changes{.isPlaying = true, .isInitialized = true});
        // The first update that reports playing while the hold is on triggers the pause.
        QCOMPARE(player.callNames(), QStringList{"pause"});
        player.update(Changes{.isPlaying = false});
        hold.release();
        QCOMPARE(player.callNames(), (QStringList{"pause", "play"}));
    }

    void switchedPlayerIsHeldInstead()
    {
        FakeVideoController first;
        FakeVideoController second;
        // first plays without being initialised, and the hold still pauses it; the last check on
        // first's calls shows that pause.
        first.update(Changes{.isPlaying = true});
        MediaHold hold;
        hold.hold(&first);
        // follow moves the listener from first to second, so first no longer reports to the hold.
        hold.follow(&second);
        QCOMPARE(first.listenerCount(), 0);
        second.update(Changes{.isPlaying = true});
        QCOMPARE(second.callNames(), QStringList{"pause"});
        second.update(Changes{.isPlaying = false});
        hold.release();
        QCOMPARE(second.callNames(), (QStringList{"pause", "play"}));
        // Release plays only the player now followed; first keeps just the pause from before the
        // switch.
        QCOMPARE(first.callNames(), QStringList{"pause"});
        // Not held: following does nothing.
        hold.follow(&first);
        // After release the hold is off, so follow attaches nothing to first.
        QCOMPARE(first.listenerCount(), 0);
    }

    void playerGoneUnderTheHold()
    {
        MediaHold hold;
        {
            FakeVideoController player;
            player.update(Changes{.isPlaying = true});
            // The player is destroyed at the end of this block while still held; release must then
            // finish without it.
            hold.hold(&player);
        }
        hold.release();
        QVERIFY(!hold.isHeld());
    }

    void moviePlayerScreenHoldsItsPlayer()
    {
        QWidget window;
        Navigator *nav = TestWindow::withNavigator(window, false);
        std::shared_ptr<FakeVideoController> fake;
        int made = 0;
        // After the push, fake holds the controller the screen asked the installed factory for.
        PlayerTestSupport::useFakeControllers(fake, made);
        auto first = nav->push(new Page);
        auto *screen = new MoviePlayerScreen(QStringLiteral("http://iptv.test/movie/u/p/7.mkv"), QStringLiteral("Cub"),
                                             std::nullopt);
        auto pushed = nav->push(screen);
        Q_UNUSED(first);
        Q_UNUSED(pushed);
        QVERIFY(fake);
        fake->update(Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false});
        // Drops the calls made while opening, so only the hold's pause and play are compared
        // below.
        fake->clearCalls();
        Page *page = nav->currentPage();
        // The screen is the top page, so setting media held on the navigator's current page
        // reaches the screen's own hold.
        page->setMediaHeld(true);
        QVERIFY(screen->isMediaHeld());
        QCOMPARE(fake->callNames(), QStringList{"pause"});
        fake->update(Changes{.isPlaying = false});
        page->setMediaHeld(false);
        QCOMPARE(fake->callNames(), (QStringList{"pause", "play"}));
        // The controller factory and the Units window are process-wide, so they are reset for the
        // tests that follow.
        PlayerScreenBase::setControllerFactory({});
        Units::setWindow(nullptr);
    }
};

QTEST_MAIN(tst_MediaHold)
#include "tst_MediaHold.moc"
