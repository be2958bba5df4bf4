#include "logic/player/MpvEngine.h"
#include "logic/player/MpvLibrary.h"
#include "logic/player/MpvRenderContext.h"
#include "logic/player/MpvProfile.h"
#include "logic/player/MpvVideoController.h"
#include "platform/ui/SystemInterface.h"
#include "presentation/widgets/player/AppVideoView.h"
#include "presentation/widgets/player/MpvSoftwareSurface.h"
#include "presentation/widgets/player/PlayerSurface.h"
#include "support/ui/ColourCount.h"
#include "support/MediaServer.h"
#include "support/TestMedia.h"
#include "support/ui/FakeVideoController.h"
#include "support/ui/Screenshot.h"

#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;

namespace {

class QuietBackend final : public SystemInterface::Backend {
public:
    void applyUiMode(SystemInterface::UiMode) override {}
    void setScreenKeptOn(bool) override {}
    void quit() override {}
};

} // namespace

class tst_MpvSoftwareSurface final : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    MediaServer m_server;
    QString m_url;

    std::shared_ptr<MpvVideoController> open(std::optional<AppVideoValue::Duration> start = 2s) const
    {
        MpvProfile profile = MpvProfile::iptv(m_dir.path());
        profile.set("ao", "null");
        return MpvVideoController::create(m_url, start, profile);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
        const QString movie = TestMedia::movie(m_dir.path());
        QVERIFY2(!movie.isEmpty(), "ffmpeg could not make the test movie");
        m_server.serve("/movie/kid/secret/7.mkv", TestMedia::read(movie), "video/x-matroska");
        m_url = m_server.baseUrl().toString() + "/movie/kid/secret/7.mkv";
    }

    void cleanupTestCase()
    {
        SystemInterface::setBackend(nullptr);
    }

    // Processor rasterisers by the names they give; a graphics processor's renderer keeps OpenGL.
    void softwareRendererNames_data()
    {
        QTest::addColumn<QByteArray>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
        QTest::newRow("softpipe") << QByteArray("softpipe") << true;
        QTest::newRow("swrast") << QByteArray("Mesa swrast") << true;
        QTest::newRow("GDI generic") << QByteArray("Software Rasterizer") << true;
        QTest::newRow("Intel") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
        QTest::newRow("Mali") << QByteArray("Mali-G52") << false;
        QTest::newRow("unknown") << QByteArray("unknown") << false;
    }
    void softwareRendererNames()
    {
        QFETCH(QByteArray, renderer);
        QFETCH(bool, software);
        QCOMPARE(PlayerSurface::isSoftwareRenderer(renderer), software);
    }

    // Headless there is no OpenGL: the view draws through mpv's software renderer.
    void decodedFrameWithSubtitleToPng()
    {
        QVERIFY(!PlayerSurface::openGlAvailable());
        auto controller = open();
        AppVideoView *view = buildPlayer(controller.get(), 16.0 / 9.0);
        std::unique_ptr<AppVideoView> owner(view);
        view->resize(640, 360);
        view->show();
        auto *surface = dynamic_cast<MpvSoftwareSurface *>(view->surface());
        QVERIFY(surface);
        QTRY_VERIFY_WITH_TIMEOUT(surface->hasFrame(), 20000);
        QCOMPARE(surface->geometry(), QRect(0, 0, 640, 360));
        QTRY_VERIFY(colours(surface->frame()) > 8);

        QTRY_VERIFY_WITH_TIMEOUT(controller->getSpuTracks().size() == 1, 20000);
        QVERIFY(QCoro::waitFor(controller->setSpuTrack(0)));
        QTRY_COMPARE_WITH_TIMEOUT(view->subtitleText(), TestMedia::kSubtitleLine, 20000);
        const QString path = Screenshot::save(view, "player-software-frame");
        const QImage shot(path);
        QCOMPARE(shot.size(), QSize(640, 360));
        QVERIFY(colours(shot) > 8);
        // The subtitle band near the bottom: white text on the dark box.
        bool white = false;
        for (int x = 200; x < 440 && !white; ++x)
            for (int y = 300; y < 336 && !white; ++y) white = qGray(shot.pixel(x, y)) > 240;
        QVERIFY(white);
        QCoro::waitFor(controller->dispose());
        // The engine is gone: the surface lets go of its picture and stays black.
        QVERIFY(!surface->isAttached());
        QVERIFY(surface->frame().isNull());
    }

    void pictureBox_data()
    {
        QTest::addColumn<QString>("aspect");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("4:3 centred") << "4:3" << int(Qt::AlignCenter) << false << QRect(80, 0, 480, 360);
        QTest::newRow("21:9 centred") << "21:9" << int(Qt::AlignCenter) << false << QRect(0, 43, 640, 274);
        QTest::newRow("unreadable: fallback 2") << "abc" << int(Qt::AlignCenter) << false << QRect(0, 20, 640, 320);
        QTest::newRow("top start, left to right")
            << "4:3" << int(Qt::AlignTop | Qt::AlignLeading) << false << QRect(0, 0, 480, 360);
        QTest::newRow("top start, right to left")
            << "4:3" << int(Qt::AlignTop | Qt::AlignLeading) << true << QRect(160, 0, 480, 360);
    }
    void pictureBox()
    {
        QFETCH(QString, aspect);
        QFETCH(int, alignment);
        QFETCH(bool, rightToLeft);
        QFETCH(QRect, expected);
        MpvProfile profile = MpvProfile::iptv(m_dir.path());
        MpvVideoController controller(profile);
        AppVideoView view(&controller, 2.0);
        view.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        view.setBoxAlignment(Qt::Alignment(alignment));
        view.resize(640, 360);
        controller.setVideoAspectRatio(aspect);
        QCOMPARE(view.pictureRect(), expected);
        QCOMPARE(view.surface()->widget()->geometry(), expected);
    }

    void keepsTheScreenOnWhilePlaying()
    {
        auto controller = open();
        auto view = std::make_unique<AppVideoView>(controller.get(), 16.0 / 9.0);
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().isPlaying, 20000);
        QVERIFY(SystemInterface::isScreenKeptOn());
        QVERIFY(QCoro::waitFor(controller->pause()));
        QTRY_VERIFY(!SystemInterface::isScreenKeptOn());
        QVERIFY(QCoro::waitFor(controller->play()));
        QTRY_VERIFY(SystemInterface::isScreenKeptOn());
        view.reset();
        QVERIFY(!SystemInterface::isScreenKeptOn());
        QCoro::waitFor(controller->dispose());
    }

    // Going to the background pauses; coming back does not resume.
    void pausesInTheBackground()
    {
        auto controller = open();
        AppVideoView view(controller.get(), 16.0 / 9.0);
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().isPlaying, 20000);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QTest::qWait(200);
        QVERIFY(controller->value().isPlaying);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
        QTRY_VERIFY(!controller->value().isPlaying);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTest::qWait(300);
        QVERIFY(!controller->value().isPlaying);
        QVERIFY(!SystemInterface::isScreenKeptOn());
        QCoro::waitFor(controller->dispose());
    }

    // Desktops report no application state when the window goes away (Windows never does): the
    // view pauses on its window being minimised or hidden, also after moving into another window,
    // and does not resume when the window comes back.
    void pausesWhenItsWindowGoesAway_data()
    {
        QTest::addColumn<bool>("minimise");
        QTest::addColumn<bool>("moved");
        QTest::newRow("minimised") << true << false;
        QTest::newRow("hidden") << false << false;
        QTest::newRow("minimised after moving to another window") << true << true;
        QTest::newRow("hidden after moving to another window") << false << true;
    }
    void pausesWhenItsWindowGoesAway()
    {
        QFETCH(bool, minimise);
        QFETCH(bool, moved);
        FakeVideoController controller;
        controller.update({.isPlaying = true, .isInitialized = true, .isBuffering = false});
        QWidget first;
        QWidget second;
        for (QWidget *window : {&first, &second}) window->resize(320, 180);
        auto *view = new AppVideoView(&controller, 16.0 / 9.0, &first);
        view->resize(320, 180);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QWidget *window = &first;
        if (moved) {
            view->setParent(&second);
            view->show();
            second.show();
            QVERIFY(QTest::qWaitForWindowExposed(&second));
            // The window it left no longer concerns it.
            first.showMinimized();
            first.hide();
            QCoreApplication::processEvents();
            QVERIFY(!controller.callNames().contains("pause"));
            window = &second;
        }

        if (minimise) window->showMinimized();
        else window->hide();
        QTRY_VERIFY_WITH_TIMEOUT(controller.callNames().contains("pause"), 20000);
        window->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        // (The window system may repeat the minimised state once more: a second pause is harmless.)
        QVERIFY2(!controller.callNames().contains("play"), qPrintable(controller.callNames().join(',')));
        delete view;
    }

    // Frames are drawn off the UI thread: a resize while paused (no new frame coming) still draws
    // the picture again at the new size, and the engine going away meanwhile leaves it black.
    void pausedResizeDrawsAgain()
    {
        auto controller = open();
        AppVideoView view(controller.get(), 16.0 / 9.0);
        view.resize(320, 180);
        view.show();
        auto *surface = dynamic_cast<MpvSoftwareSurface *>(view.surface());
        QVERIFY(surface);
        QTRY_VERIFY_WITH_TIMEOUT(surface->hasFrame(), 20000);
        QVERIFY(QCoro::waitFor(controller->pause()));
        QTRY_VERIFY(!controller->value().isPlaying);
        QTRY_COMPARE(surface->frame().size(), QSize(320, 180));

        view.resize(640, 360);
        QTRY_COMPARE(surface->frame().size(), QSize(640, 360));
        QTRY_VERIFY(colours(surface->frame()) > 4);

        // Asked for again at once and the engine released right after: nothing drawn late.
        view.resize(480, 270);
        QCoro::waitFor(controller->dispose());
        QVERIFY(!surface->isAttached());
        QVERIFY(surface->frame().isNull());
        QCoreApplication::sendPostedEvents();
        QVERIFY(surface->frame().isNull());
    }

    // mpv allows one picture per engine: a second view takes it over, and the first takes it
    // back when it is shown again.
    void secondViewTakesThePictureOver()
    {
        auto controller = open();
        AppVideoView first(controller.get(), 16.0 / 9.0);
        first.resize(320, 180);
        first.show();
        auto *firstSurface = dynamic_cast<MpvSoftwareSurface *>(first.surface());
        QTRY_VERIFY_WITH_TIMEOUT(firstSurface->hasFrame(), 20000);

        auto second = std::make_unique<AppVideoView>(controller.get(), 16.0 / 9.0);
        second->resize(320, 180);
        second->show();
        auto *secondSurface = dynamic_cast<MpvSoftwareSurface *>(second->surface());
        QVERIFY(!firstSurface->isAttached());
        QTRY_VERIFY_WITH_TIMEOUT(secondSurface->hasFrame(), 20000);
        QTRY_VERIFY(colours(secondSurface->frame()) > 4);

        second.reset();
        first.hide();
        first.show();
        QVERIFY(firstSurface->isAttached());
        QSignalSpy frames(firstSurface, &MpvSoftwareSurface::frameDrawn);
        QTRY_VERIFY_WITH_TIMEOUT(frames.count() > 0, 20000);
        QTRY_VERIFY(colours(firstSurface->frame()) > 4);
        QCoro::waitFor(controller->dispose());
    }

    // Once the library is kept, the engine made ahead for the next player brings a software
    // render context too: that player's surface draws with it, and one left untaken goes with
    // its engine at the end.
    void engineMadeAheadBringsItsPictureContext()
    {
        MpvLibrary::pin();
        {
            auto controller = open();
            AppVideoView view(controller.get(), 16.0 / 9.0);
            view.resize(320, 180);
            view.show();
            auto *surface = dynamic_cast<MpvSoftwareSurface *>(view.surface());
            QTRY_VERIFY_WITH_TIMEOUT(surface->hasFrame(), 20000);
            QCoro::waitFor(controller->dispose());
        }
        QCOMPARE(MpvRenderContext::lastApi(), std::optional(MpvRenderContext::Api::Software));
        QTRY_VERIFY_WITH_TIMEOUT(MpvVideoController::spareEngineReady(), 20000);

        auto controller = open();
        QVERIFY(!MpvVideoController::spareEngineReady());
        AppVideoView view(controller.get(), 16.0 / 9.0);
        view.resize(320, 180);
        view.show();
        auto *surface = dynamic_cast<MpvSoftwareSurface *>(view.surface());
        QVERIFY(surface->isAttached());
        QTRY_VERIFY_WITH_TIMEOUT(surface->hasFrame(), 20000);
        QTRY_VERIFY(colours(surface->frame()) > 4);
        QCoro::waitFor(controller->dispose());
        QVERIFY(!surface->isAttached());
        // The next spare, with its own context, is ended when the application goes.
        QTRY_VERIFY_WITH_TIMEOUT(MpvVideoController::spareEngineReady(), 20000);
    }
};

QTEST_MAIN(tst_MpvSoftwareSurface)
#include "tst_MpvSoftwareSurface.moc"
