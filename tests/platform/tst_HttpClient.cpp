/*
 * Exercises HttpClient::send against local servers. ScriptServer answers each method and path with
 * scripted statuses, headers, delays, drips or chunking and records every request; StreamServer
 * generates large or slowly dripping bodies. Tests change the client's process-wide limits (base
 * timeouts, body cap), and cleanup restores the defaults after each test function, so no limit
 * leaks into the next. fetch blocks on one request; tests that need several requests in flight
 * start coroutine tasks and wait with QTRY. Memory tests tune glibc's malloc thresholds and
 * measure peak extra bytes or page faults, and compressed bodies are built with zlib.
 */
#include "platform/core/HttpClient.h"
#include "support/PeakMemory.h"
#include "support/ScriptServer.h"
#include "support/StreamServer.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <qcoro/qcorotask.h>
#include <string>
#include <sys/resource.h>
#include <vector>
#include <zlib.h>

using namespace std::chrono_literals;

using QueryItems = QList<QPair<QString, QString>>;

namespace {

// Counts minor page faults for the whole process (RUSAGE_SELF) or for the calling thread
// (RUSAGE_THREAD); a failed getrusage leaves the zeroed struct, so it reads 0.
long minorFaults(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_minflt;
}

HttpResponse fetch(HttpRequest request)
{
    // waitFor runs an event loop until the send completes, so the test blocks while Qt's network
    // work still proceeds.
    return QCoro::waitFor(HttpClient::send(std::move(request)));
}

HttpRequest get(const QUrl &url)
{
    HttpRequest r;
    r.url = url;
    return r;
}

QUrl at(const ScriptServer &server, const QString &path)
{
    QUrl url = server.baseUrl();
    url.setPath(path);
    return url;
}

// A port nothing listens on: a server's own port, just released.
quint16 closedPort()
{
    // The port comes from a server that is then stopped, so a connection to it is refused.
    ScriptServer probe;
    const quint16 port = probe.port();
    probe.stop();
    return port;
}

// `size` bytes of `text` repeated, compressed in the given zlib form: 31 gzip, 15 zlib-wrapped
// deflate, -15 bare deflate. Made a piece at a time, so a gigabyte of zeros costs only its
// compressed size.
QByteArray compressed(qint64 size, int windowBits, const QByteArray &text = QByteArray(1, '\0'))
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    QByteArray piece;
    // piece holds whole repeats of text and is at least 1 MiB long; with the default text of one
    // zero byte it is 1 MiB of zeros.
    while (piece.size() < 1024 * 1024)
        piece += text;
    QByteArray out;
    std::vector<char> buffer(1024 * 1024);
    // Drains deflate into the buffer and keeps looping while a call fills the whole buffer, since
    // a full buffer can mean more output is waiting; after Z_FINISH it stops at Z_STREAM_END.
    const auto pump = [&](int flush) {
        int status = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer.data());
            z.avail_out = uInt(buffer.size());
            status = deflate(&z, flush);
            out.append(buffer.data(), qsizetype(buffer.size() - z.avail_out));
        } while (z.avail_out == 0 && status != Z_STREAM_END);
    };
    // Feeds piece again and again, taking only the first n bytes on the last feed, so the input is
    // exactly size bytes. Because piece is a whole number of repeats, the repetition runs on
    // unbroken across feeds, matching the expected bodies the tests build by repeating text and
    // cutting it to size.
    for (qint64 left = size; left > 0;) {
        const qint64 n = std::min<qint64>(left, piece.size());
        z.next_in = reinterpret_cast<Bytef *>(piece.data());
        z.avail_in = uInt(n);
        left -= n;
        pump(Z_NO_FLUSH);
    }
    pump(Z_FINISH);
    deflateEnd(&z);
    return out;
}

// A reply in the given content coding, of a type the test server does not compress again itself.
ScriptReply encodedReply(const QByteArray &body, const QByteArray &coding, int status = 200)
{
    // The octet-stream type keeps the server from compressing the body again, the header names the
    // coding, and the status passes through unchanged.
    ScriptReply reply = ScriptReply::text(body, status);
    reply.contentType = "application/octet-stream";
    reply.headers = {{"Content-Encoding", coding}};
    return reply;
}

} // namespace

class tst_HttpClient final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void queryOnTheWire_data();
    void queryOnTheWire();
    void headersMethodAndBodySent();
    void statusRepliesCarryTheirBodies_data();
    void statusRepliesCarryTheirBodies();
    void redirectIsFollowed();
    void redirectsKeptToTheOrigin();
    void connectionRefusedFailsQuickly();
    void receiveTimeout();
    void receiveTimeoutOverride();
    void bodyCap_data();
    void bodyCap();
    void largeBodyHeldOnce_data();
    void largeBodyHeldOnce();
    void largeBodyCrossesInReusedMemory_data();
    void largeBodyCrossesInReusedMemory();
    void requestsBeyondTheHostsConnectionsKeepTheirConnectLimit();
    void slowSteadyBodyArrivesWhole_data();
    void slowSteadyBodyArrivesWhole();
    void picturesNeverHoldUpApiCalls();
    void drippingServerFailsWithinItsBound_data();
    void drippingServerFailsWithinItsBound();
    void compressedRepliesInflate_data();
    void compressedRepliesInflate();
    void compressedRepliesThatFailNameTheirCoding_data();
    void compressedRepliesThatFailNameTheirCoding();
    void inflatingBombFailsAtItsCap();
    void bodyPartsGrowToTheWholeBody_data();
    void bodyPartsGrowToTheWholeBody();
    void errorTextsCarryNoCredentials_data();
    void errorTextsCarryNoCredentials();
    void jsonContentType_data();
    void jsonContentType();
    void serverRepeatsLastReplyAndServesConcurrently();
};

