#include "logic/player/MpvEngine.h"
#include "logic/player/MpvLibrary.h"
#include "logic/player/MpvProfile.h"
#include "logic/player/MpvRenderContext.h"
#include "logic/player/MpvSoundPlayer.h"
#include "logic/player/MpvTrailerPlayer.h"
#include "logic/player/MpvVideoController.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <qcoro/qcorotask.h>

namespace {

bool libmpvMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains("/libmpv.");
}

MpvProfile quiet(const QString &cacheDir)
{
    MpvProfile profile = MpvProfile::iptv(cacheDir);
    profile.set("ao", "null");
    return profile;
}

} // namespace

// libmpv is opened when the first engine is made. The cases run in this order: the first ones
// point the loader at a library that does not exist, before anything has loaded the real one.
class tst_MpvLibrary final : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void nothingIsLoadedBeforeTheFirstEngine()
    {
        QVERIFY(!MpvLibrary::isLoaded());
        QVERIFY(!libmpvMapped());
        // Making the players (not playing) loads nothing either.
        MpvSoundPlayer sounds(QStringLiteral(":/none"), m_dir.filePath(QStringLiteral("sounds")));
        MpvTrailerPlayer trailer(MpvTrailerPlayer::Settings{});
        QVERIFY(!MpvLibrary::isLoaded());
        QVERIFY(!libmpvMapped());
    }

    // Without the library every player fails cleanly: no engine, failed commands, a log line.
    void missingLibraryFailsCleanly()
    {
        MpvLibrary::setNames({QStringLiteral("zelka-no-such-mpv")});
        QString error;
        QVERIFY(!MpvLibrary::get(&error));
        QVERIFY2(error.contains(QStringLiteral("libmpv could not be loaded")), qPrintable(error));

        MpvEngine engine(quiet(m_dir.path()));
        QVERIFY(!engine.isValid());
        QCOMPARE(engine.error(), error);
        const AsyncResult stopped = engine.command(QByteArrayList{"stop"});
        QVERIFY(stopped.isDone() && stopped.code() < 0);
        QVERIFY(engine.propertyText("pause").isEmpty());
        engine.observe("pause");
        QVERIFY(!MpvRenderContext::create(&engine, MpvRenderContext::Api::Software));

        LogCapture log;
        const auto controller = MpvVideoController::create(QStringLiteral("http://127.0.0.1:9/none.mp4"), std::nullopt,
                                                           quiet(m_dir.path()));
        QVERIFY(!QCoro::waitFor(controller->play()));
        QVERIFY(!QCoro::waitFor(controller->setMediaFromNetwork(QStringLiteral("http://127.0.0.1:9/other.mp4"))));
        QVERIFY(!controller->value().isInitialized);
        QVERIFY(!controller->createRenderContext(MpvRenderContext::Api::Software));
        QVERIFY2(log.lines.join(u'\n').contains(error), qPrintable(log.lines.join(u'\n')));
        QCoro::waitFor(controller->dispose());
        QVERIFY(!MpvLibrary::isLoaded());
        QVERIFY(!libmpvMapped());
    }

    // The library, once there, is loaded by the first engine and unloaded with the last one.
    void enginesHoldTheLibrary()
    {
        MpvLibrary::setNames({});
        QVERIFY(MpvLibrary::names().contains(QStringLiteral("mpv:2")));
        {
            MpvEngine engine(quiet(m_dir.path()));
            QVERIFY2(engine.isValid(), qPrintable(engine.error()));
            QVERIFY(engine.error().isEmpty());
            QVERIFY(MpvLibrary::isLoaded());
            QVERIFY(libmpvMapped());
            QCOMPARE(engine.propertyText("pause"), QByteArray("yes"));
            {
                MpvEngine second(quiet(m_dir.path()));
                QVERIFY(second.isValid());
            }
            // The first engine still holds it.
            QVERIFY(MpvLibrary::isLoaded());
            QCOMPARE(engine.propertyText("pause"), QByteArray("yes"));
            engine.terminate();
            QVERIFY(!engine.isValid());
            // The core ends on a worker thread, and lets the library go once it has.
            QTRY_VERIFY(!MpvLibrary::isLoaded());
        }
        QVERIFY(!MpvLibrary::isLoaded());
        QVERIFY(!libmpvMapped());

        // Loaded off the UI thread, the library is then taken by the next engine.
        QFuture<bool> preloading = MpvLibrary::preload();
        preloading.waitForFinished();
        QVERIFY(preloading.result());
        QVERIFY(libmpvMapped());
        QVERIFY(MpvLibrary::isLoaded());
        {
            MpvEngine again(quiet(m_dir.path()));
            QVERIFY2(again.isValid(), qPrintable(again.error()));
        }
        QTRY_VERIFY(!MpvLibrary::isLoaded());
    }

    // An engine that may run scripts keeps the library for the rest of the run: a script's
    // thread finishes in it after the engine has gone. (Last: nothing unloads after this.)
    void scriptEngineKeepsTheLibrary()
    {
        MpvProfile trailer = MpvProfile::trailer(m_dir.path());
        trailer.set("ao", "null");
        QCOMPARE(trailer.value("ytdl"), QByteArray("yes"));
        {
            MpvEngine engine(trailer);
            QVERIFY2(engine.isValid(), qPrintable(engine.error()));
        }
        QVERIFY(MpvLibrary::isLoaded());
        QVERIFY(libmpvMapped());
    }
};

QTEST_GUILESS_MAIN(tst_MpvLibrary)
#include "tst_MpvLibrary.moc"
