/*
 * Tests the live-channel player screen: each case builds a Shell that pushes a LivePlayerScreen
 * over a plain page with a fake video controller, then feeds the fake's reports and the remote's
 * keys and checks buttons, focus, track panels, the channel logo and how the page closes. A local
 * ScriptServer, scripted once in initTestCase, answers the logo requests with a picture, a 404 and
 * text. init clears the image memory cache so every case loads its logo afresh, and the Shell's
 * destructor resets the controller factory and the Units window so cases share no state.
 */
#include "helpers/Translator.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/screens/player/FsBtn.h"
#include "presentation/screens/player/LivePlayerScreen.h"
#include "presentation/screens/player/PlayerIcons.h"
#include "presentation/screens/player/PlayerPositionRow.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "support/ScriptServer.h"
#include "support/ui/FakeVideoController.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PlayerTestSupport.h"
#include "support/ui/PngBytes.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace std::chrono_literals;
using Changes = AppVideoValue::Changes;
using Panel = PlayerScreenBase::Panel;

namespace {

// The fake must receive this address unchanged, with no start position added, since a live stream
// has none.
const QString kUrl = QStringLiteral("http://iptv.test/u/p/1001");

// A 64 × 40 picture: its size matters, as fitting it into the 28 × 28 logo label gives 28 × 17.5.
QByteArray logoPng()
{
    QImage image(64, 40, QImage::Format_ARGB32);
    image.fill(QColor(0xFF1E88E5));
    QPainter p(&image);
    p.fillRect(QRect(8, 8, 48, 24), QColor(0xFFFFC107));
    p.end();
    return pngBytes(image);
}

// A 1280 × 720 window with a navigator and a first page; the live player is pushed over it with
// a fake controller that the test drives.
struct Shell {
    QWidget window;
    Navigator *nav = nullptr;
    LivePlayerScreen *screen = nullptr;
    std::shared_ptr<FakeVideoController> fake;
    // Counts controllers made by the fake factory; opening one channel must make exactly one.
    int made = 0;
    // Filled by capture when the pushed page finishes; tests check done and that value is invalid.
    std::shared_ptr<PageResult> result = std::make_shared<PageResult>();

    explicit Shell(bool rtl = false, const QString &logo = QString(),
                   const QString &name = QStringLiteral("Cartoon Planet"))
    {
        nav = TestWindow::withNavigator(window, rtl);
        // The first page stays below the player, so leaving the player brings the depth back to 1.
        auto first = nav->push(new Page);
        // The fake factory must be installed before the screen is built, so the screen's
        // controller comes from it.
        PlayerTestSupport::useFakeControllers(fake, made);
        screen = new LivePlayerScreen(kUrl, name, logo);
        auto pushed = capture(nav->push(screen), result);
    }
    ~Shell()
    {
        PlayerScreenBase::setControllerFactory({});
        Units::setWindow(nullptr);
    }

    // Keys go straight to the screen, not to the focused widget.
    void key(int k) { QTest::keyClick(screen, Qt::Key(k)); }
    void keys(const QList<int> &ks)
    {
        for (int k : ks) key(k);
    }
    void initialised(bool playing = true)
    {
        // A single report of an initialised engine that has stopped buffering; it hides the
        // spinner and sets the play state.
        fake->update(Changes{.isPlaying = playing, .isInitialized = true, .isBuffering = false});
    }
    FsBtn *btn(int row, int column) const { return screen->button(row, column); }
    // Left edge of a widget of the overlay in screen coordinates.
    int leftOf(const QWidget *w) const { return w->mapTo(screen, QPoint(0, 0)).x(); }
    // Right edge of the widget in the screen's coordinates, used with leftOf to measure gaps under
    // either direction.
    int rightOf(const QWidget *w) const { return w->mapTo(screen, QPoint(w->width(), 0)).x(); }
};

} // namespace