void tst_HttpClient::cleanup()
{
    // Undoes setBaseTimeouts and setMaxBodyBytes after each test function and each data row.
    HttpClient::restoreDefaults();
}

void tst_HttpClient::queryOnTheWire_data()
{
    using Items = QueryItems;
    QTest::addColumn<Items>("items");
    QTest::addColumn<QByteArray>("expected");

    // Every character that would change how a query is read is percent-encoded, including + (which
    // a form decoder reads as a space) and % itself.
    QTest::newRow("password with delimiters")
        << Items{{"password", "p+ss&w=rd#1 %"}} << QByteArray("password=p%2Bss%26w%3Drd%231%20%25");
    // Items go out in the order given, never sorted.
    QTest::newRow("order kept, extra item last")
        << Items{{"password", "pw"}, {"username", "kid"}, {"action", "get_live_streams"}, {"category_id", "7"}}
        << QByteArray("password=pw&username=kid&action=get_live_streams&category_id=7");
    QTest::newRow("order not sorted") << Items{{"username", "b"}, {"password", "a"}}
                                      << QByteArray("username=b&password=a");
    // Letters, digits and -._~ pass through unencoded.
    QTest::newRow("unreserved left alone") << Items{{"v", "Az-09._~"}} << QByteArray("v=Az-09._~");
    QTest::newRow("slash and question mark") << Items{{"v", "a/b?c"}} << QByteArray("v=a%2Fb%3Fc");
    // Non-ASCII text is encoded as UTF-8, and then each byte is percent-encoded.
    QTest::newRow("arabic as utf-8") << Items{{"v", QString::fromUtf8("مرحبا")}}
                                     << QByteArray("v=%D9%85%D8%B1%D8%AD%D8%A8%D8%A7");
    QTest::newRow("empty value") << Items{{"password", ""}, {"username", "u"}} << QByteArray("password=&username=u");
}

void tst_HttpClient::queryOnTheWire()
{
    QFETCH(QueryItems, items);
    QFETCH(QByteArray, expected);
    ScriptServer server;
    server.script("GET", "/player_api.php", ScriptReply::json("[]"));

    const HttpResponse response = fetch(get(HttpClient::withQuery(at(server, "/player_api.php"), items)));

    QCOMPARE(response.status, 200);
    const auto seen = server.requestsTo("/player_api.php");
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().query, expected);
}

void tst_HttpClient::headersMethodAndBodySent()
{
    ScriptServer server;
    server.script("POST", "/api/devices/pair", ScriptReply::json(R"({"id":1})", 201));

    HttpRequest request;
    request.method = "POST";
    request.url = at(server, "/api/devices/pair");
    request.headers = {{"Accept", "application/json"},
                       {"Accept-Language", "ar"},
                       {"Authorization", "Bearer tok"},
                       {"Content-Type", "application/json"}};
    request.body = R"({"pairing_code":"123456"})";
    const HttpResponse response = fetch(request);

    QVERIFY2(response.ok(), qPrintable(response.error));
    QVERIFY(response.isSuccess());
    QCOMPARE(response.status, 201);
    QCOMPARE(response.body, QByteArray(R"({"id":1})"));
    QVERIFY(response.hasJsonContentType());

    const auto seen = server.requests();
    QCOMPARE(seen.size(), 1);
    const RecordedRequest &r = seen.first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, QString("/api/devices/pair"));
    // Header lookup on the recorded request ignores case, as the lower-case "accept" shows.
    QCOMPARE(r.header("accept"), QByteArray("application/json"));
    QCOMPARE(r.header("Accept-Language"), QByteArray("ar"));
    QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(r.body, request.body);
    QVERIFY(!r.hasHeader("REMOTE_ADDR"));
}

// Any status, from 204 to 503, is a completed exchange: ok() holds and the body is kept. Only
// isSuccess follows the 2xx range, and errorText reads "HTTP status N" from 300 up.
void tst_HttpClient::statusRepliesCarryTheirBodies_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    const QByteArray refusal = R"({"message":"Invalid pairing code"})";
    QTest::newRow("400") << QByteArray("POST") << 400 << refusal;
    QTest::newRow("401") << QByteArray("GET") << 401 << refusal;
    QTest::newRow("403") << QByteArray("POST") << 403 << refusal;
    QTest::newRow("404") << QByteArray("GET") << 404 << QByteArray("<html>not here</html>");
    QTest::newRow("409") << QByteArray("POST") << 409 << refusal;
    QTest::newRow("422") << QByteArray("POST") << 422 << refusal;
    QTest::newRow("429") << QByteArray("GET") << 429 << refusal;
    QTest::newRow("500") << QByteArray("GET") << 500 << QByteArray("boom");
    QTest::newRow("503") << QByteArray("POST") << 503 << QByteArray("down");
    QTest::newRow("204 without body") << QByteArray("GET") << 204 << QByteArray();
}

