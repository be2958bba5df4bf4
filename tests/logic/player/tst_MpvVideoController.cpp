#include "logic/player/MpvEngine.h"
#include "logic/player/MpvLibrary.h"
#include "logic/player/MpvProfile.h"
#include "logic/player/MpvVideoController.h"
#include "support/MediaServer.h"
#include "support/TestMedia.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using Duration = AppVideoValue::Duration;

namespace {

// Every value a controller's listener saw, in order.
struct Seen {
    QList<AppVideoValue> values;
    // How many audio tracks the controller listed at each notification.
    QList<qsizetype> audioTracks;
    int calls = 0;

    void watch(AppVideoController &controller)
    {
        controller.addListener([this, &controller] {
            ++calls;
            values.append(controller.value());
            audioTracks.append(controller.getAudioTracks().size());
        });
    }
    std::optional<Duration> firstPositionAboveZero() const
    {
        for (const AppVideoValue &value : values)
            if (value.position > 0ms) return value.position;
        return std::nullopt;
    }
};

MediaTrack track(const char *id, std::optional<QString> title, std::optional<QString> language)
{
    return MediaTrack{QString::fromLatin1(id), std::move(title), std::move(language)};
}

template <class T>
T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

Q_DECLARE_METATYPE(MediaTrack)

class tst_MpvVideoController final : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    MediaServer m_server;
    QString m_movieUrl;
    QString m_otherUrl;

    // Headless: no sound device, so audio goes nowhere (at the normal pace).
    MpvProfile profile() const
    {
        MpvProfile p = MpvProfile::iptv(m_dir.path());
        p.set("ao", "null");
        return p;
    }
    std::shared_ptr<MpvVideoController> open(const QString &url, std::optional<Duration> start = std::nullopt) const
    {
        return MpvVideoController::create(url, start, profile());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        const QString movie = TestMedia::movie(m_dir.path());
        QVERIFY2(!movie.isEmpty(), "ffmpeg could not make the test movie");
        const QByteArray body = TestMedia::read(movie);
        m_server.serve("/movie/kid/secret/7.mkv", body, "video/x-matroska");
        m_server.serve("/movie/kid/secret/8.mkv", body, "video/x-matroska");
        m_server.serve("/movie/kid/secret/text.mkv", "no video here", "text/plain");
        m_movieUrl = m_server.baseUrl().toString() + "/movie/kid/secret/7.mkv";
        m_otherUrl = m_server.baseUrl().toString() + "/movie/kid/secret/8.mkv";

        // The engine seeks inside the file (the index sits at its end): the fixture must answer ranges.
        QNetworkAccessManager network;
        QNetworkRequest request{QUrl(m_movieUrl)};
        request.setRawHeader("Range", "bytes=100-199");
        QNetworkReply *answer = network.get(request);
        QTRY_VERIFY(answer->isFinished());
        QCOMPARE(answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 206);
        QCOMPARE(answer->readAll(), body.mid(100, 100));
        delete answer;
    }

    // Labels, selection and the subtitle text, on the real engine's track list.
    void tracksArriveAfterTheOpenAndAreSelectable()
    {
        auto controller = open(m_movieUrl);
        Seen seen;
        seen.watch(*controller);
        QTRY_VERIFY_WITH_TIMEOUT(controller->getAudioTracks().size() == 2 && controller->value().isInitialized, 20000);

        QCOMPARE(controller->getAudioTracks(), (QMap<int, QString>{{0, "English"}, {1, "ara"}}));
        QCOMPARE(controller->getSpuTracks(), (QMap<int, QString>{{0, "Track 1"}}));
        // Their arrival was told: the first notification that finds the lists carries a new
        // tracks revision. (Whether the engine reports them before or after the open has
        // completed depends on how fast it runs; a listener hears of them either way.)
        const qsizetype told = seen.audioTracks.indexOf(2);
        QVERIFY(told >= 0);
        const int before = told > 0 ? seen.values.at(told - 1).tracksRevision : 0;
        QVERIFY2(seen.values.at(told).tracksRevision > before, qPrintable(QString::number(told)));

        QVERIFY(await(controller->setAudioTrack(1)));
        QCOMPARE(controller->engine()->propertyText("aid"), QByteArray("2"));
        QVERIFY(!await(controller->setAudioTrack(2)));
        QVERIFY(!await(controller->setAudioTrack(-1)));
        QCOMPARE(controller->engine()->propertyText("aid"), QByteArray("2"));

        QVERIFY(!await(controller->setSpuTrack(1)));
        QVERIFY(await(controller->setSpuTrack(0)));
        QCOMPARE(controller->engine()->propertyText("sid"), QByteArray("1"));
        // Shown by the application's view: the engine itself draws no subtitles.
        QTRY_COMPARE_WITH_TIMEOUT(controller->value().subtitleText, TestMedia::kSubtitleLine, 20000);
        QCOMPARE(controller->engine()->propertyText("sub-visibility"), QByteArray("no"));
        await(controller->dispose());
    }