class tst_LivePlayer final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Clearing the disk cache keeps a logo saved by an earlier run from showing up as loaded.
        QDir(NetworkImageLoader::diskCacheFolder()).removeRecursively();
        MyThemApp::loadFonts();
        // The backend is installed for the whole run and removed in cleanupTestCase.
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
        // The three replies cover a good picture, a missing file and a body that is not a picture.
        m_server.script("GET", QStringLiteral("/logo.png"), ScriptReply{200, logoPng(), "image/png"});
        m_server.script("GET", QStringLiteral("/gone.png"), ScriptReply{404, {}, "text/plain"});
        m_server.script("GET", QStringLiteral("/not-a-picture.png"), ScriptReply::text("hello"));
    }
    void cleanupTestCase() { SystemInterface::setBackend(nullptr); }
    void init() { NetworkImageLoader::instance().clearMemoryCache(); }

    // The live address opens as it is, without a start position; two rows, no position row and no
    // steps; the focus starts on play/pause.
    void opensTheChannel()
    {
        Shell shell;
        QCOMPARE(shell.made, 1);
        QCOMPARE(shell.fake->url(), kUrl);
        QVERIFY(!shell.fake->startPosition().has_value());
        QCOMPARE(shell.screen->rowCount(), 2);
        // Columns 0 to 2 on top (back, subtitles, audio) and 0 to 1 below (play/pause, aspect).
        QCOMPARE(shell.screen->lastColumn(0), 2);
        QCOMPARE(shell.screen->lastColumn(1), 1);
        QCOMPARE(shell.btn(1, 0)->icon(), PlayerIcons::kPlay);
        QVERIFY(shell.btn(1, 0)->isLarge());
        QCOMPARE(shell.btn(1, 1)->icon(), PlayerIcons::kAspect);
        QCOMPARE(shell.btn(1, 1)->label(), QStringLiteral("16:9"));
        QVERIFY(shell.screen->findChildren<PlayerPositionRow *>().isEmpty());
        QCOMPARE(shell.screen->focusRow(), 1);
        QCOMPARE(shell.screen->focusColumn(), 0);
        QVERIFY(shell.btn(1, 0)->isFocused());
        // The alert area reads LIVE instead of a position.
        QCOMPARE(shell.screen->alertFill()->text(), QStringLiteral("LIVE"));
        // Opening: the spinner shows until the engine is initialised.
        QVERIFY(shell.screen->spinner()->isVisible());
        shell.initialised();
        QVERIFY(!shell.screen->spinner()->isVisible());
    }

    // The logo sits between the back button and the name, 8 px on each side; an empty address takes
    // no space, one that cannot be loaded keeps its empty place.
    void logo_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QString>("path");
        // placed means a logo label exists at all; shown means a picture was loaded into it.
        QTest::addColumn<bool>("placed");
        QTest::addColumn<bool>("shown");
        QTest::newRow("loaded") << false << "/logo.png" << true << true;
        QTest::newRow("loaded, arabic") << true << "/logo.png" << true << true;
        QTest::newRow("not found") << false << "/gone.png" << true << false;
        QTest::newRow("not a picture") << false << "/not-a-picture.png" << true << false;
        // A file address is never fetched, yet it still keeps the label's place.
        QTest::newRow("not http") << false << "file:///etc/hostname" << true << false;
        QTest::newRow("empty address") << false << "" << false << false;
        QTest::newRow("empty address, arabic") << true << "" << false << false;
    }
    void logo()
    {
        QFETCH(bool, rtl);
        QFETCH(QString, path);
        QFETCH(bool, placed);
        QFETCH(bool, shown);
        // Paths starting with "/" are joined to the test server's address; the others, empty or
        // file ones, are passed as they are.
        const QString logo = path.startsWith(u'/') ? m_server.baseUrl().toString() + path : path;
        Shell shell(rtl, logo);
        // Waiting for the window to be exposed lets the layout give the widgets their final
        // geometry.
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QCOMPARE(shell.screen->logoLabel() != nullptr, placed);
        if (shown) QTRY_VERIFY(shell.screen->isLogoShown());
        else QTest::qWait(300); // any load has ended by now
        QCOMPARE(shell.screen->isLogoShown(), shown);

        // Distances along the row from the back button (start side) to the name.
        const FsBtn *back = shell.btn(0, 0);
        const QWidget *name = shell.screen->nameLabel();
        // The gap runs from the start side: left to right it is second's left minus first's right;
        // under right-to-left the row is mirrored, so first's left minus second's right. E.g. a
        // back button ending at 100 and a logo starting at 108 gives 8.
        auto gap = [&](const QWidget *first, const QWidget *second) {
            return rtl ? shell.leftOf(first) - shell.rightOf(second) : shell.leftOf(second) - shell.rightOf(first);
        };
        if (placed) {
            const QLabel *logoLabel = shell.screen->logoLabel();
            QCOMPARE(logoLabel->size(), QSize(28, 28));
            QCOMPARE(gap(back, logoLabel), 8);
            QCOMPARE(gap(logoLabel, name), 8);
            if (shown) {
                // Fitted whole: 64 × 40 becomes 28 × 17.5.
                const QPixmap pm = logoLabel->pixmap();
                // Dividing by the device pixel ratio compares logical sizes, whatever the screen's
                // scale.
                QCOMPARE(qRound(pm.width() / pm.devicePixelRatio()), 28);
                QVERIFY(qAbs(pm.height() / pm.devicePixelRatio() - 17.5) <= 1);
            }
        } else {
            QCOMPARE(gap(back, name), 8);
        }
    }

    // Without subtitle labels the subtitles button is dimmed, has no badge and opens nothing; the
    // audio button carries its count and opens its panel.
    void noSubtitles()
    {
        Shell shell;
        // Two audio labels make the badge "2"; no subtitle labels are given.
        shell.fake->setAudioLabels({{0, QStringLiteral("English")}, {1, QStringLiteral("ara")}});
        shell.initialised();
        FsBtn *subs = shell.btn(0, 1);
        FsBtn *audio = shell.btn(0, 2);
        QVERIFY(subs->isDisabled());
        QVERIFY(!subs->badge().has_value());
        QCOMPARE(subs->label(), QStringLiteral("SUB"));
        QVERIFY(!audio->isDisabled());
        QCOMPARE(audio->badge(), std::optional<QString>(QStringLiteral("2")));

        // Up from play/pause keeps column 0 on back, then Right reaches subtitles at (0,1).
        shell.keys({Qt::Key_Up, Qt::Key_Right});
        QCOMPARE(shell.screen->focusRow(), 0);
        QCOMPARE(shell.screen->focusColumn(), 1);
        shell.key(Qt::Key_Return);
        QCOMPARE(shell.screen->openPanel(), Panel::None);
        QTest::mouseClick(subs, Qt::LeftButton, {}, subs->rect().center());
        QCOMPARE(shell.screen->openPanel(), Panel::None);
        QVERIFY(!shell.screen->trackPanel());

        // Right moves on to audio at (0,2), whose panel opens.
        shell.keys({Qt::Key_Right, Qt::Key_Return});
        QCOMPARE(shell.screen->openPanel(), Panel::Audio);
    }

    // The play/pause label and icon follow the engine's report, not the last press.
    void playPauseFollowsTheEngine_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QList<bool>>("reports");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("pauseIcon");
        QTest::newRow("playing") << false << QList<bool>{true} << "Pause" << true;
        QTest::newRow("paused") << false << QList<bool>{false} << "Play" << false;
        QTest::newRow("playing then paused") << false << QList<bool>{true, false} << "Play" << false;
        QTest::newRow("paused then playing") << false << QList<bool>{false, true} << "Pause" << true;
        QTest::newRow("arabic, playing") << true << QList<bool>{true} << u"إيقاف مؤقت"_qs << true;
        QTest::newRow("arabic, paused") << true << QList<bool>{false} << u"تشغيل"_qs << false;
    }
    void playPauseFollowsTheEngine()
    {
        QFETCH(bool, rtl);
        QFETCH(QList<bool>, reports);
        QFETCH(QString, label);
        QFETCH(bool, pauseIcon);
        Shell shell(rtl);
        // Before any report the label is the translation of "play".
        QCOMPARE(shell.btn(1, 0)->label(), i18n::tr(QStringLiteral("play")));
        shell.initialised(reports.first());
        // The first report comes through initialised, the later ones carry only the play flag.
        for (bool playing : reports.mid(1)) shell.fake->update(Changes{.isPlaying = playing});
        QCOMPARE(shell.btn(1, 0)->label(), label);
        QCOMPARE(shell.btn(1, 0)->icon(), pauseIcon ? PlayerIcons::kPause : PlayerIcons::kPlay);

        // A press asks the engine for the other state; the label waits for its report.
        shell.key(Qt::Key_Return);
        // The press asks for the opposite of the reported state: while playing it calls pause.
        QCOMPARE(shell.fake->callNames().last(), pauseIcon ? QStringLiteral("pause") : QStringLiteral("play"));
        QCOMPARE(shell.btn(1, 0)->label(), label);
    }

    // Moves over the 3 + 2 grid; left and right swap under right-to-left.
    void focusMoves_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // Short names keep the key lists of the rows readable.
        const int U = Qt::Key_Up, D = Qt::Key_Down, L = Qt::Key_Left, R = Qt::Key_Right;
        QTest::newRow("start") << false << QList<int>{} << 1 << 0;
        QTest::newRow("to aspect and no further") << false << QList<int>{R, R} << 1 << 1;
        QTest::newRow("up from aspect keeps column 1") << false << QList<int>{R, U} << 0 << 1;
        // Up reaches back (0,0), Right twice reaches audio (0,2), and Down lands on column 1, the
        // bottom row's last.
        QTest::newRow("audio down clamps to aspect") << false << QList<int>{U, R, R, D} << 1 << 1;
        QTest::newRow("down on the bottom row stays") << false << QList<int>{D} << 1 << 0;
        QTest::newRow("rtl: left goes on") << true << QList<int>{L} << 1 << 1;
        QTest::newRow("rtl: right at start stays") << true << QList<int>{R} << 1 << 0;
        // Under right-to-left Left raises the column, so two Lefts from back reach audio at (0,2).
        QTest::newRow("rtl: up, left twice") << true << QList<int>{U, L, L} << 0 << 2;
    }
    void focusMoves()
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
    }

    // Every way out closes the page with no result; leaving pauses and stops the engine.
    void backClosesWithNoResult_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("escape") << "escape";
        QTest::newRow("go-back key") << "go-back key";
        QTest::newRow("back button") << "back button";
        QTest::newRow("back button tapped") << "tap";
        QTest::newRow("system pop") << "system pop";
    }
    void backClosesWithNoResult()
    {
        QFETCH(QString, way);
        Shell shell;
        shell.initialised();
        if (way == QLatin1String("escape")) shell.key(Qt::Key_Escape);
        else if (way == QLatin1String("go-back key")) shell.key(Qt::Key_Back);
        else if (way == QLatin1String("back button")) shell.keys({Qt::Key_Up, Qt::Key_Left, Qt::Key_Enter});
        else if (way == QLatin1String("tap")) QTest::mouseClick(shell.btn(0, 0), Qt::LeftButton);
        else QVERIFY(!shell.nav->maybePop()); // the page refuses and leaves by itself
        // The result may arrive after the key handling returns, hence the QTRY.
        QTRY_VERIFY(shell.result->done);
        QVERIFY(!shell.result->value.isValid());
        QCOMPARE(shell.nav->depth(), 1);
        QTRY_VERIFY(shell.fake->isDisposed());
        const QStringList calls = shell.fake->callNames();
        // The fake's recorded calls must show pause before stop.
        QVERIFY(calls.indexOf(QStringLiteral("pause")) < calls.indexOf(QStringLiteral("stop")));
    }

    void keyWalk_data()
    {
        // Adds the language column that keyWalk fetches.
        KeyWalk::languageRows();
    }
    // Every button and both track panels tried with each key of the remote: every key is the
    // player's; closing it restarts the walk.
    void keyWalk()
    {
        QFETCH(QString, language);
        const auto make = [&]() -> PlayerScreenBase * {
            return new LivePlayerScreen(kUrl, QStringLiteral("Cartoon Planet"), QString());
        };
        const PlayerTestSupport::WalkOutcome walk =
            PlayerTestSupport::walkInAWindow(language.startsWith(QLatin1String("ar")), make);
        QVERIFY2(walk.problems.isEmpty(), qPrintable(walk.problems.join(u'\n')));
        // Three buttons on top, two below, the two rows of each panel.
        QCOMPARE(walk.visited.size(), 3 + 2 + 2 + 2);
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
        Shell shell(rtl, m_server.baseUrl().toString() + QStringLiteral("/logo.png"),
                    rtl ? u"قناة الكرتون"_qs : QStringLiteral("Cartoon Planet"));
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        // Labels make both track buttons usable and badged for the pictures.
        shell.fake->setAudioLabels({{0, QStringLiteral("English")}, {1, QStringLiteral("ara")}});
        shell.fake->setSpuLabels({{0, QStringLiteral("Track 1")}});
        shell.initialised();
        QTRY_VERIFY(shell.screen->isLogoShown());
        // Ending the running animations keeps the picture from catching a fade halfway.
        shell.screen->finishAnimations();
        Screenshot::save(&shell.window, rtl ? QStringLiteral("live-player-ar") : QStringLiteral("live-player-en"));
        // And with the audio panel open.
        shell.keys({Qt::Key_Up, Qt::Key_Right, Qt::Key_Right});
        // Under right-to-left the two Rights moved nothing, as right at the start stays, so two
        // Lefts reach audio.
        if (rtl) shell.keys({Qt::Key_Left, Qt::Key_Left});
        shell.key(Qt::Key_Return);
        QCOMPARE(shell.screen->openPanel(), Panel::Audio);
        shell.screen->finishAnimations();
        Screenshot::save(&shell.window,
                         rtl ? QStringLiteral("live-player-audio-ar") : QStringLiteral("live-player-audio-en"));
    }

private:
    // The server lives as long as the test object, so its base address stays the same for every
    // case.
    ScriptServer m_server;
};

QTEST_MAIN(tst_LivePlayer)
#include "tst_LivePlayer.moc"