void tst_HttpClient::statusRepliesCarryTheirBodies()
{
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    ScriptServer server;
    server.script(method, "/api/x", ScriptReply::json(body, status));

    HttpRequest request = get(at(server, "/api/x"));
    request.method = method;
    // POST rows send a small JSON body with its content type, as real calls do.
    if (method == "POST") {
        request.headers = {{"Content-Type", "application/json"}};
        request.body = "{}";
    }
    const HttpResponse response = fetch(request);

    QVERIFY2(response.ok(), qPrintable(response.error));
    QCOMPARE(response.status, status);
    QCOMPARE(response.body, body);
    QCOMPARE(response.isSuccess(), status >= 200 && status <= 299);
    if (status >= 300) QCOMPARE(response.errorText(), QStringLiteral("HTTP status %1").arg(status));
}

void tst_HttpClient::redirectIsFollowed()
{
    ScriptServer server;
    ScriptReply moved;
    moved.status = 302;
    // The Location holds the full address of /new on the same server.
    moved.headers = {{"Location", at(server, "/new").toEncoded()}};
    server.script("GET", "/old", moved);
    server.script("GET", "/new", ScriptReply::json(R"({"here":true})"));

    const HttpResponse response = fetch(get(at(server, "/old")));

    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, QByteArray(R"({"here":true})"));
    // The redirect target was requested exactly once.
    QCOMPARE(server.requestsTo("/new").size(), 1);
}

void tst_HttpClient::redirectsKeptToTheOrigin()
{
    ScriptServer server;
    ScriptServer other;
    ScriptReply within;
    within.status = 302;
    within.headers = {{"Location", at(server, "/new").toEncoded()}};
    server.script("GET", "/old", within);
    server.script("GET", "/new", ScriptReply::json("[]"));
    ScriptReply away;
    away.status = 302;
    away.headers = {{"Location", at(other, "/new").toEncoded()}};
    server.script("GET", "/away", away);
    other.script("GET", "/new", ScriptReply::json("[]"));

    HttpRequest request = get(at(server, "/old"));
    // An origin includes the port. /old points back to this server and is followed; /away points
    // to the other server on another port and must not be followed, so that server sees no request
    // at all.
    request.sameOriginRedirectsOnly = true;
    QCOMPARE(fetch(request).status, 200);
    request.url = at(server, "/away");
    QVERIFY(!fetch(request).isSuccess());
    QVERIFY(other.requests().isEmpty());
}

void tst_HttpClient::connectionRefusedFailsQuickly()
{
    QUrl url(QStringLiteral("http://127.0.0.1/api/devices/me"));
    url.setPort(closedPort());
    QElapsedTimer clock;
    clock.start();

    const HttpResponse response = fetch(get(url));

    // A refused connection returns within 3 s, so it does not wait out a timeout.
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY(!response.ok());
    QCOMPARE(response.status, 0);
    QVERIFY(response.body.isEmpty());
    // The error is Qt's network error name followed by the host alone, with no path or query.
    QCOMPARE(response.error, QStringLiteral("ConnectionRefusedError (127.0.0.1)"));
    QCOMPARE(response.errorText(), response.error);
}

void tst_HttpClient::receiveTimeout()
{
    // The first duration is the connect limit and the second the receive limit, as the error texts
    // in the tests below show.
    HttpClient::setBaseTimeouts(300ms, 300ms);
    ScriptServer server;
    ScriptReply slow = ScriptReply::json("[]");
    // Far beyond the timeout, so that the timeout and not the reply ends the request even on a
    // loaded machine (the server lets go of it when it stops).
    slow.delayMs = 30000;
    server.script("GET", "/slow", slow);
    QElapsedTimer clock;
    clock.start();

    const HttpResponse response = fetch(get(at(server, "/slow")));

    // Ending under 15 s, against a 30 s delay, shows the 300 ms limit ended the call, with room
    // left for a slow machine.
    QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!response.ok());
    QCOMPARE(response.status, 0);
    QCOMPARE(response.error, QStringLiteral("receive timeout after 300 ms (127.0.0.1)"));
}

void tst_HttpClient::receiveTimeoutOverride()
{
    HttpClient::setBaseTimeouts(300ms, 300ms);
    ScriptServer server;
    ScriptReply slow = ScriptReply::json("[1,2]");
    slow.delayMs = 700;
    server.script("GET", "/all", slow);

    HttpRequest request = get(at(server, "/all"));
    // The request's own 3 s limit outlasts the 700 ms delay; the next call falls back to the 300
    // ms base limit and fails.
    request.receiveTimeout = 3000ms;
    const HttpResponse response = fetch(request);

    QVERIFY2(response.ok(), qPrintable(response.error));
    QCOMPARE(response.body, QByteArray("[1,2]"));
    // The override is for that request only.
    QVERIFY(!fetch(get(at(server, "/all"))).ok());
}

void tst_HttpClient::bodyCap_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("perRequest");

    // The cap includes its own value: exactly 4096 bytes pass and 4097 are refused. Chunked bodies
    // announce no length, so their cap is checked as the bytes arrive.
    QTest::newRow("at the cap") << 4096 << false << true << false;
    QTest::newRow("over, announced length") << 4097 << false << false << false;
    QTest::newRow("at the cap, chunked") << 4096 << true << true << false;
    QTest::newRow("far over, chunked") << 200000 << true << false << false;
    QTest::newRow("request's own cap, over") << 4097 << false << false << true;
    QTest::newRow("request's own cap, chunked over") << 200000 << true << false << true;
    QTest::newRow("request's own cap, at it") << 4096 << true << true << true;
}