    void startPosition_data()
    {
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<qint64>("lowestFirstMs");
        QTest::addColumn<qint64>("highestFirstMs");
        QTest::newRow("30 s") << qint64(30000) << qint64(29500) << qint64(40100);
        QTest::newRow("zero: no seek") << qint64(0) << qint64(0) << qint64(5000);
        QTest::newRow("below zero: no seek") << qint64(-5000) << qint64(0) << qint64(5000);
    }
    void startPosition()
    {
        QFETCH(qint64, startMs);
        QFETCH(qint64, lowestFirstMs);
        QFETCH(qint64, highestFirstMs);
        auto controller = open(m_movieUrl, Duration(startMs));
        Seen seen;
        seen.watch(*controller);
        QTRY_VERIFY_WITH_TIMEOUT(seen.firstPositionAboveZero().has_value(), 20000);
        const qint64 first = seen.firstPositionAboveZero()->count();
        QVERIFY2(first >= lowestFirstMs && first <= highestFirstMs, qPrintable(QString::number(first)));
        QTRY_VERIFY(controller->value().isInitialized && controller->value().isPlaying);
        QTRY_COMPARE(controller->value().duration.count() / 1000, qint64(40));
        await(controller->dispose());
    }

    // The application's own road, with the IPTV profile. (An address that never plays: the
    // system's sound output, which this profile uses, is not dependable on a headless host.)
    void networkOpensWithTheApplicationProfile()
    {
        std::shared_ptr<AppVideoController> controller =
            AppVideoController::network(m_server.baseUrl().toString() + "/movie/kid/secret/missing.mkv", 30s);
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().isInitialized, 20000);
        const auto *mpv = dynamic_cast<MpvVideoController *>(controller.get());
        QVERIFY(mpv);
        QCOMPARE(mpv->engine()->propertyText("cache-dir"), QFile::encodeName(MpvProfile::defaultCacheDir()));
        QVERIFY(QDir(MpvProfile::defaultCacheDir()).exists());
        QCOMPARE(mpv->engine()->propertyText("ytdl"), QByteArray("no"));
        await(controller->dispose());
    }

    void disposeRightAfterOpenCallsNoListener()
    {
        auto controller = open(m_movieUrl, 30s);
        Seen seen;
        seen.watch(*controller);
        const std::weak_ptr<MpvVideoController> watch = controller;
        const QPointer<MpvEngine> engine = controller->engine();
        auto disposing = controller->dispose();
        Q_UNUSED(disposing); // not awaited, as the screens do
        controller.reset();
        // Still alive: dispose() waits for the pending open.
        QVERIFY(!watch.expired());
        QTRY_VERIFY(watch.expired());
        QTRY_VERIFY(engine.isNull());
        QTest::qWait(500);
        QCOMPARE(seen.calls, 0);
    }

    // A listener removed during a notification is skipped (its owner may be gone); one added
    // during it waits for the next; the others are all called.
    void listenersChangedDuringANotification()
    {
        MpvVideoController controller(profile());
        QStringList calls;
        AppVideoController::ListenerId self = 0;
        AppVideoController::ListenerId victim = 0;
        self = controller.addListener([&] {
            calls << "self";
            controller.removeListener(self);
            controller.removeListener(victim);
            controller.addListener([&] { calls << "late"; });
        });
        controller.addListener([&] { calls << "after"; });
        victim = controller.addListener([&] { calls << "victim"; });

        controller.setVideoAspectRatio("4:3");
        QCOMPARE(calls, (QStringList{"self", "after"}));
        calls.clear();
        controller.setVideoAspectRatio("1:1");
        QCOMPARE(calls, (QStringList{"after", "late"}));
        QCOMPARE(controller.videoAspectRatio(), QString("1:1"));
    }

    void aspectRatio_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("21:9") << "21:9" << 21.0 / 9.0;
        QTest::newRow("16:9") << "16:9" << 16.0 / 9.0;
        QTest::newRow("decimals") << "2.5:1" << 2.5;
        QTest::newRow("second zero") << "16:0" << 1.5;
        QTest::newRow("no colon") << "abc" << 1.5;
        QTest::newRow("one number") << "16" << 1.5;
        QTest::newRow("not numbers") << "a:b" << 1.5;
        QTest::newRow("three parts") << "1:2:3" << 1.5;
        QTest::newRow("empty") << "" << 1.5;
        QTest::newRow("negative") << "-4:3" << 1.5;
    }
    void aspectRatio()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        MpvVideoController controller(profile());
        QCOMPARE(controller.videoAspectRatio(), QString("16:9"));
        controller.setVideoAspectRatio(text);
        QVERIFY(qAbs(controller.aspectRatio(1.5) - expected) < 1e-9);
    }

    void labels_data()
    {
        QTest::addColumn<QList<MediaTrack>>("tracks");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << QList<MediaTrack>{} << QStringList{};
        QTest::newRow("title, language, neither")
            << QList<MediaTrack>{track("1", u"English"_s, u"eng"_s), track("2", std::nullopt, u"ara"_s),
                                 track("3", std::nullopt, std::nullopt)}
            << QStringList{"English", "ara", "Track 3"};
        QTest::newRow("an empty title counts") << QList<MediaTrack>{track("1", QString(), u"eng"_s)} << QStringList{""};
    }
    void labels()
    {
        QFETCH(QList<MediaTrack>, tracks);
        QFETCH(QStringList, expected);
        const QMap<int, QString> labels = MpvVideoController::labels(tracks);
        QCOMPARE(labels.keys(), [&] {
            QList<int> keys;
            for (int i = 0; i < expected.size(); ++i) keys << i;
            return keys;
        }());
        QCOMPARE(labels.values(), expected);
    }

    // The value starts over, listeners hear it at once, and the new stream plays from its start.
    void setMediaFromNetworkStartsOver()
    {
        auto controller = open(m_movieUrl, 30s);
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().position > 29s && controller->value().isPlaying, 20000);
        Seen seen;
        seen.watch(*controller);
        auto switching = controller->setMediaFromNetwork(m_otherUrl);
        QCOMPARE(seen.calls, 1);
        const AppVideoValue reset = seen.values.first();
        QVERIFY(!reset.isInitialized && !reset.isPlaying && reset.isBuffering);
        QCOMPARE(reset.position, 0ms);
        QCOMPARE(reset.duration, 0ms);
        QVERIFY(QCoro::waitFor(switching));
        // The engine was already unpaused and says so only on a change: playing must still read true.
        QVERIFY(controller->value().isInitialized);
        QVERIFY(controller->value().isPlaying);
        // (A report of the old stream may still come in before the new one starts.)
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().position > 0ms && controller->value().position < 5s, 20000);
        QVERIFY(m_server.requestedPaths().contains("/movie/kid/secret/8.mkv"));
        await(controller->dispose());
        QVERIFY(!await(controller->setMediaFromNetwork(m_movieUrl)));
        QVERIFY(!await(controller->play()));
    }

    // Engine failures reach no one: the spinner stays, and dispose still works.
    void streamThatDoesNotOpenStaysBuffering_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("404") << "/movie/kid/secret/404.mkv";
        QTest::newRow("not media") << "/movie/kid/secret/text.mkv";
    }
    void streamThatDoesNotOpenStaysBuffering()
    {
        QFETCH(QString, path);
        auto controller = open(m_server.baseUrl().toString() + path);
        QTRY_VERIFY(controller->value().isInitialized);
        QTest::qWait(700);
        QVERIFY(controller->value().isBuffering);
        QCOMPARE(controller->value().duration, 0ms);
        QVERIFY(controller->getAudioTracks().isEmpty());
        QVERIFY(!await(controller->setAudioTrack(0)));
        await(controller->dispose());
        QVERIFY(controller->engine() == nullptr);
    }

    void iptvProfileIsHardened()
    {
        MpvEngine engine(MpvProfile::iptv(m_dir.path()));
        QVERIFY(engine.isValid());
        // Only options this libmpv does not know may be refused.
        for (const QByteArray &name : engine.refusedOptions()) QCOMPARE(name, QByteArray("subs-fallback"));
        QCOMPARE(engine.propertyText("ytdl"), QByteArray("no"));
        QCOMPARE(engine.propertyText("load-scripts"), QByteArray("no"));
        QCOMPARE(engine.propertyText("tls-verify"), QByteArray("yes"));
        QCOMPARE(engine.propertyText("cache-on-disk"), QByteArray("yes"));
        QCOMPARE(engine.propertyText("cache-dir"), QFile::encodeName(m_dir.path()));
        QCOMPARE(engine.propertyText("demuxer-max-bytes"), QByteArray("33554432"));
        // Cheap scaling in the software renderer too, not only in the OpenGL one.
        QCOMPARE(engine.propertyText("zimg-scaler"), QByteArray("bilinear"));
        QCOMPARE(engine.propertyText("zimg-dither"), QByteArray("no"));
        QCOMPARE(engine.propertyText("sws-scaler"), QByteArray("fast-bilinear"));
        // Sound through mpv's own outputs only, without the slow SDL detour, and still no sound at all
        // rather than no picture where none answers.
        QCOMPARE(engine.propertyText("ao"), QByteArray("pipewire,pulse,alsa,jack"));
        QCOMPARE(engine.propertyText("audio-fallback-to-null"), QByteArray("yes"));
        // (Read back without the list's brackets.)
        QCOMPARE(engine.propertyText("demuxer-lavf-o"),
                 QByteArray("seg_max_retry=5,strict=experimental,allowed_extensions=ALL,"
                            "protocol_whitelist=udp,rtp,tcp,tls,http,https,crypto"));

        MpvEngine trailer(MpvProfile::trailer(m_dir.path()));
        QCOMPARE(trailer.propertyText("ytdl"), QByteArray("yes"));
        QCOMPARE(trailer.propertyText("ytdl-format"), MpvProfile::kTrailerFormat);
    }

    // The youtube-dl hook hands an address that the engine cannot play itself to a subprocess:
    // never for IPTV streams (their address holds the password), only for trailers.
    void youtubeDlHookOnlyForTrailers_data()
    {
        QTest::addColumn<bool>("trailer");
        QTest::newRow("IPTV") << false;
        QTest::newRow("trailer") << true;
    }
    void youtubeDlHookOnlyForTrailers()
    {
        QFETCH(bool, trailer);
        const QString marker = m_dir.filePath(trailer ? "hook-trailer" : "hook-iptv");
        const QString fake = m_dir.filePath("fake-yt-dlp");
        QFile script(fake);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$@\" >> \"$ZELKA_HOOK_MARKER\"\nexit 1\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("ZELKA_HOOK_MARKER", QFile::encodeName(marker));

        MpvProfile p = trailer ? MpvProfile::trailer(m_dir.path()) : profile();
        p.set("ao", "null");
        p.set("script-opts", "ytdl_hook-ytdl_path=" + QFile::encodeName(fake));
        const QString page = m_server.baseUrl().toString() + "/movie/kid/secret/text.mkv";
        auto controller = MpvVideoController::create(page, std::nullopt, p);
        int ended = 0;
        connect(controller->engine(), &MpvEngine::fileEnded, this, [&ended] { ++ended; });
        QTRY_VERIFY_WITH_TIMEOUT(ended > 0, 20000);
        if (trailer) QVERIFY(TestMedia::read(marker).contains("/movie/kid/secret/text.mkv"));
        else QVERIFY(!QFile::exists(marker));
        await(controller->dispose());
    }

    // A server playlist naming a local file: the hardened engine does not read it, while it
    // plays the same segment over HTTP, and an engine with "file" allowed reads the local one.
    void serverPlaylistCannotOpenLocalFiles_data()
    {
        QTest::addColumn<bool>("allowFiles");
        QTest::addColumn<bool>("localSegment");
        QTest::addColumn<bool>("plays");
        QTest::newRow("hardened, local file") << false << true << false;
        QTest::newRow("hardened, over http") << false << false << true;
        QTest::newRow("file allowed, local file") << true << true << true;
    }
    void serverPlaylistCannotOpenLocalFiles()
    {
        QFETCH(bool, allowFiles);
        QFETCH(bool, localSegment);
        QFETCH(bool, plays);
        static const QString segment = TestMedia::segment(m_dir.path());
        QVERIFY(!segment.isEmpty());
        m_server.serve("/hls/segment.ts", TestMedia::read(segment), "video/mp2t");
        const QByteArray segmentUrl = localSegment ? QUrl::fromLocalFile(segment).toEncoded()
                                                   : m_server.baseUrl().toEncoded() + "/hls/segment.ts";
        const QByteArray playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:4\n#EXT-X-MEDIA-SEQUENCE:0\n"
                                    "#EXTINF:4.0,\n"
            + segmentUrl + "\n#EXT-X-ENDLIST\n";
        static int row = 0;
        const QString path = QStringLiteral("/live/kid/secret/%1.m3u8").arg(++row);
        m_server.serve(path, playlist, "application/vnd.apple.mpegurl");

        MpvProfile p = profile();
        if (allowFiles)
            p.set("demuxer-lavf-o", "allowed_extensions=ALL,protocol_whitelist=[tcp,http,https,file,crypto,data]");
        auto controller = MpvVideoController::create(m_server.baseUrl().toString() + path, std::nullopt, p);
        Seen seen;
        seen.watch(*controller);
        int ended = 0;
        connect(controller->engine(), &MpvEngine::fileEnded, this, [&ended] { ++ended; });
        if (plays) {
            QTRY_VERIFY_WITH_TIMEOUT(seen.firstPositionAboveZero().has_value(), 20000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(ended > 0, 20000);
            QTest::qWait(300);
            QVERIFY(!seen.firstPositionAboveZero().has_value());
        }
        await(controller->dispose());
    }

    // Last: pinning the library lasts for the rest of the process. Once a player has let its engine
    // go, the next one is started ahead on a worker; a controller takes it only for the same
    // profile (an engine of another profile could, for one, run the youtube-dl hook on an IPTV
    // address), and plays with it as with one made on the spot.
    void engineMadeAheadServesOnlyItsOwnProfile()
    {
        MpvLibrary::pin();
        await(open(m_movieUrl)->dispose());
        QTRY_VERIFY_WITH_TIMEOUT(MpvVideoController::spareEngineReady(), 20000);

        QTemporaryDir otherCache;
        MpvProfile other = profile();
        other.set("cache-dir", QFile::encodeName(otherCache.path()));
        auto elsewhere = MpvVideoController::create(m_movieUrl, std::nullopt, other);
        QCOMPARE(elsewhere->engine()->propertyText("cache-dir"), QFile::encodeName(otherCache.path()));
        QVERIFY(!MpvVideoController::spareEngineReady());
        await(elsewhere->dispose());
        QTRY_VERIFY_WITH_TIMEOUT(MpvVideoController::spareEngineReady(), 20000);

        auto controller = MpvVideoController::create(m_movieUrl, std::nullopt, other);
        QVERIFY(!MpvVideoController::spareEngineReady());
        QVERIFY(controller->engine()->isValid());
        QCOMPARE(controller->engine()->propertyText("cache-dir"), QFile::encodeName(otherCache.path()));
        QCOMPARE(controller->engine()->propertyText("ytdl"), QByteArray("no"));
        Seen seen;
        seen.watch(*controller);
        QTRY_VERIFY_WITH_TIMEOUT(seen.firstPositionAboveZero().has_value(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(controller->getAudioTracks().size(), 2, 20000);
        await(controller->dispose());
        QVERIFY(controller->engine() == nullptr);
    }
};

QTEST_GUILESS_MAIN(tst_MpvVideoController)
#include "tst_MpvVideoController.moc"
