#include "logic/player/MpvProfile.h"
#include "logic/player/MpvVideoController.h"
#include "platform/ui/SystemInterface.h"
#include "presentation/widgets/player/AppVideoView.h"
#include "presentation/widgets/player/MpvGlSurface.h"
#include "presentation/widgets/player/PlayerSurface.h"
#include "support/MediaServer.h"
#include "support/TestMedia.h"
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

// The application's surface. Headless runs have no OpenGL and skip it; run it on a display
// (for example: xvfb-run -a env QT_QPA_PLATFORM=xcb tst_MpvGlSurface).
class tst_MpvGlSurface final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!PlayerSurface::openGlAvailable()) QSKIP("no OpenGL context can be made here");
        QStandardPaths::setTestModeEnabled(true);
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
    }

    void cleanupTestCase()
    {
        SystemInterface::setBackend(nullptr);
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
        QTRY_VERIFY_WITH_TIMEOUT(drawn.count() > 3, 10000);
        const QImage frame = surface->grabFramebuffer();
        QSet<QRgb> colours;
        for (int y = 0; y < frame.height(); y += 30)
            for (int x = 0; x < frame.width(); x += 40) colours.insert(frame.pixel(x, y) >> 4 & 0x0F0F0F);
        QVERIFY2(colours.size() > 8, qPrintable(QString::number(colours.size())));
        frame.save(Screenshot::folder() + "/player-opengl-frame.png");
        QCoro::waitFor(controller->dispose());
        QVERIFY(!surface->isAttached());
    }
};

QTEST_MAIN(tst_MpvGlSurface)
#include "tst_MpvGlSurface.moc"