void tst_HttpClient::bodyCap()
{
    QFETCH(int, size);
    QFETCH(bool, chunked);
    QFETCH(bool, accepted);
    QFETCH(bool, perRequest);
    // In the perRequest rows, the global cap stays at its default and only the request carries
    // 4096; the error text is the same either way.
    if (!perRequest) HttpClient::setMaxBodyBytes(4096);
    ScriptServer server;
    ScriptReply big = ScriptReply::text(QByteArray(size, 'x'));
    // Of a type the test server does not compress, so the announced length is the body's own.
    big.contentType = "application/octet-stream";
    big.chunked = chunked;
    server.script("GET", "/big", big);

    HttpRequest request = get(at(server, "/big"));
    if (perRequest) request.maxBodyBytes = 4096;
    const HttpResponse response = fetch(request);

    QCOMPARE(response.ok(), accepted);
    if (accepted) {
        QCOMPARE(response.body.size(), size);
    } else {
        // A refused body leaves no part behind: status 0 and an empty body.
        QCOMPARE(response.status, 0);
        QVERIFY(response.body.isEmpty());
        QCOMPARE(response.error, QStringLiteral("reply body over 4096 bytes refused (127.0.0.1)"));
    }
}

void tst_HttpClient::largeBodyHeldOnce_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<bool>("accepted");

    constexpr qint64 mb = 1024 * 1024;
    // 48 MiB chunked runs past the 32 MiB cap and must be refused once about the cap is held; 24
    // MiB is accepted, whether chunked or announced.
    QTest::newRow("chunked, over the cap") << 48 * mb << true << false;
    QTest::newRow("chunked, under the cap") << 24 * mb << true << true;
    QTest::newRow("announced, under the cap") << 24 * mb << false << true;
}

// A large body is read in small pieces into one body: while it arrives the process holds it
// about once, not once in Qt's buffers, once in copied chunks and again in a regrown body.
void tst_HttpClient::largeBodyHeldOnce()
{
    QFETCH(qint64, size);
    QFETCH(bool, chunked);
    QFETCH(bool, accepted);
    constexpr qint64 cap = 32 * 1024 * 1024;
    HttpClient::setMaxBodyBytes(cap);
    // Large blocks mapped on their own, as they are at the allocator's start: the earlier tests
    // have raised glibc's moving threshold, under which a grown block is copied in the heap
    // instead of remapped, and freed ones kept.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    StreamReply generated;
    generated.size = size;
    generated.chunked = chunked;
    StreamServer server(generated);

    HttpResponse response;
    // Measures the peak extra memory only while the lambda runs.
    const qint64 peak = peakExtraBytes([&] { response = fetch(get(server.baseUrl())); });

    qInfo("peak extra memory %.1f MB for a %.1f MB body", double(peak) / 1e6, double(size) / 1e6);
    QCOMPARE(response.ok(), accepted);
    // At most the whole body, or the cap for a refused one, may be held, plus a quarter: 30 MiB
    // for a 24 MiB body and 40 MiB for the refused 48 MiB one.
    const qint64 held = accepted ? size : cap;
    if (accepted) {
        QCOMPARE(response.body.size(), size);
        // The generated body is all 'x', so both ends must be 'x'.
        QVERIFY(response.body.front() == 'x' && response.body.back() == 'x');
    } else {
        QCOMPARE(response.error, QStringLiteral("reply body over %1 bytes refused (127.0.0.1)").arg(cap));
    }
    QVERIFY2(peak <= held + held / 4,
             qPrintable(QStringLiteral("peak %1 MB for %2 MB held").arg(peak >> 20).arg(held >> 20)));
}

void tst_HttpClient::largeBodyCrossesInReusedMemory_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::newRow("announced") << false;
    QTest::newRow("chunked") << true;
}

// Qt's network thread hands the body over in pieces of its own making. Under the application's
// allocator settings (blocks from 256 KiB up mapped on their own) those pieces must come from
// reused memory: pieces mapped afresh fault in every page of the body a second time, on Qt's
// thread, which made larger read buffers slower than small ones.
void tst_HttpClient::largeBodyCrossesInReusedMemory()
{
    QFETCH(bool, chunked);
    constexpr qint64 size = 16 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    // Resets both thresholds to 128 KiB when the function returns, even when a failed check
    // returns early, so later tests see the settings they expect.
    const auto restore = qScopeGuard([] {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    });
    StreamReply generated;
    generated.size = size;
    generated.chunked = chunked;
    StreamServer server(generated);
    // The first call sets up Qt's thread and its heap; the second shows the steady state.
    QVERIFY(fetch(get(server.baseUrl())).ok());

    const long allBefore = minorFaults(RUSAGE_SELF);
    const long ownBefore = minorFaults(RUSAGE_THREAD);
    const HttpResponse response = fetch(get(server.baseUrl()));
    // Faults in the whole process minus those on the calling thread: the faults on other threads,
    // Qt's network thread among them, during the second fetch.
    const long others = (minorFaults(RUSAGE_SELF) - allBefore) - (minorFaults(RUSAGE_THREAD) - ownBefore);

    QVERIFY2(response.ok(), qPrintable(response.error));
    QCOMPARE(response.body.size(), size);
    // 16 MiB at 4096 bytes a page is 4096 pages, so fewer than 512 faults are allowed elsewhere.
    const long bodyPages = long(size / 4096);
    qInfo("%ld page faults off the calling thread for a body of %ld pages", others, bodyPages);
    QVERIFY2(others < bodyPages / 8, qPrintable(QStringLiteral("%1 faults for %2 pages").arg(others).arg(bodyPages)));
}

