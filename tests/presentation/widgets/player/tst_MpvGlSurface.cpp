#include "logic/player/MpvProfile.h"
#include "logic/player/MpvVideoController.h"
#include "platform/core/DebugLog.h"
#include "platform/ui/SystemInterface.h"
#include "presentation/widgets/player/AppVideoView.h"
#include "presentation/widgets/player/MpvGlSurface.h"
#include "presentation/widgets/player/MpvSoftwareSurface.h"
#include "presentation/widgets/player/PlayerSurface.h"
#include "support/ui/ColourCount.h"
#include "support/MediaServer.h"
#include "support/TestMedia.h"
#include "support/ui/FakeVideoController.h"
#include "support/ui/Screenshot.h"

#include <QDir>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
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

// The application's surface. Headless runs have no OpenGL and skip it; CTest also runs it on a
// virtual display (tst_MpvGlSurface_virtualDisplay).
class tst_MpvGlSurface final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Run on a virtual display by CTest as well, where a missing context is a failure.
        if (qEnvironmentVariableIsSet("ZELKA_REQUIRE_OPENGL")) QVERIFY(PlayerSurface::openGlAvailable());
        else if (!PlayerSurface::openGlAvailable()) QSKIP("no OpenGL context can be made here");
        QStandardPaths::setTestModeEnabled(true);
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
    }

    void cleanupTestCase()
    {
        PlayerSurface::setSoftwareOpenGlAllowed(false);
        SystemInterface::setBackend(nullptr);
    }

    // The virtual display's Mesa rasterises on the processor: the view takes mpv's software
    // renderer and says why in the log. The tests after this one ask for OpenGL regardless.
    void softwareRendererGetsTheSoftwareSurface()
    {
        if (!PlayerSurface::isSoftwareRenderer(PlayerSurface::openGlRenderer()))
            QSKIP("this display's OpenGL renders on a graphics processor");
        QStringList lines;
        DebugLog::setSink([&lines](const QString &line) { lines << line; });
        FakeVideoController controller;
        {
            AppVideoView view(&controller, 16.0 / 9.0);
            QVERIFY(dynamic_cast<MpvSoftwareSurface *>(view.surface()));
        }
        DebugLog::setSink({});
        QVERIFY2(lines.size() == 1 && lines.first().contains(QString::fromLatin1(PlayerSurface::openGlRenderer())),
                 qPrintable(lines.join(u'\n')));
        PlayerSurface::setSoftwareOpenGlAllowed(true);
    }

    void drawsADecodedFrame()
    {
        QTemporaryDir dir;
        const QString movie = TestMedia::movie(dir.path());
        QVERIFY(!movie.isEmpty());
        MediaServer server;
        server.serve("/movie/kid/secret/7.mkv", TestMedia::read(movie), "video/x-matroska");
        MpvProfile profile = MpvProfile::iptv(dir.path());
        profile.set("ao", "null");
        auto controller =
            MpvVideoController::create(server.baseUrl().toString() + "/movie/kid/secret/7.mkv", 2s, profile);

        AppVideoView view(controller.get(), 16.0 / 9.0);
        view.resize(640, 360);
        view.show();
        auto *surface = dynamic_cast<MpvGlSurface *>(view.surface());
        QVERIFY(surface);
        QSignalSpy drawn(surface, &MpvGlSurface::frameDrawn);
        QTRY_VERIFY_WITH_TIMEOUT(drawn.count() > 3, 20000);
        const QImage frame = surface->grabFramebuffer();
        QVERIFY2(colours(frame) > 8, qPrintable(QString::number(colours(frame))));
        frame.save(Screenshot::folder() + "/player-opengl-frame.png");
        QCoro::waitFor(controller->dispose());
        QVERIFY(!surface->isAttached());
    }

    // mpv allows one picture per engine: a second view takes it over (the first one's context is
    // made current to free mpv's objects in it, and the second one's must be current again
    // afterwards), and the first takes it back when it is shown again.
    void secondViewTakesThePictureOver()
    {
        QTemporaryDir dir;
        const QString movie = TestMedia::movie(dir.path());
        QVERIFY(!movie.isEmpty());
        MediaServer server;
        server.serve("/movie/kid/secret/7.mkv", TestMedia::read(movie), "video/x-matroska");
        MpvProfile profile = MpvProfile::iptv(dir.path());
        profile.set("ao", "null");
        auto controller =
            MpvVideoController::create(server.baseUrl().toString() + "/movie/kid/secret/7.mkv", 2s, profile);

        AppVideoView first(controller.get(), 16.0 / 9.0);
        first.resize(320, 180);
        first.show();
        auto *firstSurface = dynamic_cast<MpvGlSurface *>(first.surface());
        QVERIFY(firstSurface);
        QSignalSpy firstDrawn(firstSurface, &MpvGlSurface::frameDrawn);
        QTRY_VERIFY_WITH_TIMEOUT(firstDrawn.count() > 0, 20000);

        // Playing, not only one picture: mpv stalls when its frames are not drawn.
        const qint64 before = controller->value().position.count();
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().position.count() > before + 500, 20000);
        // A new view in a window already shown, laid out after it is shown (as a layout does): its
        // surface is initialised on that resize, after its show event.
        QWidget window;
        window.resize(320, 180);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto second = std::make_unique<AppVideoView>(controller.get(), 16.0 / 9.0, &window);
        second->resize(0, 0);
        second->show();
        second->resize(320, 180);
        auto *secondSurface = dynamic_cast<MpvGlSurface *>(second->surface());
        QVERIFY(secondSurface);
        QSignalSpy secondDrawn(secondSurface, &MpvGlSurface::frameDrawn);
        QTRY_VERIFY_WITH_TIMEOUT(secondSurface->isAttached(), 20000);
        QVERIFY(!firstSurface->isAttached());
        const qint64 handedOver = controller->value().position.count();
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().position.count() > handedOver + 500, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(secondDrawn.count() > 3, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(colours(secondSurface->grabFramebuffer()) > 8, 20000);

        second.reset();
        first.hide();
        first.show();
        QTRY_VERIFY_WITH_TIMEOUT(firstSurface->isAttached(), 20000);
        // Hiding the window paused playback.
        QVERIFY(QCoro::waitFor(controller->play()));
        const qint64 takenBack = controller->value().position.count();
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().position.count() > takenBack + 500, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(colours(firstSurface->grabFramebuffer()) > 8, 20000);
        QCoro::waitFor(controller->dispose());
    }
};

QTEST_MAIN(tst_MpvGlSurface)
#include "tst_MpvGlSurface.moc"
