/*
 * Widget tests for the player overlay. They cover FsBtn taps, focus policy and sizing,
 * VodTrackPanel height capping and tap callbacks, and how StreamPlayerPage places its video view
 * as a controller comes and goes. They also take English and Arabic screenshots of
 * MoviePlayerScreen with its track panel and subtitles. initTestCase must run first: it switches
 * QStandardPaths to test mode, loads fonts, opens a TempStore and installs a no-op SystemInterface
 * backend. MovieRig builds a full window and registers a controller factory that keeps the
 * FakeVideoController the screen creates. Tests then drive playback through rig.fake->update and
 * send keys to the screen.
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
#include "presentation/screens/player/StreamPlayerPage.h"
#include "presentation/screens/player/VodTrackPanel.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/player/AppVideoView.h"
#include "presentation/widgets/player/PlayerSubtitleOverlay.h"
#include "support/TempStore.h"
#include "support/ui/FakeVideoController.h"
#include "support/ui/Screenshot.h"

#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;
using Changes = AppVideoValue::Changes;

namespace {

// Every backend call is a no-op, so tests never change the UI mode, keep the screen on or quit the
// process.
class QuietBackend final : public SystemInterface::Backend {
public:
    void applyUiMode(SystemInterface::UiMode) override {}
    void setScreenKeptOn(bool) override {}
    void quit() override {}
};

// Sets the translator to Arabic or English so text and layout direction match the case being run.
void useLocale(bool rtl)
{
    Translator::instance().setLocale(localeFromCode(rtl ? QStringLiteral("ar_SA") : QStringLiteral("en_US")));
}

// A 1280 x 720 window with a navigator showing the movie player over a fake controller.
struct MovieRig {
    QWidget window;
    Navigator *nav = nullptr;
    std::shared_ptr<FakeVideoController> fake;
    MoviePlayerScreen *screen = nullptr;

    // The locale, layout direction and Units window are set before the screen is built, and the
    // window is shown and exposed first. A plain Page is pushed before the player, so the player
    // is not the navigator's first page.
    explicit MovieRig(bool rtl)
    {
        useLocale(rtl);
        window.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        nav = new Navigator(&window);
        layout->addWidget(nav);
        window.resize(1280, 720);
        Units::setWindow(&window);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) qWarning("window not exposed");
        auto first = nav->push(new Page);
        Q_UNUSED(first);
        // The factory is installed before the screen is constructed so that the controller the
        // screen asks for is stored in fake. The tests use rig.fake right after construction. The
        // lambda captures this, which is why the destructor clears it.
        PlayerScreenBase::setControllerFactory([this](const QString &url, std::optional<AppVideoValue::Duration> s) {
            fake = std::make_shared<FakeVideoController>(url, s);
            return fake;
        });
        screen = new MoviePlayerScreen(QStringLiteral("http://x/movie/u/p/1.mp4"),
                                       rtl ? QStringLiteral("رحلة إلى القمر") : QStringLiteral("Trip to the Moon"),
                                       std::nullopt);
        auto pushed = nav->push(screen);
        Q_UNUSED(pushed);
    }
    // Clears both pieces of static state set in the constructor so they do not outlive the rig.
    ~MovieRig()
    {
        PlayerScreenBase::setControllerFactory({});
        Units::setWindow(nullptr);
    }
};

} // namespace

// The overlay's own views on their own, and a look at the panel over the movie player.
class tst_PlayerOverlayViews final : public QObject {
    Q_OBJECT
    std::unique_ptr<TempStore> m_store;

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends QStandardPaths to test-only locations, so the store and settings do not
        // touch the user's data.
        QStandardPaths::setTestModeEnabled(true);
        MyThemApp::loadFonts();
        m_store = std::make_unique<TempStore>();
        // The store must be open before any test builds screens that may read from it.
        QVERIFY(m_store->awaitOpen());
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
    }
    void cleanupTestCase() { SystemInterface::setBackend(nullptr); }

    void buttonTaps_data()
    {
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<int>("taps");
        QTest::newRow("enabled") << false << 1;
        QTest::newRow("disabled") << true << 0;
    }
    // The tap goes to the centre of boxRect. A disabled button must not call its callback, and in
    // either case the button never takes keyboard focus.
    void buttonTaps()
    {
        QFETCH(bool, disabled);
        QFETCH(int, taps);
        int count = 0;
        FsBtn btn(PlayerIcons::kAudio, QStringLiteral("AUD"), [&] { ++count; });
        btn.setDisabled(disabled);
        btn.resize(btn.sizeHint());
        btn.show();
        QVERIFY(QTest::qWaitForWindowExposed(&btn));
        QTest::mouseClick(&btn, Qt::LeftButton, {}, btn.boxRect().center().toPoint());
        QCOMPARE(count, taps);
        QCOMPARE(btn.focusPolicy(), Qt::NoFocus);
    }

    void buttonSizes()
    {
        FsBtn iconOnly(PlayerIcons::kPlay, QString(), nullptr);
        FsBtn labelled(PlayerIcons::kPlay, QStringLiteral("Play"), nullptr);
        FsBtn large(PlayerIcons::kPlay, QString(), nullptr);
        large.setLarge(true);
        QVERIFY(labelled.sizeHint().width() > iconOnly.sizeHint().width());
        QVERIFY(large.sizeHint().height() > iconOnly.sizeHint().height());
        // Focusing (bold label) does not change the size, so rows do not jump.
        const QSize before = labelled.sizeHint();
        // setFocused switches the label to bold, yet sizeHint must not change.
        labelled.setFocused(true);
        QCOMPARE(labelled.sizeHint(), before);
    }

    void panelRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("capped");
        QTest::newRow("one row") << 1 << false;
        QTest::newRow("twelve rows") << 12 << true;
    }
    void panelRows()
    {
        QFETCH(int, count);
        QFETCH(bool, capped);
        VodTrackPanel::Tracks tracks;
        // Track ids are i * 2, so they differ from the row number: the last of twelve rows carries
        // id 22.
        for (int i = 0; i < count; ++i) tracks.append({i * 2, QStringLiteral("T%1").arg(i)});
        QList<int> chosen;
        VodTrackPanel panel(false, tracks, 0, [&](int index) { chosen << index; });
        panel.resize(panel.sizeHint());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.width(), VodTrackPanel::kWidth);
        // One row stays under kMaxHeight, while twelve rows hit it exactly, and no count may
        // exceed it.
        QCOMPARE(panel.height() == VodTrackPanel::kMaxHeight, capped);
        QVERIFY(panel.height() <= VodTrackPanel::kMaxHeight);
        // A tap gives the entry's index, not its row.
        QTest::mouseClick(&panel, Qt::LeftButton, {}, panel.rowRect(0).center().toPoint());
        QCOMPARE(chosen, QList<int>{0});
        if (count > 1) {
            // The last row is highlighted before its rowRect is tapped, which matters when twelve
            // rows overflow the capped height.
            panel.setHighlighted(count - 1);
            QTest::mouseClick(&panel, Qt::LeftButton, {}, panel.rowRect(count - 1).center().toPoint());
            QCOMPARE(chosen, (QList<int>{0, (count - 1) * 2}));
        }
    }

    void streamPlayerPage()
    {
        useLocale(false);
        QWidget host;
        host.resize(800, 400);
        auto *page = new StreamPlayerPage(nullptr, &host);
        page->resize(800, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(page->placeholderText(), i18n::tr("select_a_player"));
        QVERIFY(!page->videoView());
        FakeVideoController fake;
        page->setController(&fake);
        QVERIFY(page->videoView());
        QCOMPARE(page->videoView()->geometry(), QRect(0, 0, 800, 400));
        // The space's own ratio is the fallback; the controller's 16:9 text centres a box in it.
        QCOMPARE(page->videoView()->fallbackRatio(), 2.0);
        // For 16:9 at a height of 400 the width is 400 × 16 / 9 ≈ 711, and centring leaves (800 −
        // 711) / 2 ≈ 45 on each side.
        QCOMPARE(page->videoView()->pictureRect(), QRect(45, 0, 711, 400));
        fake.setVideoAspectRatio(QStringLiteral("abc"));
        // "abc" is not a ratio, so the fallback 2.0 applies. That equals the space's own ratio, so
        // the picture fills all 800 x 400.
        QCOMPARE(page->videoView()->pictureRect(), QRect(0, 0, 800, 400));
        // It acts on no key or tap.
        QVERIFY(page->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(page->focusPolicy(), Qt::NoFocus);
        // The page is detached here because fake, declared after host, is destroyed before host
        // and its child page.
        page->setController(nullptr);
        QVERIFY(!page->videoView());
    }

    // A look at the audio panel over the player, both languages.
    void panelGallery_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("english") << false;
        QTest::newRow("arabic") << true;
    }
    void panelGallery()
    {
        QFETCH(bool, rtl);
        MovieRig rig(rtl);
        MoviePlayerScreen *screen = rig.screen;
        // The audio labels include an empty one and a bare code, so the screenshot shows how the
        // panel renders each.
        rig.fake->setAudioLabels({{0, "English"}, {1, ""}, {2, "ara"}});
        rig.fake->setSpuLabels({{0, "Track 1"}});
        // This makes the player initialized and playing at 12:34 of a 90-minute (5400 s) film.
        rig.fake->update(Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false, .position = 754s,
                                 .duration = 5400s});
        // Up reaches the top row, and one step forward in reading direction (Left for Arabic)
        // moves along it. Return opens the panel and Down moves its highlight.
        QTest::keyClick(screen, Qt::Key_Up);
        QTest::keyClick(screen, rtl ? Qt::Key_Left : Qt::Key_Right);
        QTest::keyClick(screen, Qt::Key_Return);
        QTest::keyClick(screen, Qt::Key_Down);
        QVERIFY(screen->trackPanel());
        // The short wait and finishAnimations let the panel settle before the screenshot.
        QTest::qWait(200);
        screen->finishAnimations();
        Screenshot::save(&rig.window, rtl ? "movie_player_panel_ar" : "movie_player_panel_en");
    }

    // The subtitle line stays above the bottom row of controls while they show, and goes back
    // down to its place when they hide.
    void subtitlesClearTheControls_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("english") << false;
        QTest::newRow("arabic") << true;
    }
    void subtitlesClearTheControls()
    {
        QFETCH(bool, rtl);
        // The controls stay until the test lets them go.
        PlayerScreenBase::setHideDelay(std::chrono::minutes(10));
        MovieRig rig(rtl);
        MoviePlayerScreen *screen = rig.screen;
        rig.fake->update(Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false, .position = 754s,
                                 .duration = 5400s, .subtitleText = rtl ? QStringLiteral("مرحبا بكم") : QStringLiteral("Hello there")});
        QVERIFY(screen->isOverlayShown());
        auto *lines = screen->videoView()->findChild<PlayerSubtitleOverlay *>();
        auto *row = screen->findChild<PlayerPositionRow *>();
        QVERIFY(lines && row);
        // Where the text's lowest line ends, and where the controls begin, in the screen.
        auto textBottom = [&] {
            // Maps the overlay's bottom edge into screen coordinates, then subtracts the fixed 24
            // and the current bottomInset to get where the lowest text line ends.
            return lines->mapTo(screen, QPoint(0, lines->height())).y() - 24 - lines->bottomInset();
        };
        // QTRY_VERIFY retries until the overlay has reserved space above the controls, which may
        // not be instant.
        QTRY_VERIFY(lines->bottomInset() > 0);
        QVERIFY2(textBottom() <= row->mapTo(screen, QPoint(0, 0)).y(),
                 qPrintable(QStringLiteral("text to %1, controls from %2").arg(textBottom()).arg(row->mapTo(screen, QPoint(0, 0)).y())));
        screen->finishAnimations();
        const QString lang = rtl ? QStringLiteral("ar") : QStringLiteral("en");
        Screenshot::save(&rig.window, QStringLiteral("movie_player_subtitles_controls_") + lang);
        // The same state is saved at window size and at full HD.
        Screenshot::saveFullHd(&rig.window, QStringLiteral("movie_player_subtitles_controls_") + lang);
        // An arrow restarts the hide timer, now a short one.
        PlayerScreenBase::setHideDelay(std::chrono::milliseconds(50));
        // Down is a grid move, so it restarts the hide timer with the 50 ms delay. QTRY_VERIFY
        // then waits for the overlay to hide, and the inset must drop back to 0.
        QTest::keyClick(screen, Qt::Key_Down);
        QTRY_VERIFY(!screen->isOverlayShown());
        QCOMPARE(lines->bottomInset(), 0);
        screen->finishAnimations();
        Screenshot::save(&rig.window, QStringLiteral("movie_player_subtitles_") + lang);
        // Restores the default hide delay so later tests are not affected by the static setting.
        PlayerScreenBase::setHideDelay(std::nullopt);
    }
};

QTEST_MAIN(tst_PlayerOverlayViews)
#include "tst_PlayerOverlayViews.moc"