// Qt opens six connections to a host and queues the rest; a request waiting there has not
// started connecting, so its connect limit must not run out.
void tst_HttpClient::requestsBeyondTheHostsConnectionsKeepTheirConnectLimit()
{
    // Nine calls to one host: six connect at once and three wait in Qt's queue for at least the
    // 1500 ms delay, well past the 700 ms connect limit. All nine must still succeed, so the
    // connect limit must not run while a request waits. The 5000 ms receive limit covers the
    // delay.
    HttpClient::setBaseTimeouts(700ms, 5000ms);
    ScriptServer server;
    ScriptReply slow = ScriptReply::text("late");
    slow.delayMs = 1500;
    server.script("GET", "/slow", slow);

    constexpr int calls = 9;
    std::vector<HttpResponse> responses(calls);
    int done = 0;
    auto call = [&](int i) -> QCoro::Task<> {
        responses[size_t(i)] = co_await HttpClient::send(get(at(server, "/slow")));
        ++done;
    };
    // Holds every task object for the whole test while QTRY runs the event loop.
    std::vector<QCoro::Task<>> tasks;
    for (int i = 0; i < calls; ++i)
        tasks.push_back(call(i));
    QTRY_COMPARE_WITH_TIMEOUT(done, calls, 20000);

    for (const HttpResponse &r : responses) {
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.body, QByteArray("late"));
    }
    // The server saw all nine, so the queued requests were sent in the end.
    QCOMPARE(server.requestsTo("/slow").size(), calls);
}

void tst_HttpClient::slowSteadyBodyArrivesWhole_data()
{
    QTest::addColumn<int>("receiveOverride");
    QTest::addColumn<int>("pieceBytes");
    QTest::addColumn<bool>("chunked");
    // 40 pieces a tenth of the receive limit apart: four times the receive limit in all, at ten
    // times the minimum rate.
    QTest::newRow("base limits") << 0 << 1024 << false;
    QTest::newRow("base limits, chunked") << 0 << 1024 << true;
    QTest::newRow("longer receive limit") << 1600 << 1600 << false;
}

// The receive limit is a silence limit: a body that keeps coming arrives however long it takes.
void tst_HttpClient::slowSteadyBodyArrivesWhole()
{
    QFETCH(int, receiveOverride);
    QFETCH(int, pieceBytes);
    QFETCH(bool, chunked);
    HttpClient::setBaseTimeouts(800ms, 800ms);
    StreamReply steady;
    steady.size = 40 * pieceBytes;
    steady.chunked = chunked;
    // With base limits the pieces are 80 ms apart: 40 of them take about 3.2 s, four times the 800
    // ms limit, yet no gap between pieces comes near it.
    steady.dripIntervalMs = (receiveOverride > 0 ? receiveOverride : 800) / 10;
    steady.dripBytes = pieceBytes;
    StreamServer server(steady);
    HttpRequest request = get(server.baseUrl());
    if (receiveOverride > 0) request.receiveTimeout = std::chrono::milliseconds(receiveOverride);
    QElapsedTimer clock;
    clock.start();

    const HttpResponse response = fetch(request);

    const int limit = receiveOverride > 0 ? receiveOverride : 800;
    qInfo("a %lld byte body took %lld ms with a %d ms receive limit", steady.size, clock.elapsed(), limit);
    QVERIFY2(response.ok(), qPrintable(response.error));
    QCOMPARE(response.body.size(), steady.size);
    // A call lasting at least three limits (2400 ms at base) shows the body spanned far past the
    // limit, so the limit does not cap the total time.
    QVERIFY(clock.elapsed() >= 3 * limit);
}

// Ten pictures dripping from the catalogue's own host: they take at most six picture turns, on
// connections of their own, so an API call to that host goes straight through; and once their
// owner is gone they all end at once, the waiting ones without ever being sent.
void tst_HttpClient::picturesNeverHoldUpApiCalls()
{
    // Limits long enough that neither ends the pictures before their owner goes.
    HttpClient::setBaseTimeouts(5000ms, 15000ms);
    ScriptServer server;
    ScriptReply poster = ScriptReply::text(QByteArray(200, 'p'));
    poster.contentType = "image/jpeg";
    poster.dripIntervalMs = 200; // 40 s for the whole picture
    server.script("GET", "/poster.jpg", poster);
    server.script("GET", "/player_api.php", ScriptReply::json("[]"));

    auto owner = std::make_unique<QObject>();
    constexpr int posters = 10;
    std::vector<HttpResponse> pictures(posters);
    int picturesDone = 0;
    auto picture = [&](int i) -> QCoro::Task<> {
        HttpRequest request = get(at(server, "/poster.jpg"));
        // The picture lane, with each request tied to owner for cancelling.
        request.lane = HttpRequest::Lane::Pictures;
        request.cancelWith = owner.get();
        pictures[size_t(i)] = co_await HttpClient::send(request);
        ++picturesDone;
    };
    std::vector<QCoro::Task<>> tasks;
    for (int i = 0; i < posters; ++i)
        tasks.push_back(picture(i));
    // Only six pictures reach the server; the other four wait in the client.
    QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo("/poster.jpg").size(), 6, 10000);

    QElapsedTimer clock;
    clock.start();
    const HttpResponse categories = fetch(get(at(server, "/player_api.php")));
    const qint64 waited = clock.elapsed();
    qInfo("an API call to the host of ten dripping pictures took %lld ms", waited);
    QVERIFY2(categories.ok(), qPrintable(categories.error));
    // The API call to the same host finishes in under 4 s while six picture connections are busy
    // dripping.
    QVERIFY2(waited < 4000, qPrintable(QString::number(waited)));
    QCOMPARE(picturesDone, 0);
    QCOMPARE(server.requestsTo("/poster.jpg").size(), 6);

    clock.restart();
    // Destroying owner cancels all ten, the six in flight and the four waiting.
    owner.reset();
    QTRY_COMPARE_WITH_TIMEOUT(picturesDone, posters, 10000);
    qInfo("ten picture calls ended %lld ms after their owner went", clock.elapsed());
    for (const HttpResponse &r : pictures)
        QCOMPARE(r.error, QStringLiteral("request cancelled (127.0.0.1)"));
    // Still six: the waiting pictures were cancelled without ever being sent.
    QCOMPARE(server.requestsTo("/poster.jpg").size(), 6);
}

