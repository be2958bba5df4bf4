/*
 * Tests the movie player screen against a FakeVideoController that each test drives by hand. Shell
 * pushes the screen over a first page with the fake factory installed. Tests then send keys, mouse
 * clicks or engine updates and check focus, overlay visibility, the calls made to the fake, the
 * system UI requests and the result the page gives on closing. Table tests check the helpers on
 * their own: fmt's time text, isSelectKey and PlayerPositionRow::sliderValue. Shell's destructor
 * resets the factory and Units window, and cleanup resets the hide delay, so each test starts from
 * defaults. initTestCase opens one TempStore and one backend for the whole run.
 */
#include "helpers/Translator.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/screens/player/FsBtn.h"
#include "presentation/screens/player/MoviePlayerScreen.h"
#include "presentation/screens/player/PlayerIcons.h"
#include "presentation/screens/player/PlayerPositionRow.h"
#include "presentation/screens/player/PositionSlider.h"
#include "presentation/screens/player/SelectKey.h"
#include "presentation/screens/player/TimeText.h"
#include "presentation/screens/player/VodTrackPanel.h"
#include "presentation/theme/MyThemApp.h"
#include "repository/api/BackendClient.h"
#include "repository/locale/LocaleApi.h"
#include "support/ScriptServer.h"
#include "support/TempStore.h"
#include "support/ui/FakeVideoController.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PlayerTestSupport.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/StandInPage.h"
#include "support/ui/TestWindow.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace std::chrono_literals;
using Changes = AppVideoValue::Changes;
using Panel = PlayerScreenBase::Panel;

namespace {

// A 1280 × 720 window with a navigator and a first page; the movie player is pushed over it with
// a fake controller that the test drives.
struct Shell {
    QWidget window;
    Navigator *nav = nullptr;
    // Deleted by the navigator when its page goes, which is why tests watch it through a QPointer.
    MoviePlayerScreen *screen = nullptr;
    // Set once the screen asks the installed factory for its controller.
    std::shared_ptr<FakeVideoController> fake;
    int made = 0;
    // Marked done, with the page's value, when the screen closes.
    std::shared_ptr<PageResult> result = std::make_shared<PageResult>();

    explicit Shell(bool rtl = false, std::optional<double> start = std::nullopt,
                   const QString &title = QStringLiteral("The Lion Cub"))
    {
        nav = TestWindow::withNavigator(window, rtl);
        auto first = nav->push(new Page);
        // The factory is installed before the screen is created and pushed, so the controller the
        // screen asks for is the fake.
        PlayerTestSupport::useFakeControllers(fake, made);
        screen = new MoviePlayerScreen(QStringLiteral("http://iptv.test/movie/u/p/7.mkv"), title, start);
        // capture binds the push to result; the returned value itself is not needed.
        auto pushed = capture(nav->push(screen), result);
    }
    ~Shell()
    {
        // The factory and Units window are process-wide; leaving them set would carry into the
        // next test.
        PlayerScreenBase::setControllerFactory({});
        Units::setWindow(nullptr);
    }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(screen, Qt::Key(k), mods); }
    void keys(const QList<int> &ks)
    {
        for (int k : ks) key(k);
    }
    // The engine has opened the stream and plays.
    void initialised(AppVideoValue::Duration pos = 0ms, AppVideoValue::Duration dur = 0ms)
    {
        // All flags go in one update, so a single notification leaves the screen playing and ready
        // at the given position and duration.
        fake->update(Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false, .position = pos,
                             .duration = dur});
    }
    FsBtn *btn(int row, int column) const { return screen->button(row, column); }
    // Leaves through the screen's own keys and waits until the page is gone.
    bool closedBy(int k)
    {
        key(k);
        // Gives up after 2 s and returns false if the page has not closed.
        return QTest::qWaitFor([&] { return result->done; }, 2000);
    }
};

} // namespace

