/*
 * Tests the shared image loader against local scripted HTTP servers: each test builds a server,
 * asks the singleton for a URL and checks the returned pixmap, the server's request log, the
 * memory cache and the on-disk cache file. Loads are coroutine tasks. loadNow blocks on one task
 * with QCoro::waitFor. The concurrency tests start several tasks without awaiting them and poll a
 * counter with QTRY until every task has resumed. cleanupTestCase deletes the disk cache folder
 * once all tests have run.
 */
#include "presentation/widgets/NetworkImageLoader.h"
#include "support/PeakMemory.h"
#include "support/ScriptServer.h"
#include "support/StreamServer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTest>

#include <qcoro/qcorotask.h>

namespace {
// Returns the encoded bytes of a size-by-size image filled with color, striped with varying hues
// on every third column, in the named format.
QByteArray pictureBytes(QSize size, QColor color, const char *format)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    // Some detail, so a JPEG has entropy-coded data to cut into.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); x += 3)
            image.setPixelColor(x, y, QColor::fromHsv((x * 7 + y * 13) % 360, 200, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A plain one-colour PNG, for tests that check only the decoded size and colour.
QByteArray pngBytes(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Labels every body as image/png whatever it holds, so error statuses and garbage are served under
// an image type; delayMs is handed on to the server's reply unchanged.
ScriptReply pngReply(const QByteArray &bytes, int status = 200, int delayMs = 0)
{
    ScriptReply reply;
    reply.status = status;
    reply.body = bytes;
    reply.contentType = "image/png";
    reply.delayMs = delayMs;
    return reply;
}

// Runs one load to completion with no requester object, spinning a nested wait until the task
// finishes.
QPixmap loadNow(const QUrl &url)
{
    return QCoro::waitFor(NetworkImageLoader::instance().load(url, nullptr));
}
} // namespace

class tst_NetworkImageLoader final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Switches QStandardPaths to its test-mode locations before any test takes a path.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Both caches must be emptied: a picture left in either would let a load finish without
        // reaching the server and break the request counts every test checks.
        QDir(NetworkImageLoader::diskCacheFolder()).removeRecursively();
        NetworkImageLoader::instance().clearMemoryCache();
    }
    void cleanupTestCase() { QDir(NetworkImageLoader::diskCacheFolder()).removeRecursively(); }

    void oneDownloadThenMemoryThenDisk()
    {
        ScriptServer server;
        // The 300 ms delay keeps the first download open while the second load asks, so the two
        // requests overlap.
        server.script("GET", QStringLiteral("/avatar.png"), pngReply(pngBytes({40, 30}, Qt::red), 200, 300));
        const QUrl url(server.baseUrl().toString() + QStringLiteral("/avatar.png"));
        NetworkImageLoader &loader = NetworkImageLoader::instance();
        QVERIFY(loader.cached(url).isNull());

        // Two views ask at once: one download serves both.
        QPixmap first, second;
        int done = 0;
        // QCoro tasks start eagerly, so each call below runs synchronously up to its co_await and
        // registers with the loader before returning.
        auto one = [&](QPixmap &into) -> QCoro::Task<> {
            into = co_await loader.load(url, nullptr);
            ++done;
        };
        one(first);
        one(second);
        // Checked right after both calls, while the delayed reply is still pending: two requesters
        // share one download.
        QCOMPARE(loader.downloadsInFlight(), 1);
        QTRY_COMPARE(done, 2);
        QCOMPARE(server.requestsTo(QStringLiteral("/avatar.png")).size(), 1);
        QCOMPARE(first.size(), QSize(40, 30));
        QCOMPARE(second.size(), QSize(40, 30));
        QCOMPARE(first.toImage().pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(loader.downloadsInFlight(), 0);

        // From memory now, without waiting.
        QCOMPARE(loader.cached(url).size(), QSize(40, 30));
        // A network load also writes the file to disk, so the disk step below has something to
        // read.
        QVERIFY(QFile::exists(NetworkImageLoader::diskCachePath(url)));
        QVERIFY(NetworkImageLoader::diskCachePath(url).startsWith(NetworkImageLoader::diskCacheFolder() + u'/'));

        // With memory cleared the disk copy answers; the server is not asked again.
        loader.clearMemoryCache();
        QVERIFY(loader.cached(url).isNull());
        // The request count stays at 1 here, which shows the picture came from the disk copy.
        const QPixmap again = loadNow(url);
        QCOMPARE(again.size(), QSize(40, 30));
        QCOMPARE(server.requestsTo(QStringLiteral("/avatar.png")).size(), 1);
        QVERIFY(!loader.cached(url).isNull());
    }

    // A file whose start looks like a PNG but cannot decode is planted at the cache path; the
    // loader must fall back to the network and replace it with a decodable file.
    void damagedDiskCopyIsFetchedAgain()
    {
        ScriptServer server;
        server.script("GET", QStringLiteral("/p.png"), pngReply(pngBytes({8, 8}, Qt::blue)));
        const QUrl url(server.baseUrl().toString() + QStringLiteral("/p.png"));
        // init removed the folder, so it has to be created before the damaged file can be written.
        QDir().mkpath(NetworkImageLoader::diskCacheFolder());
        QFile damaged(NetworkImageLoader::diskCachePath(url));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("\x89PNG broken");
        damaged.close();

        const QPixmap pixmap = loadNow(url);
        QCOMPARE(pixmap.size(), QSize(8, 8));
        QCOMPARE(server.requestsTo(QStringLiteral("/p.png")).size(), 1);
        QFile stored(NetworkImageLoader::diskCachePath(url));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QVERIFY(!QImage::fromData(stored.readAll()).isNull());
    }

    // Rows cover error statuses, bodies that are not whole pictures, and addresses that must not
    // reach the HTTP server at all.
    void noPicture_data()
    {
        QTest::addColumn<QString>("address"); // "{base}" stands for the server's address
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reachesServer");
        const QByteArray png = pngBytes({8, 8}, Qt::green);
        QTest::newRow("404, even with a picture as its body") << "{base}/x.png" << 404 << png << true;
        QTest::newRow("500") << "{base}/x.png" << 500 << png << true;
        QTest::newRow("garbage bytes") << "{base}/x.png" << 200 << QByteArray("<html>not a picture</html>") << true;
        QTest::newRow("empty body") << "{base}/x.png" << 200 << QByteArray() << true;
        QTest::newRow("cut-off picture") << "{base}/x.png" << 200 << png.left(png.size() / 2) << true;
        // This points at a real local file, so a null result shows file URLs are not read even
        // when the file exists.
        QTest::newRow("file address") << "file:///etc/hostname" << 200 << png << false;
        QTest::newRow("ftp address") << "ftp://127.0.0.1/x.png" << 200 << png << false;
        QTest::newRow("no scheme") << "x.png" << 200 << png << false;
        QTest::newRow("empty") << "" << 200 << png << false;
    }
    void noPicture()
    {
        QFETCH(QString, address);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, reachesServer);
        ScriptServer server;
        server.script("GET", QStringLiteral("/x.png"), pngReply(body, status));
        // replace edits address in place; rows without "{base}" keep their literal text, empty
        // included.
        const QUrl url(address.replace(QStringLiteral("{base}"), server.baseUrl().toString()));

        QVERIFY(loadNow(url).isNull());
        QVERIFY(NetworkImageLoader::instance().cached(url).isNull());
        QCOMPARE(server.requestsTo(QStringLiteral("/x.png")).isEmpty(), !reachesServer);
        // Nothing is kept, so a later load asks again.
        QVERIFY(!QFile::exists(NetworkImageLoader::diskCachePath(url)));
        // Failures are not remembered: a second load of a server-reachable address is sent again,
        // bringing the count to 2.
        if (reachesServer) {
            QVERIFY(loadNow(url).isNull());
            QCOMPARE(server.requestsTo(QStringLiteral("/x.png")).size(), 2);
        }
    }

    // Pictures of a closed screen are not loaded on: a download whose requesters are all gone
    // is dropped, one still wanted by another view goes on.
    void loadsNobodyWantsAreCancelled()
    {
        ScriptServer server;
        ScriptReply drip = pngReply(pngBytes({8, 8}, Qt::green));
        // Unscripted paths, i.e. every poster, get this slowly dripped default reply.
        drip.dripIntervalMs = 100; // seconds for the whole picture
        server.setDefaultReply(drip);
        // kept.png is delayed 1.5 s so it is still in flight when the screen closes.
        server.script("GET", QStringLiteral("/kept.png"), pngReply(pngBytes({8, 8}, Qt::red), 200, 1500));
        NetworkImageLoader &loader = NetworkImageLoader::instance();

        auto screen = std::make_unique<QObject>();
        auto other = std::make_unique<QObject>();
        int done = 0;
        QPixmap kept;
        auto one = [&](QUrl url, QObject *requester, QPixmap *into) -> QCoro::Task<> {
            const QPixmap pixmap = co_await loader.load(url, requester);
            if (into) *into = pixmap;
            ++done;
        };
        const QString base = server.baseUrl().toString();
        for (int i = 0; i < 10; ++i)
            one(QUrl(base + QStringLiteral("/poster%1.png").arg(i)), screen.get(), nullptr);
        one(QUrl(base + QStringLiteral("/kept.png")), screen.get(), nullptr);
        one(QUrl(base + QStringLiteral("/kept.png")), other.get(), &kept);
        // 11 = ten posters plus one kept.png download shared by both requesters.
        QCOMPARE(loader.downloadsInFlight(), 11);

        // Destroying screen leaves the posters with no requester, while kept.png still has other.
        screen.reset();
        // All twelve tasks must resume, the dropped ones included, or this times out after 10 s.
        QTRY_COMPARE_WITH_TIMEOUT(done, 12, 10000);
        QCOMPARE(loader.downloadsInFlight(), 0);
        QCOMPARE(kept.size(), QSize(8, 8));
        // Six turns at most, so most of the dropped posters were never asked for.
        QVERIFY(server.requests().size() <= 7);
        for (int i = 0; i < 10; ++i)
            QVERIFY(!QFile::exists(NetworkImageLoader::diskCachePath(QUrl(base + QStringLiteral("/poster%1.png").arg(i)))));
    }

    // A picture is shown and kept on disk only when its file is whole.
    void wholePicturesOnly_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("shown");
        const QByteArray jpeg = pictureBytes({120, 90}, Qt::yellow, "JPG");
        const QByteArray png = pictureBytes({120, 90}, Qt::yellow, "PNG");
        QTest::newRow("whole JPEG") << jpeg << true;
        // Three fifths of the file: the entropy-coded data stops partway.
        QTest::newRow("JPEG cut short") << jpeg.left(jpeg.size() * 3 / 5) << false;
        // Drops only the two-byte JPEG end-of-image marker, so every pixel may already be present.
        QTest::newRow("JPEG without its last two bytes") << jpeg.chopped(2) << false;
        QTest::newRow("whole PNG") << png << true;
        // The PNG IEND chunk is 12 bytes (length, type, CRC), so only the closing chunk is
        // missing.
        QTest::newRow("PNG without its end") << png.chopped(12) << false;
    }
    void wholePicturesOnly()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, shown);
        ScriptServer server;
        ScriptReply reply = pngReply(body);
        // Every row, PNG ones included, is labelled image/jpeg, yet the whole PNG row still
        // expects a shown picture.
        reply.contentType = "image/jpeg";
        server.script("GET", QStringLiteral("/p"), reply);
        const QUrl url(server.baseUrl().toString() + QStringLiteral("/p"));

        const QPixmap pixmap = loadNow(url);

        QCOMPARE(!pixmap.isNull(), shown);
        if (shown) QCOMPARE(pixmap.size(), QSize(120, 90));
        // The disk copy exists exactly when the picture was shown.
        QCOMPARE(QFile::exists(NetworkImageLoader::diskCachePath(url)), shown);
    }

    // Ten 200 MB "posters" at once: each is refused as it passes the picture cap, and only the
    // six in flight hold a body, so the loads together stay within a few caps.
    void oversizedPicturesAreRefusedEarly()
    {
        StreamReply huge;
        // 200,000,000 bytes per reply, sent chunked so no Content-Length announces the size in
        // advance.
        huge.size = qint64(200) * 1000 * 1000;
        huge.chunked = true;
        huge.contentType = "image/jpeg";
        StreamServer server(huge);
        NetworkImageLoader &loader = NetworkImageLoader::instance();
        int done = 0;
        int shown = 0;
        auto one = [&](QUrl url) -> QCoro::Task<> {
            const QPixmap pixmap = co_await loader.load(url, nullptr);
            if (!pixmap.isNull()) ++shown;
            ++done;
        };
        // Measures the extra memory in use while the ten loads run.
        const qint64 peak = peakExtraBytes([&] {
            for (int i = 0; i < 10; ++i)
                one(QUrl(server.baseUrl().toString() + QStringLiteral("/poster%1.jpg").arg(i)));
            QTRY_COMPARE_WITH_TIMEOUT(done, 10, 60000);
        });
        qInfo("ten 200 MB pictures: peak extra memory %.1f MB, %lld bytes sent", double(peak) / 1e6, server.bytesSent());
        QCOMPARE(shown, 0);
        QVERIFY2(peak < 8 * NetworkImageLoader::kMaxPictureBytes, qPrintable(QString::number(peak >> 20)));
        // Refused pictures leave nothing in the disk cache.
        QVERIFY(QDir(NetworkImageLoader::diskCacheFolder()).isEmpty());
    }

    void refusedConnectionGivesNoPicture()
    {
        quint16 port = 0;
        {
            // The port of a server that is destroyed at the end of this scope.
            ScriptServer gone;
            port = gone.port();
        }
        QVERIFY(loadNow(QUrl(QStringLiteral("http://127.0.0.1:%1/x.png").arg(port))).isNull());
    }
};

QTEST_MAIN(tst_NetworkImageLoader)
#include "tst_NetworkImageLoader.moc"