void tst_HttpClient::drippingServerFailsWithinItsBound_data()
{
    QTest::addColumn<int>("receiveOverride");
    QTest::addColumn<int>("receiveLimit");
    QTest::addColumn<int>("minBytes");
    // The minimum grows with the window: 1024 bytes in 1000 ms, and 2048 bytes in 2000 ms.
    QTest::newRow("base limits") << 0 << 1000 << 1024;
    QTest::newRow("longer receive limit") << 2000 << 2000 << 2048;
}

// Each byte comes well within the receive limit, so only the minimum rate ends the call, about a
// window after the headers: the drip would last 12 s.
void tst_HttpClient::drippingServerFailsWithinItsBound()
{
    QFETCH(int, receiveOverride);
    QFETCH(int, receiveLimit);
    QFETCH(int, minBytes);
    HttpClient::setBaseTimeouts(500ms, 1000ms);
    StreamReply drip;
    drip.size = 60;
    // One byte every 200 ms for 60 bytes: no silence reaches the receive limit, but the rate stays
    // far under the minimum.
    drip.dripIntervalMs = 200;
    StreamServer server(drip);
    HttpRequest request = get(server.baseUrl());
    if (receiveOverride > 0) request.receiveTimeout = std::chrono::milliseconds(receiveOverride);
    QElapsedTimer clock;
    clock.start();

    const HttpResponse response = fetch(request);
    const qint64 ended = clock.elapsed();

    qInfo("the drip's call ended after %lld ms (receive limit %d ms, %lld bytes dripped)", ended, receiveLimit,
          server.bytesSent());
    QVERIFY(!response.ok());
    QCOMPARE(response.status, 0);
    QVERIFY(response.body.isEmpty());
    QCOMPARE(response.error,
             QStringLiteral("reply slower than %1 bytes in %2 ms (127.0.0.1)").arg(minBytes).arg(receiveLimit));
    // A window, and at most one more check interval, after the headers.
    QVERIFY2(ended >= receiveLimit * 9 / 10 && ended < 500 + 2 * receiveLimit + 3000, qPrintable(QString::number(ended)));
}

void tst_HttpClient::compressedRepliesInflate_data()
{
    QTest::addColumn<QByteArray>("coding");
    QTest::addColumn<int>("windowBits");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<qint64>("size");

    // windowBits 31 makes gzip, 15 zlib-wrapped deflate and -15 bare deflate; both deflate forms
    // must inflate. X-GZIP shows the coding name is matched without case and that x-gzip counts as
    // gzip.
    QTest::newRow("gzip") << QByteArray("gzip") << 31 << 200 << false << qint64(5000);
    QTest::newRow("gzip, chunked") << QByteArray("gzip") << 31 << 200 << true << qint64(5000);
    QTest::newRow("x-gzip, upper case") << QByteArray("X-GZIP") << 31 << 200 << false << qint64(5000);
    QTest::newRow("deflate, zlib-wrapped") << QByteArray("deflate") << 15 << 200 << false << qint64(5000);
    QTest::newRow("deflate, bare") << QByteArray("deflate") << -15 << 200 << false << qint64(5000);
    // A refusal's body is inflated as well.
    QTest::newRow("gzip refusal") << QByteArray("gzip") << 31 << 404 << false << qint64(5000);
    // Inflates to many pieces and just under the cap of 4 MiB.
    QTest::newRow("gzip, at the cap") << QByteArray("gzip") << 31 << 200 << false << qint64(4 * 1024 * 1024);
}

// Every request asks for gzip and deflate, and a reply in either arrives inflated, whole.
void tst_HttpClient::compressedRepliesInflate()
{
    QFETCH(QByteArray, coding);
    QFETCH(int, windowBits);
    QFETCH(int, status);
    QFETCH(bool, chunked);
    QFETCH(qint64, size);
    HttpClient::setMaxBodyBytes(4 * 1024 * 1024);
    const QByteArray text = R"({"name":"قناة","stream_id":12},)";
    QByteArray expected;
    while (expected.size() < size)
        expected += text;
    // The same repeated text, cut to size bytes, that compressed() feeds, so the inflated body
    // must match it byte for byte.
    expected.truncate(qsizetype(size));
    ScriptServer server;
    ScriptReply reply = encodedReply(compressed(size, windowBits, text), coding, status);
    reply.chunked = chunked;
    server.script("GET", "/z", reply);

    const HttpResponse response = fetch(get(at(server, "/z")));

    QVERIFY2(response.ok(), qPrintable(response.error));
    QCOMPARE(response.status, status);
    QCOMPARE(response.body.size(), expected.size());
    QVERIFY(response.body == expected);
    // Checks the exact Accept-Encoding sent with the request.
    QCOMPARE(server.requests().first().header("Accept-Encoding"), QByteArray("gzip, deflate"));
}