class tst_MoviePlayerScreen final : public QObject {
    Q_OBJECT
    std::unique_ptr<TempStore> m_store;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The watch event reads the device token from the store.
        m_store = std::make_unique<TempStore>();
        // The store must be open before any screen runs, since the watch event reads the device
        // token from it.
        QVERIFY(m_store->awaitOpen());
        MyThemApp::loadFonts();
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
    }
    void cleanupTestCase() { SystemInterface::setBackend(nullptr); }
    // Several tests shorten or lengthen the hide delay, so it is reset after each one.
    void cleanup() { PlayerScreenBase::setHideDelay(std::nullopt); }

    void timeText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("expected");
        // Minutes and seconds have two digits. From one hour on, unpadded hours lead: 3725000 ms
        // is 1 h 2 min 5 s, "1:02:05". Fractions are dropped, not rounded (59999 ms gives
        // "00:59"), and negative values read as zero.
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("5 min 7 s") << qint64(307000) << "05:07";
        QTest::newRow("fraction dropped") << qint64(59999) << "00:59";
        QTest::newRow("59 min 59 s") << qint64(3599000) << "59:59";
        QTest::newRow("one hour") << qint64(3600000) << "1:00:00";
        QTest::newRow("3725 s") << qint64(3725000) << "1:02:05";
        QTest::newRow("over ten hours") << qint64(36061000) << "10:01:01";
        QTest::newRow("negative") << qint64(-5000) << "00:00";
    }
    void timeText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, expected);
        QCOMPARE(fmt(std::chrono::milliseconds(ms)), expected);
    }

    void selectKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<quint32>("nativeKey");
        QTest::addColumn<bool>("expected");
        QTest::newRow("select") << int(Qt::Key_Select) << 0u << true;
        QTest::newRow("enter") << int(Qt::Key_Enter) << 0u << true;
        QTest::newRow("return") << int(Qt::Key_Return) << 0u << true;
        // Native key 96 counts as select only when Qt reports Key_unknown. The grave key carrying
        // 96 does not count, so both the Qt key and the native code matter.
        QTest::newRow("game pad A") << int(Qt::Key_unknown) << 96u << true;
        QTest::newRow("other unknown key") << int(Qt::Key_unknown) << 97u << false;
        QTest::newRow("space") << int(Qt::Key_Space) << 0u << false;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0u << false;
        QTest::newRow("grave carrying 96") << int(Qt::Key_QuoteLeft) << 96u << false;
    }
    void selectKeys()
    {
        QFETCH(int, key);
        QFETCH(quint32, nativeKey);
        QFETCH(bool, expected);
        // The table's native value goes in as the native virtual key; the scan code and native
        // modifiers stay 0.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, 0, nativeKey, 0);
        QCOMPARE(isSelectKey(&event), expected);
    }

    void setupAndStartPosition_data()
    {
        QTest::addColumn<std::optional<double>>("start");
        QTest::addColumn<std::optional<qint64>>("expectedMs");
        QTest::newRow("none") << std::optional<double>() << std::optional<qint64>();
        // A zero or negative start gives no start position. A positive one is rounded to whole
        // seconds: 12.5 gives 13000 ms, 12.4 gives 12000 ms, and 0.4 gives 0 ms, which is a start
        // at 0 and not an absent one.
        QTest::newRow("zero") << std::optional<double>(0.0) << std::optional<qint64>();
        QTest::newRow("negative") << std::optional<double>(-4.0) << std::optional<qint64>();
        QTest::newRow("12.5 rounds up") << std::optional<double>(12.5) << std::optional<qint64>(13000);
        QTest::newRow("12.4 rounds down") << std::optional<double>(12.4) << std::optional<qint64>(12000);
        QTest::newRow("0.4 starts at 0 s") << std::optional<double>(0.4) << std::optional<qint64>(0);
    }
    void setupAndStartPosition()
    {
        QFETCH(std::optional<double>, start);
        QFETCH(std::optional<qint64>, expectedMs);
        SystemInterface::clearRequests();
        Shell shell(false, start);
        QVERIFY(shell.fake);
        QCOMPARE(shell.fake->url(), QStringLiteral("http://iptv.test/movie/u/p/7.mkv"));
        std::optional<qint64> got;
        // got stays empty when the fake has no start position, so the comparison checks absence
        // too.
        if (shell.fake->startPosition()) got = shell.fake->startPosition()->count();
        QCOMPARE(got, expectedMs);
        QCOMPARE(shell.fake->listenerCount(), 2); // the screen and its picture
        // Opening asks for immersive sticky UI mode and keeps the screen on; leaving undoes both.
        QVERIFY(SystemInterface::requests().contains(SystemInterface::Request::UiModeImmersiveSticky));
        QVERIFY(SystemInterface::isScreenKeptOn());
        // Opening: spinner and overlay shown, play/pause focused, keys go to the screen.
        QVERIFY(shell.screen->isOverlayShown());
        QVERIFY(shell.screen->spinner()->isVisible());
        // Row 1, column 1 is the play/pause button.
        QCOMPARE(shell.screen->focusRow(), 1);
        QCOMPARE(shell.screen->focusColumn(), 1);
        QVERIFY(shell.btn(1, 1)->isFocused());
        QTRY_VERIFY(shell.screen->hasFocus());
        // Initialised but still waiting for data keeps the spinner; data hides it.
        shell.fake->update(Changes{.isInitialized = true, .isBuffering = true});
        QVERIFY(shell.screen->spinner()->isVisible());
        shell.fake->update(Changes{.isBuffering = false});
        QVERIFY(!shell.screen->spinner()->isVisible());
    }

    void hidesAfterTheDelayAndFades()
    {
        // With nothing set, the delay is 5 s; cleanup restored it after the previous test.
        QCOMPARE(PlayerScreenBase::hideDelay(), 5000ms);
        PlayerScreenBase::setHideDelay(600ms);
        QElapsedTimer clock;
        clock.start();
        Shell shell;
        QVERIFY(shell.screen->isHideTimerActive());
        QVERIFY(shell.screen->isOverlayShown());
        QTRY_VERIFY_WITH_TIMEOUT(!shell.screen->isOverlayShown(), 20000);
        // Not before the delay (a loaded machine may hide it late, never early; a coarse timer
        // may be 5 % early).
        QVERIFY2(clock.elapsed() >= 570, qPrintable(QString::number(clock.elapsed())));
        // Buttons are not drawn focused while hidden; the fade runs to 0.
        QVERIFY(!shell.btn(1, 1)->isFocused());
        // Just after hiding, the opacity is still above 0 because the fade has only started.
        QVERIFY(shell.screen->overlayOpacity() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(shell.screen->overlayOpacity(), 0.0, 20000);
        // The hidden overlay lets mouse events through to the picture below it.
        QVERIFY(shell.screen->overlay()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // Hidden: any key (a back key too) only shows the overlay; once shown, Escape leaves.
    void keyWhileHiddenOnlyShows_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("go-back") << int(Qt::Key_Back);
        QTest::newRow("select") << int(Qt::Key_Select);
        QTest::newRow("right") << int(Qt::Key_Right);
        QTest::newRow("letter") << int(Qt::Key_A);
    }
    void keyWhileHiddenOnlyShows()
    {
        QFETCH(int, key);
        // A 50 ms delay hides the overlay quickly; the 5 s set after it keeps the overlay up
        // during the checks.
        PlayerScreenBase::setHideDelay(50ms);
        Shell shell;
        shell.initialised(0ms, 100s);
        QTRY_VERIFY(!shell.screen->isOverlayShown());
        PlayerScreenBase::setHideDelay(5s);
        // Cleared, so the empty call list below shows the key reached neither play nor seek.
        shell.fake->clearCalls();
        shell.key(key);
        QVERIFY(shell.screen->isOverlayShown());
        QVERIFY(shell.screen->isHideTimerActive());
        // Even Right stays on column 1: the key that shows the overlay does not move focus.
        QCOMPARE(shell.screen->focusColumn(), 1);
        QVERIFY(shell.fake->calls().isEmpty());
        QCOMPARE(shell.nav->currentPage(), shell.screen);
        QVERIFY(shell.closedBy(Qt::Key_Escape));
        // No value: the position never got past 0, under one second.
        QVERIFY(!shell.result->value.isValid());
    }

    // Moves over the grid; every arrow restarts the timer, also when nothing moved.
    void gridMoves_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // The top row has columns 0 to 2 and the bottom row 0 to 3. Focus starts at (1, 1). Three
        // Rights go 2, 3, then stay at 3. Up from column 3 clamps to the top row's last column, 2.
        // In right to left, Left moves forward, to column 2, and Right moves back, to column 0.
        QTest::newRow("right to the last") << false << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 1 << 3;
        QTest::newRow("up clamps to the top row's last")
            << false << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Up} << 0 << 2;
        QTest::newRow("up on the top row stays") << false << QList<int>{Qt::Key_Up, Qt::Key_Up} << 0 << 1;
        QTest::newRow("down on the bottom row stays") << false << QList<int>{Qt::Key_Down} << 1 << 1;
        QTest::newRow("left stops at 0") << false << QList<int>{Qt::Key_Left, Qt::Key_Left} << 1 << 0;
        QTest::newRow("rtl: left goes forward") << true << QList<int>{Qt::Key_Left} << 1 << 2;
        QTest::newRow("rtl: right goes back") << true << QList<int>{Qt::Key_Right} << 1 << 0;
    }
    void gridMoves()
    {
        QFETCH(bool, rtl);
        QFETCH(QList<int>, keys);
        QFETCH(int, row);
        QFETCH(int, column);
        Shell shell(rtl);
        shell.keys(keys);
        QCOMPARE(shell.screen->focusRow(), row);
        QCOMPARE(shell.screen->focusColumn(), column);
        QVERIFY(shell.btn(row, column)->isFocused());
        QCOMPARE(shell.nav->currentPage(), shell.screen);
    }

    void arrowsRestartTheTimer_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("up on the top row") << int(Qt::Key_Up);
        QTest::newRow("down on the bottom row") << int(Qt::Key_Down);
    }
    void arrowsRestartTheTimer()
    {
        QFETCH(int, key);
        PlayerScreenBase::setHideDelay(800ms);
        Shell shell;
        // The first Up moves to the top row, so the Up measured below moves nothing there.
        if (key == Qt::Key_Up) shell.key(Qt::Key_Up); // to the top row
        // 500 ms of the 800 ms delay pass, so a timer that was not restarted would fire about 300
        // ms after the next key.
        QTest::qWait(500);
        QElapsedTimer sinceKey;
        sinceKey.start();
        shell.key(key); // moves nothing
        QTest::qWait(300);
        // A key the grid does not use does not restart it.
        shell.key(Qt::Key_A);
        QTRY_VERIFY_WITH_TIMEOUT(!shell.screen->isOverlayShown(), 20000);
        // Hidden a full delay after the key that moved nothing, not 300 ms after it. Only this
        // lower bound holds on a loaded machine (timers run late, a coarse one at most 5 % early).
        QVERIFY2(sinceKey.elapsed() >= 760, "the timer was not restarted");
    }

    void everyKeyDownIsConsumed()
    {
        Shell shell;
        for (int k : {int(Qt::Key_A), int(Qt::Key_Tab), int(Qt::Key_Space), int(Qt::Key_Up)}) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
            // Marked ignored first, so an accepted event shows the screen took the key itself.
            press.ignore();
            QApplication::sendEvent(shell.screen, &press);
            QVERIFY2(press.isAccepted(), qPrintable(QString::number(k)));
        }
        QCOMPARE(shell.nav->currentPage(), shell.screen);
    }

    void seeksThirtySecondSteps_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<qint64>("targetMs");
        // Steps of 30 s, clamped to 0 and to the duration. Examples: 20000 less 30000 gives 0;
        // 50500 gives 20500; 90000 plus 30000 stops at 100000. A duration of 0 means unknown and
        // sets no upper clamp, so 12000 goes to 42000.
        QTest::newRow("rewind at 20 s") << false << qint64(20000) << qint64(100000) << qint64(0);
        QTest::newRow("rewind at 50.5 s") << false << qint64(50500) << qint64(100000) << qint64(20500);
        QTest::newRow("forward at 10 s") << true << qint64(10000) << qint64(100000) << qint64(40000);
        QTest::newRow("forward near the end") << true << qint64(90000) << qint64(100000) << qint64(100000);
        // Forward must not jump back to the start while the duration is not known.
        QTest::newRow("forward, duration unknown") << true << qint64(12000) << qint64(0) << qint64(42000);
        QTest::newRow("forward at the start, duration unknown") << true << qint64(0) << qint64(0) << qint64(30000);
    }
    void seeksThirtySecondSteps()
    {
        QFETCH(bool, forward);
        QFETCH(qint64, positionMs);
        QFETCH(qint64, durationMs);
        QFETCH(qint64, targetMs);
        PlayerScreenBase::setHideDelay(800ms);
        Shell shell;
        shell.initialised(std::chrono::milliseconds(positionMs), std::chrono::milliseconds(durationMs));
        // From play/pause, Right lands on the forward button and Left on rewind.
        shell.key(forward ? Qt::Key_Right : Qt::Key_Left);
        // Waiting 500 ms, then another 500 ms after Return, passes the 800 ms delay. The overlay
        // is still up only if Return restarted the timer.
        QTest::qWait(500);
        shell.key(Qt::Key_Return);
        // argumentsOf lists one argument per seekTo call, so this also checks there was exactly
        // one seek.
        QCOMPARE(shell.fake->argumentsOf("seekTo"), QVariantList{QVariant::fromValue<qint64>(targetMs)});
        // The action restarted the timer.
        QTest::qWait(500);
        QVERIFY(shell.screen->isOverlayShown());
    }

    void playPauseFollowsTheEngine()
    {
        Shell shell;
        // Before the engine reports playing, the button shows the play icon.
        QCOMPARE(shell.btn(1, 1)->icon(), PlayerIcons::kPlay);
        QVERIFY(shell.btn(1, 1)->isLarge());
        QVERIFY(shell.btn(1, 1)->label().isEmpty());
        // Select while not playing sends play, but the icon changes only once the engine reports
        // playing; Enter then sends pause.
        shell.key(Qt::Key_Select);
        shell.initialised(3s, 100s);
        QCOMPARE(shell.btn(1, 1)->icon(), PlayerIcons::kPause);
        shell.key(Qt::Key_Enter);
        QCOMPARE(shell.fake->callNames(), (QStringList{"play", "pause"}));
    }

    void aspectCyclesBackToSixteenNine()
    {
        Shell shell;
        // Two Rights from play/pause reach the aspect button at column 3.
        shell.keys({Qt::Key_Right, Qt::Key_Right});
        QCOMPARE(shell.btn(1, 3)->label(), QStringLiteral("16:9"));
        QStringList labels;
        for (int i = 0; i < 4; ++i) {
            shell.key(Qt::Key_Return);
            labels << shell.btn(1, 3)->label();
        }
        // The cycle is 16:9, 4:3, 1:1, 21:9 and back to 16:9. Each step is sent to the controller
        // as it is shown.
        QCOMPARE(labels, (QStringList{"4:3", "1:1", "21:9", "16:9"}));
        QCOMPARE(shell.fake->argumentsOf("setVideoAspectRatio"), (QVariantList{"4:3", "1:1", "21:9", "16:9"}));
        QCOMPARE(shell.fake->videoAspectRatio(), QStringLiteral("16:9"));
    }

    void trackButtonsFollowTheLabels()
    {
        Shell shell;
        // Before the stream opened: no labels, dimmed, no badge; activating does nothing.
        QVERIFY(shell.btn(0, 1)->isDisabled());
        QVERIFY(!shell.btn(0, 1)->badge());
        // Up and Return on the dimmed subtitles button open no panel.
        shell.keys({Qt::Key_Up, Qt::Key_Return});
        QCOMPARE(shell.screen->openPanel(), Panel::None);
        shell.fake->setAudioLabels({{0, "English"}, {1, "ara"}});
        shell.initialised();
        // The badge is the number of labels, here "2".
        QCOMPARE(shell.btn(0, 2)->badge(), std::optional<QString>("2"));
        QVERIFY(!shell.btn(0, 2)->isDisabled());
        QVERIFY(shell.btn(0, 1)->isDisabled());
        // The engine's track list arrives after the open: the labels are read again when it changes.
        shell.fake->setSpuLabels({{0, "Track 1"}});
        // A new tracksRevision makes the screen read the labels again, even with no other change.
        shell.fake->update(Changes{.tracksRevision = 1});
        QCOMPARE(shell.btn(0, 1)->badge(), std::optional<QString>("1"));
        QVERIFY(!shell.btn(0, 1)->isDisabled());
        // Further notifications with the same track list do not ask again.
        shell.fake->setSpuLabels({});
        // The revision is unchanged, so the screen keeps its one subtitle label although the fake
        // now has none.
        shell.fake->update(Changes{.position = 5s});
        QCOMPARE(shell.screen->spuLabels().size(), 1);
    }

    void panelKeys_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("highlight");
        // With three audio rows, the highlight runs from 0 to 2 and starts at 0. Left closes the
        // panel in either direction. Right and the go-back key do nothing while it is open, and
        // Escape closes it.
        QTest::newRow("down, down stops at the last") << false << QList<int>{Qt::Key_Down, Qt::Key_Down} << true << 2;
        QTest::newRow("up stops at 0") << false << QList<int>{Qt::Key_Up} << true << 0;
        QTest::newRow("right does nothing") << false << QList<int>{Qt::Key_Down, Qt::Key_Right} << true << 1;
        QTest::newRow("go-back does nothing") << false << QList<int>{Qt::Key_Back} << true << 0;
        QTest::newRow("rtl: right does nothing") << true << QList<int>{Qt::Key_Right} << true << 0;
        QTest::newRow("left closes") << false << QList<int>{Qt::Key_Left} << false << 0;
        QTest::newRow("rtl: left closes") << true << QList<int>{Qt::Key_Left} << false << 0;
        QTest::newRow("escape closes") << false << QList<int>{Qt::Key_Escape} << false << 0;
    }
    void panelKeys()
    {
        QFETCH(bool, rtl);
        QFETCH(QList<int>, keys);
        QFETCH(bool, open);
        QFETCH(int, highlight);
        Shell shell(rtl);
        shell.fake->setAudioLabels({{0, "English"}, {1, ""}, {2, "ara"}});
        shell.initialised(10s, 100s);
        // Up to the top row, forward to audio, activate.
        shell.keys({Qt::Key_Up, rtl ? Qt::Key_Left : Qt::Key_Right, Qt::Key_Return});
        QCOMPARE(shell.screen->openPanel(), Panel::Audio);
        // The hide timer stops while a panel is open and restarts when it closes, as the check
        // after the keys shows.
        QVERIFY(!shell.screen->isHideTimerActive());
        QVERIFY(shell.screen->trackPanel()->isVisible());
        shell.keys(keys);
        QCOMPARE(shell.screen->openPanel() != Panel::None, open);
        QCOMPARE(shell.screen->isHideTimerActive(), !open);
        if (open) QCOMPARE(shell.screen->highlightedTrack(), highlight);
        else QVERIFY(!shell.screen->trackPanel());
        QCOMPARE(shell.nav->currentPage(), shell.screen);
        // None of these keys selects a row, so no audio track is set.
        QVERIFY(shell.fake->argumentsOf("setAudioTrack").isEmpty());
        // Focus stays on the audio button after the panel closes.
        QCOMPARE(shell.screen->focusColumn(), 2);
    }

    void selectingATrack()
    {
        Shell shell;
        shell.fake->setSpuLabels({{0, "Deutsch"}, {1, ""}});
        shell.initialised(1s, 100s);
        // Up from play/pause lands on the subtitles button.
        shell.keys({Qt::Key_Up, Qt::Key_Return});
        QCOMPARE(shell.screen->openPanel(), Panel::Subtitles);
        VodTrackPanel *panel = shell.screen->trackPanel();
        QVERIFY(panel->isSubtitles());
        QCOMPARE(panel->width(), VodTrackPanel::kWidth);
        // An empty label reads as the "track" text and the row's position plus one.
        QCOMPARE(panel->rowText(0), QStringLiteral("Deutsch"));
        QCOMPARE(panel->rowText(1), i18n::tr("track") + " 2");
        // Down to the second row; Select sends its track, closes the panel and restarts the timer.
        shell.keys({Qt::Key_Down, Qt::Key_Select});
        QCOMPARE(shell.fake->argumentsOf("setSpuTrack"), QVariantList{1});
        QCOMPARE(shell.screen->openPanel(), Panel::None);
        QVERIFY(shell.screen->isHideTimerActive());
        // A tap on a row selects it as well.
        shell.key(Qt::Key_Return);
        panel = shell.screen->trackPanel();
        QVERIFY(panel);
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rowRect(0).center().toPoint());
        QCOMPARE(shell.fake->argumentsOf("setSpuTrack"), (QVariantList{1, 0}));
        QCOMPARE(shell.screen->openPanel(), Panel::None);
    }

    void panelScrollsWhenTheRowsDoNotFit()
    {
        Shell shell;
        QMap<int, QString> many;
        // Twelve rows are more than fit, so the panel's height stops at kMaxHeight.
        for (int i = 0; i < 12; ++i) many.insert(i, QStringLiteral("Language %1").arg(i));
        shell.fake->setAudioLabels(many);
        shell.initialised();
        shell.keys({Qt::Key_Up, Qt::Key_Right, Qt::Key_Return});
        VodTrackPanel *panel = shell.screen->trackPanel();
        QCOMPARE(panel->height(), VodTrackPanel::kMaxHeight);
        QCOMPARE(panel->scrollOffset(), 0);
        // Eleven Downs move from row 0 to the last row, 11, which must scroll into view.
        for (int i = 0; i < 11; ++i) shell.key(Qt::Key_Down);
        QVERIFY(panel->scrollOffset() > 0);
        QVERIFY(panel->rect().contains(panel->rowRect(11).toRect()));
    }

    void tapsShowAndHide()
    {
        Shell shell;
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        // Shown: the overlay lies over the picture and a tap beside its buttons does nothing.
        QTest::mouseClick(shell.screen->overlay(), Qt::LeftButton, {}, QPoint(640, 360));
        QVERIFY(shell.screen->isOverlayShown());
        // Hidden: a tap on the picture shows it and restarts the timer.
        PlayerScreenBase::setHideDelay(50ms);
        // The arrow restarts the timer, so the 50 ms delay takes effect.
        shell.key(Qt::Key_Up);
        QTRY_VERIFY(!shell.screen->isOverlayShown());
        PlayerScreenBase::setHideDelay(5s);
        // The overlay now passes mouse events through, so childAt finds the widget under the
        // centre of the picture.
        QWidget *under = shell.screen->childAt(640, 360);
        QVERIFY(under);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(shell.screen, QPoint(640, 360)));
        QVERIFY(shell.screen->isOverlayShown());
        QVERIFY(shell.screen->isHideTimerActive());
        // A tap on a button runs it; a disabled one does nothing.
        QTest::mouseClick(shell.btn(1, 3), Qt::LeftButton, {}, shell.btn(1, 3)->boxRect().center().toPoint());
        // One tap on the aspect button moves it from 16:9 to 4:3.
        QCOMPARE(shell.btn(1, 3)->label(), QStringLiteral("4:3"));
        // The subtitles button has no labels yet, so tapping it opens no panel.
        QTest::mouseClick(shell.btn(0, 1), Qt::LeftButton, {}, shell.btn(0, 1)->boxRect().center().toPoint());
        QCOMPARE(shell.screen->openPanel(), Panel::None);
    }

    void positionRowSeeksOnMove()
    {
        Shell shell;
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        shell.initialised(30s, 120s);
        PlayerPositionRow *row = shell.screen->findChild<PlayerPositionRow *>();
        QVERIFY(row);
        QCOMPARE(row->positionText(), QStringLiteral("00:30"));
        QCOMPARE(row->durationText(), QStringLiteral("02:00"));
        // 30 s of 120 s puts the slider at 0.25.
        QCOMPARE(row->slider()->value(), 0.25);
        QCOMPARE(row->slider()->focusPolicy(), Qt::NoFocus);
        PositionSlider *slider = row->slider();
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2));
        const QVariantList seeks = shell.fake->argumentsOf("seekTo");
        QCOMPARE(seeks.size(), 1);
        // A click at mid-width seeks to about 60 s of 120 s; 1500 ms leaves room for pixel
        // rounding.
        QVERIFY(qAbs(seeks.first().toLongLong() - 60000) < 1500);
        // A duration under 1 ms gives 0.
        QCOMPARE(PlayerPositionRow::sliderValue(5s, 0ms), 0.0);
        // A position past the duration is clamped to 1.0.
        QCOMPARE(PlayerPositionRow::sliderValue(200s, 100s), 1.0);
    }

    void keyWalk_data()
    {
        // Adds one row per language; the walk reads it as the "language" column.
        KeyWalk::languageRows();
    }
    // Every button and both track panels tried with each key of the remote: every key is the
    // player's; closing it restarts the walk.
    void keyWalk()
    {
        QFETCH(QString, language);
        const auto make = [&]() -> PlayerScreenBase * {
            return new MoviePlayerScreen(QStringLiteral("http://iptv.test/movie/u/p/7.mkv"), QStringLiteral("The Lion Cub"),
                                         std::nullopt);
        };
        const PlayerTestSupport::WalkOutcome walk =
            PlayerTestSupport::walkInAWindow(language.startsWith(QLatin1String("ar")), make);
        QVERIFY2(walk.problems.isEmpty(), qPrintable(walk.problems.join(u'\n')));
        // Three buttons on top, four below, the two rows of each panel.
        QCOMPARE(walk.visited.size(), 3 + 4 + 2 + 2);
    }

    // The result when the screen closes: whole seconds, none under one second.
    void closingResult_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<QVariant>("expected");
        enum { Escape, BackButton, SystemBack };
        QTest::newRow("never opened") << int(Escape) << qint64(0) << qint64(0) << QVariant();
        // 900 ms is under one second, so there is no value even with a duration known.
        QTest::newRow("0.9 s") << int(Escape) << qint64(900) << qint64(5400000) << QVariant();
        // Both figures are truncated to whole seconds: 61700 ms gives 61, and 5400900 ms gives
        // 5400.
        QTest::newRow("61.7 s") << int(Escape) << qint64(61700) << qint64(5400900) << QVariant(QVariantList{61, 5400});
        // An unknown duration is given as 0, while the position still counts.
        QTest::newRow("no duration yet") << int(Escape) << qint64(5000) << qint64(0) << QVariant(QVariantList{5, 0});
        QTest::newRow("back button") << int(BackButton) << qint64(61700) << qint64(90000)
                                     << QVariant(QVariantList{61, 90});
        QTest::newRow("system back") << int(SystemBack) << qint64(2500) << qint64(90000)
                                     << QVariant(QVariantList{2, 90});
    }
    void closingResult()
    {
        QFETCH(int, how);
        QFETCH(qint64, positionMs);
        QFETCH(qint64, durationMs);
        QFETCH(QVariant, expected);
        Shell shell;
        if (positionMs > 0)
            shell.initialised(std::chrono::milliseconds(positionMs), std::chrono::milliseconds(durationMs));
        if (how == 0) {
            shell.key(Qt::Key_Escape);
        } else if (how == 1) {
            // Up to subtitles, Left to the back button at column 0, then Return runs it.
            shell.keys({Qt::Key_Up, Qt::Key_Left, Qt::Key_Return});
        } else {
            // The go-back key that reaches the navigator unhandled, or the mouse back button.
            QVERIFY(!shell.nav->maybePop());
        }
        QTRY_VERIFY(shell.result->done);
        // Validity is compared first, so a missing value matches an invalid expectation without
        // reading the list.
        QCOMPARE(shell.result->value.isValid(), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(shell.result->value.toList().size(), 2);
            QCOMPARE(shell.result->value.toList().at(0).toLongLong(), expected.toList().at(0).toLongLong());
            QCOMPARE(shell.result->value.toList().at(1).toLongLong(), expected.toList().at(1).toLongLong());
        }
        // Only the first page remains under the navigator.
        QCOMPARE(shell.nav->depth(), 1);
    }

    // Taken away by the navigator (the kid home's time-up replaces all pages), the screen still
    // gives its position, so the caller keeps it in continue-watching.
    void takenAwayGivesThePosition_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<QVariant>("expected");
        // 61700 ms gives 61 and 5400900 ms gives 5400, whichever way the navigator removes the
        // page.
        QTest::newRow("replace-all at 61.7 s") << "replace-all" << qint64(61700) << QVariant(QVariantList{61, 5400});
        QTest::newRow("replaced at 61.7 s") << "replace" << qint64(61700) << QVariant(QVariantList{61, 5400});
        QTest::newRow("removed at 61.7 s") << "remove" << qint64(61700) << QVariant(QVariantList{61, 5400});
        // Under one second, the removed screen gives no value.
        QTest::newRow("replace-all at 0.9 s") << "replace-all" << qint64(900) << QVariant();
    }
    void takenAwayGivesThePosition()
    {
        QFETCH(QString, how);
        QFETCH(qint64, positionMs);
        QFETCH(QVariant, expected);
        Shell shell;
        StandInPage::addRoutes(*shell.nav, {QStringLiteral("/child-selection")});
        shell.initialised(std::chrono::milliseconds(positionMs), 5400900ms);
        QPointer<MoviePlayerScreen> screen = shell.screen;
        // Counts the screen's own closing; it must stay 0 when the navigator removes the page.
        QSignalSpy closed(shell.screen, &PlayerScreenBase::closed);
        if (how == QLatin1String("replace-all")) shell.nav->replaceAllNamed(QStringLiteral("/child-selection"));
        else if (how == QLatin1String("replace")) shell.nav->replaceNamed(QStringLiteral("/child-selection"));
        else shell.nav->remove(shell.screen);
        QTRY_VERIFY(shell.result->done);
        QCOMPARE(shell.result->value, expected);
        // It did not close itself as well.
        QCOMPARE(closed.count(), 0);
        // The screen is deleted after its page is taken away.
        QTRY_VERIFY(!screen);
    }

    void leavingReleasesEverything()
    {
        Shell shell;
        shell.initialised(5s, 100s);
        QPointer<MoviePlayerScreen> screen = shell.screen;
        // This copy keeps the fake alive after the screen that held it is gone.
        std::shared_ptr<FakeVideoController> fake = shell.fake;
        SystemInterface::clearRequests();
        shell.fake->clearCalls();
        QVERIFY(shell.closedBy(Qt::Key_Escape));
        QTRY_VERIFY(!screen);
        QTRY_VERIFY(fake->isDisposed());
        // Leaving sends pause, stop and dispose, in that order.
        QCOMPARE(fake->callNames(), (QStringList{"pause", "stop", "dispose"}));
        QCOMPARE(fake->listenerCount(), 0);
        // Leaving sets manual UI mode and stops keeping the screen on.
        QVERIFY(SystemInterface::requests().contains(SystemInterface::Request::UiModeManual));
        QVERIFY(!SystemInterface::isScreenKeptOn());
        // Notifications after leaving reach nobody.
        fake->update(Changes{.position = 9s});
    }

    // The watch event goes once, on the first initialised notification, to the backend.
    void watchEventOnce()
    {
        ScriptServer server;
        // The scripted server answers the watch event with 201 and an empty JSON object.
        server.script("POST", "/api/iptv/watch-events", ScriptReply::json("{}", 201));
        BackendClient::setBaseUrl(server.baseUrl().toString());
        // The token stored here goes out as the bearer token in the request's authorization
        // header.
        QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("tok-1")));
        {
            // The ampersand and quotes in this title check how the JSON body is escaped.
            Shell shell(false, std::nullopt, QStringLiteral("Cub & \"Friends\""));
            // Buffering alone, without initialised, sends no watch event.
            shell.fake->update(Changes{.isBuffering = true, .position = 1s});
            QTest::qWait(100);
            QVERIFY(server.requestsTo("/api/iptv/watch-events").isEmpty());
            QVERIFY(!shell.screen->watchEventSent());
            // Three initialised updates, yet only one request must follow.
            for (int i = 0; i < 3; ++i) shell.initialised(std::chrono::seconds(2 + i), 100s);
            shell.fake->update(Changes{.isPlaying = false});
            QTRY_COMPARE(server.requestsTo("/api/iptv/watch-events").size(), 1);
            // The extra 200 ms gives any late duplicate request time to arrive before the count is
            // checked again.
            QTest::qWait(200);
            const QList<RecordedRequest> sent = server.requestsTo("/api/iptv/watch-events");
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent.first().method, QByteArray("POST"));
            // The quotes are escaped with backslashes and the ampersand stays as it is.
            QCOMPARE(sent.first().body, QByteArray("{\"type\":\"movie\",\"title\":\"Cub & \\\"Friends\\\"\"}"));
            QCOMPARE(sent.first().header("authorization"), QByteArray("Bearer tok-1"));
        }
        // The base URL and device token are restored for the tests that follow.
        BackendClient::restoreBaseUrl();
        QVERIFY(LocaleApi::clearDeviceToken());
    }
};

QTEST_MAIN(tst_MoviePlayerScreen)
#include "tst_MoviePlayerScreen.moc"
