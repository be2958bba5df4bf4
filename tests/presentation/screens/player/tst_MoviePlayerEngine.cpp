/*
 * Runs the movie player screen on the real mpv engine with its software renderer. initTestCase
 * makes a test movie with ffmpeg and serves it from a local MediaServer. It also installs a
 * controller factory that builds an MpvVideoController with the iptv profile and null audio
 * output. The data-driven test pushes the screen once in English and once in Arabic, right to
 * left, and waits for a decoded frame, the start position, the duration and the track list. It
 * then pauses, takes a 1280 × 720 screenshot and checks the position and duration the page gives
 * back on Escape. cleanupTestCase removes the factory and the backend again.
 */
#include "logic/player/MpvProfile.h"
#include "logic/player/MpvVideoController.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/screens/player/FsBtn.h"
#include "presentation/screens/player/MoviePlayerScreen.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/player/AppVideoView.h"
#include "presentation/widgets/player/PlayerSurface.h"
#include "support/ui/ColourCount.h"
#include "support/MediaServer.h"
#include "support/TempStore.h"
#include "support/TestMedia.h"
#include "support/ui/PlayerTestSupport.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"

#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

// The movie player over the real engine, on mpv's software renderer, with a local test movie.
class tst_MoviePlayerEngine final : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Serves the test movie's bytes at one fixed path for the whole test case.
    MediaServer m_server;
    // Opened before any screen exists, because the watch event reads the device token from this
    // store.
    std::unique_ptr<TempStore> m_store;
    // The server's base URL followed by the movie's path; each pushed screen opens it.
    QString m_url;

private Q_SLOTS:
    void initTestCase()
    {
        // Qt's test mode moves standard paths away from the user's own directories.
        QStandardPaths::setTestModeEnabled(true);
        MyThemApp::loadFonts();
        // The watch event reads the device token (there is none: nothing is sent).
        m_store = std::make_unique<TempStore>();
        QVERIFY(m_store->awaitOpen());
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
        const QString movie = TestMedia::movie(m_dir.path());
        QVERIFY2(!movie.isEmpty(), "ffmpeg could not make the test movie");
        m_server.serve("/movie/kid/secret/7.mkv", TestMedia::read(movie), "video/x-matroska");
        m_url = m_server.baseUrl().toString() + "/movie/kid/secret/7.mkv";
        const QString cache = m_dir.path();
        // A test host has no sound device.
        PlayerScreenBase::setControllerFactory([cache](const QString &url, std::optional<AppVideoValue::Duration> s) {
            // A new profile is built for every call, so the null audio output is set each time and
            // leaks into no other profile.
            MpvProfile profile = MpvProfile::iptv(cache);
            profile.set("ao", "null");
            return std::shared_ptr<AppVideoController>(MpvVideoController::create(url, s, profile));
        });
    }
    void cleanupTestCase()
    {
        // An empty factory takes the test factory out again.
        PlayerScreenBase::setControllerFactory({});
        SystemInterface::setBackend(nullptr);
    }

    void decodedFrameWithOverlay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("english") << "en_US";
        QTest::newRow("arabic") << "ar_SA";
    }
    void decodedFrameWithOverlay()
    {
        QFETCH(QString, locale);
        // The locale prefix picks the layout: "ar_SA" gives right to left, "en_US" left to right.
        const bool rtl = locale.startsWith("ar");
        QWidget window;
        Navigator *nav = TestWindow::withNavigator(window, rtl);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto first = nav->push(new Page);
        // A 60 s hide delay keeps the overlay up until the screenshot; the delay is reset at the
        // end of the test.
        PlayerScreenBase::setHideDelay(60s);
        const QString title = rtl ? QStringLiteral("الأسد الصغير") : QStringLiteral("The Little Lion");
        auto *screen = new MoviePlayerScreen(m_url, title, 12.5);
        auto result = std::make_shared<PageResult>();
        // capture records the page's result once the screen closes; the checks on result->done
        // below rely on it.
        auto pushed = capture(nav->push(screen), result);

        // Confirms the software rendering path, the one this test is about.
        QVERIFY(!PlayerSurface::openGlAvailable());
        PlayerSurface *surface = screen->videoView()->surface();
        // The 20 s timeouts leave room for slow decoding on a test host.
        QTRY_VERIFY_WITH_TIMEOUT(surface->hasFrame(), 20000);
        // The start position of 12.5 s is taken as 13 s.
        QTRY_VERIFY_WITH_TIMEOUT(screen->position() >= 12500ms, 20000);
        // Flooring to whole seconds lets a duration such as 40.3 s count as 40 s.
        QTRY_VERIFY_WITH_TIMEOUT(std::chrono::floor<std::chrono::seconds>(screen->duration()) == 40s, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isBufferingShown(), 20000);
        // The engine's track list arrives after the open: the buttons follow it.
        QTRY_COMPARE_WITH_TIMEOUT(screen->audioLabels().size(), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(screen->spuLabels().size(), 1, 20000);
        // The audio button's badge is the audio label count, 2, from the test movie's two audio
        // tracks.
        QCOMPARE(screen->button(0, 2)->badge(), std::optional<QString>("2"));
        QVERIFY(!screen->button(0, 1)->isDisabled());
        QVERIFY(screen->isOverlayShown());
        QVERIFY(screen->controller()->value().isPlaying);
        // Pause so that the picture holds still for the shot.
        QTest::keyClick(screen, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isPlaying(), 20000);
        // Animations are finished before and after a 300 ms wait, so the fades are complete when
        // the shot is taken.
        screen->finishAnimations();
        QTest::qWait(300);
        screen->finishAnimations();

        const QString path = Screenshot::save(&window, rtl ? "movie_player_ar" : "movie_player_en");
        const QImage shot(path);
        // The saved shot must match the 1280 × 720 test window.
        QCOMPARE(shot.size(), QSize(1280, 720));
        // A real frame in the middle band, between the overlay's rows.
        QVERIFY(colours(shot, QRect(200, 250, 880, 200)) > 8);

        QTest::keyClick(screen, Qt::Key_Escape);
        QTRY_VERIFY(result->done);
        const QVariantList list = result->value.toList();
        QCOMPARE(list.size(), 2);
        // Whole seconds: the position is at least 12 after starting at 12.5 s, and the second item
        // is the 40 s duration.
        QVERIFY(list.at(0).toLongLong() >= 12);
        QCOMPARE(list.at(1).toLongLong(), 40);
        QTest::qWait(100);
        // Units' window and the hide delay are global, so both go back to their defaults before
        // the next data row.
        Units::setWindow(nullptr);
        PlayerScreenBase::setHideDelay(std::nullopt);
    }
};

QTEST_MAIN(tst_MoviePlayerEngine)
#include "tst_MoviePlayerEngine.moc"