void tst_HttpClient::bodyPartsGrowToTheWholeBody_data()
{
    QTest::addColumn<QByteArray>("coding");
    QTest::addColumn<bool>("chunked");
    QTest::newRow("announced length") << QByteArray() << false;
    QTest::newRow("chunked") << QByteArray() << true;
    QTest::newRow("gzip") << QByteArray("gzip") << false;
}

// Each part handed on is the body so far, inflated: every one a longer start of the body, the
// last one the whole body.
void tst_HttpClient::bodyPartsGrowToTheWholeBody()
{
    QFETCH(QByteArray, coding);
    QFETCH(bool, chunked);
    const QByteArray text = R"({"name":"قناة","stream_id":12},)";
    constexpr qint64 size = 3 * 1024 * 1024;
    QByteArray expected;
    while (expected.size() < size)
        expected += text;
    expected.truncate(qsizetype(size));
    ScriptServer server;
    // The plain rows send the expected bytes as they are; the gzip row sends the same text
    // compressed.
    ScriptReply reply = coding.isEmpty() ? ScriptReply::text(expected) : encodedReply(compressed(size, 31, text), coding);
    reply.contentType = "application/octet-stream";
    reply.chunked = chunked;
    server.script("GET", "/parts", reply);

    QList<qsizetype> sizes;
    bool allStarts = true;
    HttpRequest request = get(at(server, "/parts"));
    request.onBodyPart = [&](QByteArrayView part) {
        sizes.append(part.size());
        // Each part must be a start of the whole body.
        allStarts = allStarts && QByteArrayView(expected).startsWith(part);
    };
    const HttpResponse response = fetch(std::move(request));

    QVERIFY2(response.isSuccess(), qPrintable(response.errorText()));
    QVERIFY(response.body == expected);
    QVERIFY(allStarts);
    QVERIFY(!sizes.isEmpty());
    // Part sizes never shrink, and the last is the whole body.
    QVERIFY(std::is_sorted(sizes.begin(), sizes.end()));
    QCOMPARE(sizes.last(), expected.size());
}

void tst_HttpClient::compressedRepliesThatFailNameTheirCoding_data()
{
    QTest::addColumn<QByteArray>("coding");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");

    const QByteArray whole = compressed(200000, 31, "[1,2,3],");
    QTest::newRow("gzip cut short") << QByteArray("gzip") << whole.left(whole.size() / 2)
                                    << "gzip reply body does not inflate whole (127.0.0.1)";
    QByteArray damaged = whole;
    // Overwrites bytes 20 to 59, past the 10-byte gzip header, so the compressed data itself is
    // damaged.
    for (qsizetype i = 20; i < 60; ++i)
        damaged[i] = char(0xff);
    QTest::newRow("gzip damaged") << QByteArray("gzip") << damaged
                                  << "gzip reply body does not inflate whole (127.0.0.1)";
    QTest::newRow("not gzip at all") << QByteArray("gzip") << QByteArray("[1,2,3]")
                                     << "gzip reply body does not inflate whole (127.0.0.1)";
    QTest::newRow("deflate cut short") << QByteArray("deflate") << compressed(200000, 15, "ab").left(100)
                                       << "deflate reply body does not inflate whole (127.0.0.1)";
    // "br" is not among the codings the client asks for, so the reply is refused by its coding
    // name alone.
    QTest::newRow("coding not asked for") << QByteArray("br") << QByteArray("\x0b\x02\x80[]\x03", 6)
                                          << "reply body in unasked content encoding \"br\" refused (127.0.0.1)";
}

// A compressed body that does not inflate whole fails as soon as that shows, never as a
// time-out and never as a successful empty or partial body.
void tst_HttpClient::compressedRepliesThatFailNameTheirCoding()
{
    QFETCH(QByteArray, coding);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    // Limits of 20 s, so a timeout cannot be what ends these calls within 10 s.
    HttpClient::setBaseTimeouts(20000ms, 20000ms);
    ScriptServer server;
    server.script("GET", "/z", encodedReply(body, coding));
    QElapsedTimer clock;
    clock.start();

    const HttpResponse response = fetch(get(at(server, "/z")));

    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!response.ok());
    QCOMPARE(response.status, 0);
    QVERIFY(response.body.isEmpty());
    QCOMPARE(response.error, error);
}

// A gigabyte of zeros in one megabyte of gzip: refused as soon as the inflated body passes the
// cap, without holding more than the cap, and long before the receive limit.
void tst_HttpClient::inflatingBombFailsAtItsCap()
{
    constexpr qint64 cap = 32 * 1024 * 1024;
    HttpClient::setBaseTimeouts(20000ms, 20000ms);
    HttpClient::setMaxBodyBytes(cap);
    // The default text is one zero byte, so this is 1 GiB of zeros.
    const QByteArray bomb = compressed(qint64(1024) * 1024 * 1024, 31);
    ScriptServer server;
    server.script("GET", "/bomb", encodedReply(bomb, "gzip"));
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QElapsedTimer clock;
    clock.start();

    HttpResponse response;
    const qint64 peak = peakExtraBytes([&] { response = fetch(get(at(server, "/bomb"))); });

    qInfo("a %lld byte gzip bomb failed after %lld ms, peak extra memory %.1f MB", qint64(bomb.size()),
          clock.elapsed(), double(peak) / 1e6);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!response.ok());
    QCOMPARE(response.error, QStringLiteral("gzip reply body inflating to over %1 bytes refused (127.0.0.1)").arg(cap));
    // The peak may reach one and a half times the cap: 48 MiB.
    QVERIFY2(peak <= cap + cap / 2, qPrintable(QStringLiteral("peak %1 MB").arg(peak >> 20)));
}

