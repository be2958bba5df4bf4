// The live catalogue over the real engine (mpv's software renderer) against the local stand-in
// service: a demo channel plays to a decoded frame with its guide; the filter; full screen with
// its controls. Screenshots in both languages.
#include "helpers/Translator.h"
#include "logic/blocs/ChannelsBloc.h"
#include "logic/blocs/LiveCatyBloc.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/player/MpvProfile.h"
#include "logic/player/MpvVideoController.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/Routes.h"
#include "presentation/screens/live/EpgPanel.h"
#include "presentation/screens/live/LiveCategoriesScreen.h"
#include "presentation/screens/live/LiveFullscreenControls.h"
#include "presentation/screens/live/LivePlayerPanel.h"
#include "presentation/screens/player/PlayerScreenBase.h"
#include "presentation/screens/player/StreamPlayerPage.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/player/AppVideoView.h"
#include "presentation/widgets/player/PlayerSurface.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/AppHolders.h"
#include "support/ui/ColourCount.h"
#include "support/DemoService.h"
#include "support/TempStore.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Sends the key to the widget that has the focus, or to the window when none has it, so it lands
// where the screen's own focus handling put it.
void key(QWidget &window, int k)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &window, Qt::Key(k));
}

} // namespace

// Runs one data-driven scenario per language; the demo service and cache directory are shared by
// both rows and live as long as the test object.
class tst_LiveCatalogueEngine final : public QObject {
    Q_OBJECT
    DemoService m_demo;
    // Its path becomes the player's cache; the factory lambda copies the path string, and the
    // directory stays alive until the test object is destroyed.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // Skips rather than fails when the demo service binary is absent, so the test can run on
        // builds without it.
        if (!QFileInfo::exists(DemoService::binary()))
            QSKIP(qPrintable(QStringLiteral("demo service not built (%1)").arg(DemoService::binary())));
        QString error;
        QVERIFY2(m_demo.start(&error), qPrintable(error));
        // Qt's test mode points the standard writable locations at test folders, away from the
        // user's real ones.
        QStandardPaths::setTestModeEnabled(true);
        MyThemApp::loadFonts();
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
        // A long hide delay keeps the player controls from hiding during the long waits below;
        // cleanupTestCase resets it with nullopt.
        PlayerScreenBase::setHideDelay(60s);
        const QString cache = m_dir.path();
        // A test host has no sound device.
        PlayerScreenBase::setControllerFactory([cache](const QString &url, std::optional<AppVideoValue::Duration> s) {
            MpvProfile profile = MpvProfile::iptv(cache);
            profile.set("ao", "null");
            // Each call builds a fresh mpv controller for the given url and start, wrapped in a
            // shared_ptr.
            return std::shared_ptr<AppVideoController>(MpvVideoController::create(url, s, profile));
        });
    }
    void cleanupTestCase()
    {
        // Undoes every global set in initTestCase, with the demo service stopped last.
        PlayerScreenBase::setControllerFactory({});
        PlayerScreenBase::setHideDelay(std::nullopt);
        SystemInterface::setBackend(nullptr);
        m_demo.stop();
    }

    void playsWithGuideFilterAndFullScreen_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("word");
        QTest::newRow("english") << "en" << "box";
        // The Arabic row also mirrors the layout, so arrow directions flip below.
        QTest::newRow("arabic") << "ar" << u"الأصدقاء"_qs;
    }
    void playsWithGuideFilterAndFullScreen()
    {
        QFETCH(QString, locale);
        QFETCH(QString, word);
        const bool rtl = locale == QLatin1String("ar");
        TempStore store;
        QVERIFY(store.awaitOpen());
        // Both stores must be open before AppHolders is built further down.
        QVERIFY(store.awaitOpen(QStringLiteral("favorites")));
        UserModel user;
        UserInfo info;
        info.username = QStringLiteral("zelkademo");
        info.password = QStringLiteral("kids2025");
        user.userInfo = info;
        ServerInfo server;
        server.serverUrl = m_demo.baseUrl().toString();
        user.serverInfo = server;
        // The saved user sends every catalogue request to the demo service.
        QVERIFY(LocaleApi::saveUser(user));
        // Forgets any catalogue kept from the previous row, so this row loads it again.
        IpTvApi::clearCatalogueMemo();

        AppHolders holders;

        QWidget window;
        Navigator *nav = TestWindow::withNavigator(window, rtl);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A plain page under the screen gives the final pop somewhere to return to.
        auto first = nav->push(new Page);
        auto pushed = nav->push(new LiveCategoriesScreen);
        auto *screen = qobject_cast<LiveCategoriesScreen *>(nav->currentPage());
        QVERIFY(screen);

        // The newest demo channel plays to a decoded frame; its guide shows.
        QTRY_VERIFY_WITH_TIMEOUT(screen->controller(), 30000);
        // These counts are whatever the demo service serves; they change if its catalogue changes.
        QCOMPARE(screen->categories().size(), 9);
        QCOMPARE(screen->channels().size(), 320);
        // Without OpenGL the software render path is the one exercised.
        QVERIFY(!PlayerSurface::openGlAvailable());
        QTRY_VERIFY_WITH_TIMEOUT(screen->playerPanel()->player()->videoView(), 20000);
        PlayerSurface *surface = screen->playerPanel()->player()->videoView()->surface();
        QTRY_VERIFY_WITH_TIMEOUT(surface->hasFrame(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(screen->playerPanel()->guide()->bodyShown(), QStringLiteral("list"), 20000);
        QCOMPARE(screen->playerPanel()->headerName(), screen->playingChannel()->name);
        // A move shows another channel's guide under the same picture.
        key(window, Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(screen->playerPanel()->guide()->bodyShown(), QStringLiteral("list"), 20000);
        // One Down moves the guide to channel index 1; the picture stays on the playing channel.
        QCOMPARE(screen->guideStreamId(), screen->channels().at(1).streamId);
        QTest::qWait(400);
        // Settles animations so the grab does not catch a half-moved panel.
        screen->finishAnimations();
        // Maps the video widget into window coordinates so it can be cut out of a grab of the
        // whole window.
        const QRect video = screen->playerPanel()->player()->geometry().translated(
            screen->playerPanel()->mapTo(&window, QPoint(0, 0)));
        // A loaded machine may take a while to decode the new channel's first frame.
        QTRY_VERIFY_WITH_TIMEOUT(colours(window.grab().toImage(), video.adjusted(20, 20, -20, -20)) > 8, 20000);
        const QString shot = Screenshot::save(&window, QStringLiteral("live_catalogue_%1").arg(locale));
        const QImage image(shot);
        // Checks the saved file too, so the screenshot itself holds a frame; the 20 px inset keeps
        // borders out of the count.
        QVERIFY2(colours(image, video.adjusted(20, 20, -20, -20)) > 8, "a decoded frame in the video area");

        // The filter.
        for (int k : {Qt::Key_Up, Qt::Key_Up}) key(window, k);
        // Two Ups from channel 1 go past the top of the list into the app bar.
        QVERIFY(screen->focus().appBarFocused);
        // Forward is Right in left-to-right layouts and Left in right-to-left ones.
        key(window, rtl ? Qt::Key_Left : Qt::Key_Right);
        key(window, Qt::Key_Return);
        // The first Return enters search mode and the second puts the focus in the field.
        key(window, Qt::Key_Return);
        QLineEdit *field = screen->appBar()->searchField();
        QTRY_VERIFY(field->hasFocus());
        // Typed letter by letter as a keyboard would (keyClicks knows only Latin letters).
        for (const QChar c : word) {
            // Key code 0 with the character as text, so the field inserts it whatever the script.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
        QCOMPARE(screen->filter(), word.toLower());
        // The word must match some channels but not all 320, so the filter is shown to narrow the
        // list.
        QVERIFY(screen->filteredCount() > 1);
        QVERIFY(screen->filteredCount() < 320);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(screen->hasFocus());
        QTest::qWait(300);
        screen->finishAnimations();
        Screenshot::save(&window, QStringLiteral("live_catalogue_filter_%1").arg(locale));

        // Full screen on the playing channel: the cross restores the list, OK twice on the newest.
        for (int k : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Right}) key(window, k == Qt::Key_Right && rtl ? Qt::Key_Left : k);
        key(window, Qt::Key_Return);
        QVERIFY(!screen->isSearchMode());
        QCOMPARE(screen->filteredCount(), 320);
        // The cross clears the filter and puts the cursor on row 0, the newest channel, which is
        // the playing one.
        QCOMPARE(screen->focus().channelIndex, 0);
        // Return on the playing channel opens full screen instead of playing it again.
        key(window, Qt::Key_Return);
        QVERIFY(screen->isFullscreen());
        LiveFullscreenControls *controls = screen->fullscreenControls();
        QVERIFY(controls);
        QTRY_VERIFY(controls->hasFocus());
        // Audio labels appear only once the real stream has reported its tracks.
        QTRY_VERIFY_WITH_TIMEOUT(!controls->audioLabels().isEmpty(), 20000);
        QTest::qWait(500);
        screen->finishAnimations();
        // A fixed band of the window under the controls; more than 8 colours there means video
        // rather than a flat fill.
        QTRY_VERIFY_WITH_TIMEOUT(colours(window.grab().toImage(), QRect(200, 250, 880, 200)) > 8, 20000);
        const QString full = Screenshot::save(&window, QStringLiteral("live_fullscreen_%1").arg(locale));
        QVERIFY2(colours(QImage(full), QRect(200, 250, 880, 200)) > 8, "a decoded frame under the controls");

        key(window, Qt::Key_Escape);
        // With the controls already shown, a single Escape leaves full screen.
        QVERIFY(!screen->isFullscreen());
        QTRY_VERIFY(screen->hasFocus());
        nav->pop();
        QTest::qWait(200);
        // Clears the unit window before the local window is destroyed at the end of the scope.
        Units::setWindow(nullptr);
    }
};

// Builds the QApplication that the widgets and QTest need and runs the test class.
QTEST_MAIN(tst_LiveCatalogueEngine)
#include "tst_LiveCatalogueEngine.moc"