void tst_HttpClient::errorTextsCarryNoCredentials_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("refused") << "refused";
    QTest::newRow("timeout") << "timeout";
    QTest::newRow("too large") << "large";
    QTest::newRow("server error") << "500";
}

void tst_HttpClient::errorTextsCarryNoCredentials()
{
    QFETCH(QString, failure);
    HttpClient::setBaseTimeouts(300ms, 300ms);
    // A 10-byte cap refuses the 16-byte JSON body in the "large" case; the "timeout" case waits
    // 1000 ms against a 300 ms limit, and "refused" uses a closed port.
    HttpClient::setMaxBodyBytes(10);
    ScriptServer server;
    ScriptReply reply = ScriptReply::json(R"({"password":"x"})", failure == "500" ? 500 : 200);
    reply.delayMs = failure == "timeout" ? 1000 : 0;
    server.script("GET", "/player_api.php", reply);

    QUrl base = at(server, "/player_api.php");
    // Credentials sit both in the address's user name and in the query, and the error text may
    // carry neither.
    base.setUserName(QStringLiteral("kiduser"));
    if (failure == "refused") base.setPort(closedPort());
    const QUrl url = HttpClient::withQuery(base, {{"password", "S3cret&pw"}, {"username", "kiduser"}});
    const HttpResponse response = fetch(get(url));

    const QString text = response.errorText();
    QVERIFY(!text.isEmpty());
    QVERIFY2(text.contains("127.0.0.1"), qPrintable(text));
    // The error text may not contain the password (raw or encoded), the parameter names, the user
    // name, the path, or the query's separators; only the host may appear.
    for (const char *leak : {"S3cret", "S3cret%26pw", "password", "kiduser", "player_api", "?", "="})
        QVERIFY2(!text.contains(QLatin1String(leak)), qPrintable(text));
}

void tst_HttpClient::jsonContentType_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("json");
    // Matching ignores case and parameters such as charset, and accepts text/json and the +json
    // suffix.
    QTest::newRow("plain") << QByteArray("application/json") << true;
    QTest::newRow("charset, upper case") << QByteArray("Application/JSON; charset=utf-8") << true;
    QTest::newRow("text/json") << QByteArray("text/json") << true;
    QTest::newRow("suffix") << QByteArray("application/problem+json") << true;
    QTest::newRow("html") << QByteArray("text/html; charset=UTF-8") << false;
    QTest::newRow("none") << QByteArray() << false;
}

void tst_HttpClient::jsonContentType()
{
    QFETCH(QByteArray, contentType);
    QFETCH(bool, json);
    ScriptServer server;
    ScriptReply reply = ScriptReply::json("[]");
    reply.contentType = contentType;
    server.script("GET", "/ct", reply);

    const HttpResponse response = fetch(get(at(server, "/ct")));

    QCOMPARE(response.status, 200);
    QCOMPARE(response.hasJsonContentType(), json);
}

void tst_HttpClient::serverRepeatsLastReplyAndServesConcurrently()
{
    ScriptServer server;
    // Scripted replies are served in order, and the last one repeats.
    server.script("GET", "/seq", QList<ScriptReply>{ScriptReply::text("one"), ScriptReply::text("two")});
    QCOMPARE(fetch(get(at(server, "/seq"))).body, QByteArray("one"));
    QCOMPARE(fetch(get(at(server, "/seq"))).body, QByteArray("two"));
    QCOMPARE(fetch(get(at(server, "/seq"))).body, QByteArray("two"));
    // An unscripted path gets 404, and that request is recorded too.
    QCOMPARE(fetch(get(at(server, "/unscripted"))).status, 404);
    QCOMPARE(server.requests().size(), 4);
    server.clear();
    QVERIFY(server.requests().isEmpty());

    // A delayed reply must not hold up another request.
    ScriptReply slow = ScriptReply::text("slow");
    slow.delayMs = 1500;
    server.script("GET", "/slow", slow);
    server.script("GET", "/fast", ScriptReply::text("fast"));
    bool slowDone = false;
    bool fastDone = false;
    bool slowFinishedFirst = false;
    // Named closures: a coroutine lambda's captures live in the closure, which must outlive it.
    auto slowCall = [&]() -> QCoro::Task<> {
        co_await HttpClient::send(get(at(server, "/slow")));
        slowDone = true;
    };
    auto fastCall = [&]() -> QCoro::Task<> {
        co_await HttpClient::send(get(at(server, "/fast")));
        slowFinishedFirst = slowDone;
        fastDone = true;
    };
    // Both tasks start before the wait; qWaitFor runs the event loop until both are done.
    auto slowTask = slowCall();
    auto fastTask = fastCall();
    QVERIFY(QTest::qWaitFor([&] { return slowDone && fastDone; }, 5000));
    // The fast call ended while the slow one was still waiting, so the 1500 ms delay held up no
    // other request.
    QVERIFY(!slowFinishedFirst);
}

QTEST_GUILESS_MAIN(tst_HttpClient)
#include "tst_HttpClient.moc"
