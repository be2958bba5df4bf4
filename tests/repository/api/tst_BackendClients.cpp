/*
 * Checks each backend API client against a ScriptServer on loopback: the requests it sends, the
 * results it returns and the log lines it writes. Every test builds a Backend, which opens a fresh
 * store, starts the server, points BackendClient's base URL at it and captures the log. Any token
 * or language is saved into the store before the call, runs the operation to completion with
 * QCoro::waitFor, then reads the server's recorded requests and the captured lines. Replies are
 * scripted per method and path, or as a default for every path; a list of replies is served one
 * per call in order. cleanup restores HttpClient's timeouts and the base URL after each test.
 */
#include "platform/core/DebugLog.h"
#include "platform/core/HttpClient.h"
#include "platform/core/KeyValueStore.h"
#include "repository/api/BackendClient.h"
#include "repository/api/DeviceApi.h"
#include "repository/api/IptvSessionApi.h"
#include "repository/api/TelegramApi.h"
#include "repository/api/TmdbApi.h"
#include "repository/api/UsageSessionApi.h"
#include "repository/api/YoutubeChannelApi.h"
#include "repository/locale/LocaleApi.h"
#include "support/LogCapture.h"
#include "support/ScriptServer.h"
#include "support/TempStore.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;

namespace {

// (Raw strings stay on one line: moc cannot read them across lines.)
const QByteArray kIdentity = R"({"device_token":"tok-new","device_id":42,"device_label":"Living room",)"
                             R"("owner_name":"Sara","iptv_username":"u1","iptv_password":"pw-secret",)"
                             R"("iptv_server_url":"http://iptv.example","pin_enabled":true})";
// A member reply with id 7, the id every member operation in this file uses.
const QByteArray kMember = R"({"id":7,"name":"Lina","has_pin":true,"ui_language":"en"})";

// One test's world: a fresh store, a backend on loopback, and the log captured.
struct Backend {
    // Declared before store, whose initializer opens it; members are built in declaration order.
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    ScriptServer server;
    // Collects the lines the clients log, so tests can count them and match their prefixes.
    LogCapture log;

    // Points every client at this test's server; the destructor and cleanup both put the base URL
    // back.
    Backend() { BackendClient::setBaseUrl(server.baseUrl().toString()); }
    ~Backend() { BackendClient::restoreBaseUrl(); }

    // The default token matches the "Bearer tok-1" header the tests expect.
    void withToken(const QString &token = QStringLiteral("tok-1")) { QVERIFY(LocaleApi::saveDeviceToken(token)); }
    // Writes the code as given, without validation; languagePart writes unusual values the same
    // way.
    void withLanguage(const char *code) { store->write(QStringLiteral("language_code"), code); }
    QList<RecordedRequest> requests() const { return server.requests(); }
};

// Every operation of the backend clients, by name, with fixed arguments.
void runOperation(const QString &name)
{
    // Arguments are fixed so they line up with the data tables: member 7, channel "UC1" and token
    // "tok-1" for the two calls that take one. Results are dropped, because callers check only the
    // requests and the log. An unknown name fails the test rather than sending nothing.
    if (name == QLatin1String("pairDevice"))
        QCoro::waitFor(DeviceApi().pairDevice(QStringLiteral("0123456789abcdef"), QStringLiteral("ABC123")));
    else if (name == QLatin1String("fetchMyDevice"))
        QCoro::waitFor(DeviceApi().fetchMyDevice());
    else if (name == QLatin1String("fetchFamilyMembers"))
        QCoro::waitFor(DeviceApi().fetchFamilyMembers(QStringLiteral("tok-1")));
    else if (name == QLatin1String("enterFamilyMember"))
        QCoro::waitFor(DeviceApi().enterFamilyMember(QStringLiteral("tok-1"), 7, std::nullopt));
    else if (name == QLatin1String("deactivateDevice"))
        QCoro::waitFor(DeviceApi().deactivateDevice());
    else if (name == QLatin1String("fetchAuthBackground"))
        QCoro::waitFor(DeviceApi().fetchAuthBackground());
    else if (name == QLatin1String("verifyPin"))
        QCoro::waitFor(IptvSessionApi().verifyPin(QStringLiteral("1234")));
    else if (name == QLatin1String("logWatchEvent"))
        QCoro::waitFor(IptvSessionApi().logWatchEvent(QStringLiteral("News"), QStringLiteral("channel")));
    else if (name == QLatin1String("logSection"))
        QCoro::waitFor(UsageSessionApi().logSection(7, QStringLiteral("tv")));
    else if (name == QLatin1String("getPosts"))
        QCoro::waitFor(TelegramApi().getPosts());
    else if (name == QLatin1String("getCredits"))
        QCoro::waitFor(TmdbApi().getCredits(QStringLiteral("Up"), QStringLiteral("movie"), 2009));
    else if (name == QLatin1String("fetchVideos"))
        QCoro::waitFor(YoutubeChannelApi().fetchVideos(7, QStringLiteral("UC1")));
    else
        QFAIL(qPrintable(QStringLiteral("unknown operation ") + name));
}

} // namespace

class tst_BackendClients final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void headersPerOperation_data();
    void headersPerOperation();
    void languagePart_data();
    void languagePart();
    void nothingSentWithoutToken_data();
    void nothingSentWithoutToken();
    void oversizedRepliesFailEarly_data();
    void oversizedRepliesFailEarly();
    void tokenStaysOnTheBackendsOrigin_data();
    void tokenStaysOnTheBackendsOrigin();

    void pairDeviceReplies_data();
    void pairDeviceReplies();
    void pairDeviceBody();
    void enterFamilyMember_data();
    void enterFamilyMember();
    void fetchFamilyMembers_data();
    void fetchFamilyMembers();
    void fetchMyDeviceAndDeactivate();
    void authBackground_data();
    void authBackground();

    void verifyPin_data();
    void verifyPin();
    void reportBodies();
    void postsQueryAndOrder();
    void postsKeepWhatWasAskedFor();
    void credits_data();
    void credits();
    void videosPathIsOneSegment();
    void videosReplies_data();
    void videosReplies();
    void videosGetTheLongReceiveLimit();
};

// Runs after every test, so timeouts lowered by videosGetTheLongReceiveLimit cannot leak into the
// next test.
void tst_BackendClients::cleanup()
{
    HttpClient::restoreDefaults();
    BackendClient::restoreBaseUrl();
}

// A false language column means the request says "*" rather than the stored language. A false
// authorization column means no Authorization header at all: pairing and the auth background send
// none, the rest send the bearer token.
void tst_BackendClients::headersPerOperation_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("language"); // the saved language, else "*"
    QTest::addColumn<bool>("authorization");

    QTest::newRow("pair") << "pairDevice" << QByteArray("POST") << "/api/devices/pair" << true << false;
    QTest::newRow("me") << "fetchMyDevice" << QByteArray("GET") << "/api/devices/me" << true << true;
    QTest::newRow("family") << "fetchFamilyMembers" << QByteArray("GET") << "/api/family-members" << true << true;
    QTest::newRow("enter") << "enterFamilyMember" << QByteArray("POST") << "/api/family-members/7/enter" << true << true;
    QTest::newRow("deactivate") << "deactivateDevice" << QByteArray("POST") << "/api/devices/deactivate" << true << true;
    QTest::newRow("background") << "fetchAuthBackground" << QByteArray("GET") << "/api/auth-background" << false << false;
    QTest::newRow("verify pin") << "verifyPin" << QByteArray("POST") << "/api/iptv/verify-pin" << true << true;
    QTest::newRow("watch event") << "logWatchEvent" << QByteArray("POST") << "/api/iptv/watch-events" << true << true;
    QTest::newRow("usage") << "logSection" << QByteArray("POST") << "/api/family-members/7/usage-sessions" << true << true;
    QTest::newRow("posts") << "getPosts" << QByteArray("GET") << "/api/telegram/posts" << false << true;
    QTest::newRow("credits") << "getCredits" << QByteArray("GET") << "/api/tmdb/credits" << false << true;
    QTest::newRow("videos") << "fetchVideos" << QByteArray("GET") << "/api/family-members/7/youtube-channels/UC1/videos"
                            << true << true;
}

void tst_BackendClients::headersPerOperation()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(bool, language);
    QFETCH(bool, authorization);

    // Both token and language are saved, so any request without them has left them out itself, not
    // for lack of data.
    Backend b;
    b.withToken();
    b.withLanguage("en_US");
    // Every path answers 200 with an empty object, so every operation sends exactly one request
    // whatever it parses.
    b.server.setDefaultReply(ScriptReply::json("{}"));
    runOperation(operation);

    const QList<RecordedRequest> sent = b.requests();
    QCOMPARE(sent.size(), 1);
    const RecordedRequest &r = sent.first();
    QCOMPARE(r.method, method);
    QCOMPARE(r.path, path);
    QCOMPARE(r.header("Accept"), QByteArray("application/json"));
    // Qt always sends the header; the requests without the app's language say "any language".
    QCOMPARE(r.header("Accept-Language"), language ? QByteArray("en") : QByteArray("*"));
    QCOMPARE(r.hasHeader("Authorization"), authorization);
    if (authorization)
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok-1"));
}

// The sent part is the text before the first "_" or "-", kept only when it is two or three ASCII
// letters; otherwise, or with nothing stored, "ar" is sent. "fil_PH" gives "fil" and "pt-BR_x"
// gives "pt" because the hyphen comes first. In the injection row the part before the first hyphen
// is "en\r\nX", which holds non-letters, so "ar" is sent.
void tst_BackendClients::languagePart_data()
{
    QTest::addColumn<QString>("stored"); // empty: nothing stored
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("none stored") << QString() << QByteArray("ar");
    QTest::newRow("en_US") << "en_US" << QByteArray("en");
    QTest::newRow("ar_SA") << "ar_SA" << QByteArray("ar");
    QTest::newRow("child's bare code") << "fr" << QByteArray("fr");
    QTest::newRow("three letters") << "fil_PH" << QByteArray("fil");
    QTest::newRow("other region") << "en_GB" << QByteArray("en");
    QTest::newRow("region after a hyphen") << "en-GB" << QByteArray("en");
    QTest::newRow("script and region after hyphens") << "zh-Hant-TW" << QByteArray("zh");
    QTest::newRow("hyphen before an underscore") << "pt-BR_x" << QByteArray("pt");
    QTest::newRow("nothing before the hyphen") << "-GB" << QByteArray("ar");
    QTest::newRow("digits before the hyphen") << "e1-GB" << QByteArray("ar");
    QTest::newRow("header injection") << "en\r\nX-Evil: 1" << QByteArray("ar");
    QTest::newRow("too long") << "english" << QByteArray("ar");
    QTest::newRow("digits") << "e1_US" << QByteArray("ar");
    QTest::newRow("non-ASCII letters") << QString::fromUtf8("عر_SA") << QByteArray("ar");
    QTest::newRow("empty") << "_US" << QByteArray("ar");
}

void tst_BackendClients::languagePart()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, sent);

    Backend b;
    // A null string means the row stores nothing; an empty but non-null string would still be
    // written.
    if (!stored.isNull())
        b.store->write(QStringLiteral("language_code"), stored.toStdString());
    b.withToken();
    b.server.setDefaultReply(ScriptReply::json(R"({"family_members":[]})"));
    QCoro::waitFor(DeviceApi().fetchFamilyMembers(QStringLiteral("tok-1")));
    QCOMPARE(b.requests().size(), 1);
    QCOMPARE(b.requests().first().header("Accept-Language"), sent);
    // The credits lookup sends the same part as its "lang" value.
    QCoro::waitFor(TmdbApi().getCredits(QStringLiteral("Up"), QStringLiteral("movie"), std::nullopt));
    QCOMPARE(b.requests().size(), 2);
    QCOMPARE(b.requests().last().query, "title=Up&type=movie&lang=" + sent);
}

// Only operations that read the token from the store. pairDevice and fetchAuthBackground need
// none, and the two family-member calls take it as an argument.
void tst_BackendClients::nothingSentWithoutToken_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *op : {"fetchMyDevice", "deactivateDevice", "verifyPin", "logWatchEvent", "logSection", "getPosts",
                           "getCredits", "fetchVideos"})
        QTest::newRow(op) << QString::fromLatin1(op);
}

void tst_BackendClients::nothingSentWithoutToken()
{
    QFETCH(QString, operation);
    Backend b;
    // A reply is ready, so an empty request list means the client stopped before sending, not that
    // the server failed.
    b.server.setDefaultReply(ScriptReply::json("{}"));
    runOperation(operation);
    QVERIFY(b.requests().isEmpty());
    // A missing token is not logged as an error.
    QVERIFY(b.log.lines.isEmpty());
}

// Device, family and pairing replies share kReplyBytes, while the posts list has its own
// kListReplyBytes. The posts client logs with a differently shaped prefix.
void tst_BackendClients::oversizedRepliesFailEarly_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("logPrefix");
    QTest::addColumn<qint64>("cap");
    QTest::newRow("this device") << "fetchMyDevice" << "DeviceApi.fetchMyDevice error: " << BackendClient::kReplyBytes;
    QTest::newRow("family") << "fetchFamilyMembers" << "DeviceApi.fetchFamilyMembers error: "
                            << BackendClient::kReplyBytes;
    QTest::newRow("pairing") << "pairDevice" << "DeviceApi.pairDevice error: " << BackendClient::kReplyBytes;
    QTest::newRow("posts") << "getPosts" << "Error getPosts: " << BackendClient::kListReplyBytes;
}

// Each reply kind has a body cap that fits what it holds; a body over it is refused as it
// arrives and the call fails like any other.
void tst_BackendClients::oversizedRepliesFailEarly()
{
    QFETCH(QString, operation);
    QFETCH(QString, logPrefix);
    QFETCH(qint64, cap);
    Backend b;
    b.withToken();
    // One byte over the cap. The octet-stream content type means the refusal comes from the size,
    // whatever the body's type.
    ScriptReply big = ScriptReply::json(QByteArray(qsizetype(cap + 1), ' '));
    big.contentType = "application/octet-stream";
    b.server.setDefaultReply(big);

    runOperation(operation);

    // Exactly one line, naming the cap and the loopback host the reply came from.
    QCOMPARE(b.log.lines.size(), 1);
    QCOMPARE(b.log.lines.first(),
             logPrefix + QStringLiteral("reply body over %1 bytes refused (127.0.0.1)").arg(cap));
    // Just under the cap, the reply is read (and here fails only as no JSON object).
    b.log.lines.clear();
    // 4096 bytes under the cap plus "{}". Other error lines are allowed; only a size refusal is
    // not.
    b.server.setDefaultReply(ScriptReply::json(QByteArray(qsizetype(cap - 4096), ' ') + "{}"));
    runOperation(operation);
    for (const QString &line : std::as_const(b.log.lines))
        QVERIFY2(!line.contains(QStringLiteral("refused")), qPrintable(line));
}

// Every operation that sends the device token, whether from the store or as an argument.
void tst_BackendClients::tokenStaysOnTheBackendsOrigin_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *op : {"fetchMyDevice", "fetchFamilyMembers", "enterFamilyMember", "deactivateDevice", "verifyPin",
                           "logWatchEvent", "logSection", "getPosts", "getCredits", "fetchVideos"})
        QTest::newRow(op) << QString::fromLatin1(op);
}

// A reply redirecting to another host must not take the device token there; a redirect within
// the backend is still followed.
void tst_BackendClients::tokenStaysOnTheBackendsOrigin()
{
    QFETCH(QString, operation);
    Backend b;
    b.withToken();
    // A second server on its own port, so a request reaching it would show the token had left the
    // backend's origin.
    ScriptServer elsewhere;
    elsewhere.setDefaultReply(ScriptReply::json("{}"));
    ScriptReply away;
    away.status = 302;
    away.headers = {{"Location", elsewhere.baseUrl().toEncoded() + "/collect"}};
    b.server.setDefaultReply(away);

    runOperation(operation);

    // Only the original request reached the backend, nothing reached the other server, and the
    // failed call was logged.
    QCOMPARE(b.requests().size(), 1);
    QVERIFY(elsewhere.requests().isEmpty());
    QVERIFY(!b.log.lines.isEmpty());

    ScriptReply within = away;
    within.headers = {{"Location", b.server.baseUrl().toEncoded() + "/moved"}};
    b.server.setDefaultReply(within);
    // Scripted for both methods because the operations include GETs and POSTs, and the redirect
    // keeps the method.
    b.server.script("GET", QStringLiteral("/moved"), ScriptReply::json("{}"));
    b.server.script("POST", QStringLiteral("/moved"), ScriptReply::json("{}"));
    runOperation(operation);

    const QList<RecordedRequest> moved = b.server.requestsTo(QStringLiteral("/moved"));
    // Only the redirected request reaches /moved, and it still carries the token.
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first().header("Authorization"), QByteArray("Bearer tok-1"));
}

// Status 200 or 201 with a valid record yields an identity. A 4xx with a string message returns
// that message and logs nothing, and a null message or a non-JSON or list body stays silent. A
// message of the wrong type, any 5xx, or a 2xx body that is not an object or fails the record
// writes one line. For the last two only the prefix is fixed, since the rest depends on the parse
// error.
void tst_BackendClients::pairDeviceReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("identity");
    QTest::addColumn<QString>("message"); // null: none
    QTest::addColumn<QString>("logLine"); // null: no line

    const QString none;
    QTest::newRow("201 identity") << 201 << kIdentity << QByteArray("application/json") << true << none << none;
    QTest::newRow("200 identity") << 200 << kIdentity << QByteArray("application/json") << true << none << none;
    QTest::newRow("400 with message") << 400 << QByteArray(R"({"message":"Code expired"})")
                                      << QByteArray("application/json") << false << "Code expired" << none;
    QTest::newRow("422 null message") << 422 << QByteArray(R"({"message":null})") << QByteArray("application/json")
                                      << false << none << none;
    QTest::newRow("404 html") << 404 << QByteArray("<html><body>Not Found</body></html>") << QByteArray("text/html")
                              << false << none << none;
    QTest::newRow("403 json list") << 403 << QByteArray(R"(["message"])") << QByteArray("application/json") << false
                                   << none << none;
    QTest::newRow("400 message of wrong type")
        << 400 << QByteArray(R"({"message":5})") << QByteArray("application/json") << false << none
        << "DeviceApi.pairDevice error: message: expected a string or null, found an integer";
    QTest::newRow("500") << 500 << QByteArray(R"({"message":"boom"})") << QByteArray("application/json") << false
                         << none << "DeviceApi.pairDevice error: HTTP status 500";
    QTest::newRow("201 not an object") << 201 << QByteArray("[]") << QByteArray("application/json") << false << none
                                       << "DeviceApi.pairDevice error: ";
    QTest::newRow("201 record fails") << 201 << QByteArray(R"({"device_token":5,"device_id":1})")
                                      << QByteArray("application/json") << false << none
                                      << "DeviceApi.pairDevice error: ";
}

void tst_BackendClients::pairDeviceReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, identity);
    QFETCH(QString, message);
    QFETCH(QString, logLine);

    // No token is saved: pairing does not need one.
    Backend b;
    ScriptReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    b.server.script("POST", QStringLiteral("/api/devices/pair"), reply);

    const DeviceApi::PairResult result =
        QCoro::waitFor(DeviceApi().pairDevice(QStringLiteral("0123456789abcdef"), QStringLiteral("ABC123")));
    QCOMPARE(result.identity.has_value(), identity);
    if (identity) {
        QCOMPARE(result.identity->deviceToken, QStringLiteral("tok-new"));
        QCOMPARE(result.identity->iptvPassword, std::optional<QString>(QStringLiteral("pw-secret")));
        QVERIFY(result.identity->pinEnabled);
    }
    // A null column means no message is expected, compared as std::nullopt.
    QCOMPARE(result.message, message.isNull() ? std::nullopt : std::optional<QString>(message));
    if (logLine.isNull()) {
        QVERIFY2(b.log.lines.isEmpty(), qPrintable(b.log.lines.join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(b.log.lines.size(), 1);
        QVERIFY2(b.log.lines.first().startsWith(logLine), qPrintable(b.log.lines.first()));
    }
}

void tst_BackendClients::pairDeviceBody()
{
    Backend b;
    // The token is saved only to show that pairing leaves it out.
    b.withToken(); // pairing never sends it
    b.server.script("POST", QStringLiteral("/api/devices/pair"), ScriptReply::json(kIdentity, 201));
    QCoro::waitFor(DeviceApi().pairDevice(QStringLiteral("0123456789abcdef"), QStringLiteral("ABC123")));
    const RecordedRequest r = b.requests().value(0);
    // An exact byte comparison, so key order and the absence of spaces are part of what is
    // checked.
    QCOMPARE(r.body, QByteArray(R"({"pairing_code":"ABC123","device_name":"Ruvo WIN App","device_identifier":"0123456789abcdef"})"));
    // A prefix match, so a charset parameter after the type is allowed.
    QVERIFY(r.header("Content-Type").startsWith("application/json"));
    QVERIFY(!r.hasHeader("Authorization"));

    // A failure with no server at all: one line, no identity, no message.
    b.server.stop();
    const DeviceApi::PairResult down =
        QCoro::waitFor(DeviceApi().pairDevice(QStringLiteral("0123456789abcdef"), QStringLiteral("ABC123")));
    QVERIFY(!down.identity && !down.message);
    QCOMPARE(b.log.lines.size(), 1);
    QVERIFY(b.log.lines.first().startsWith(QStringLiteral("DeviceApi.pairDevice error: ")));
}

// Only 200 with a family_member object yields a member; 201 is refused silently and a 403 returns
// its message silently. A malformed success body or a 503 writes one line. The body is "{}"
// without a PIN and carries it as text with one, so "0007" keeps its leading zeros.
void tst_BackendClients::enterFamilyMember_data()
{
    QTest::addColumn<QString>("pin"); // null: none
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("sentBody");
    QTest::addColumn<bool>("member");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("logLines");

    const QByteArray entered = R"({"family_member":)" + kMember + "}";
    QTest::newRow("no pin, entered") << QString() << 200 << entered << QByteArray("{}") << true << QString() << 0;
    QTest::newRow("pin, entered") << "0007" << 200 << entered << QByteArray(R"({"pin":"0007"})") << true << QString()
                                  << 0;
    QTest::newRow("201 is a refusal") << QString() << 201 << entered << QByteArray("{}") << false << QString() << 0;
    QTest::newRow("refused with message") << "1111" << 403 << QByteArray(R"({"message":"Wrong PIN"})")
                                          << QByteArray(R"({"pin":"1111"})") << false << "Wrong PIN" << 0;
    QTest::newRow("member not an object") << QString() << 200 << QByteArray(R"({"family_member":[1]})")
                                          << QByteArray("{}") << false << QString() << 1;
    QTest::newRow("member missing") << QString() << 200 << QByteArray("{}") << QByteArray("{}") << false << QString()
                                    << 1;
    QTest::newRow("503") << QString() << 503 << QByteArray(R"({"message":"down"})") << QByteArray("{}") << false
                         << QString() << 1;
}

void tst_BackendClients::enterFamilyMember()
{
    QFETCH(QString, pin);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, sentBody);
    QFETCH(bool, member);
    QFETCH(QString, message);
    QFETCH(int, logLines);

    Backend b;
    // The status comes from the row, so the same reply body can be tested as success or refusal.
    b.server.script("POST", QStringLiteral("/api/family-members/7/enter"), ScriptReply::json(reply, status));
    const DeviceApi::EnterResult result = QCoro::waitFor(DeviceApi().enterFamilyMember(
        QStringLiteral("tok-given"), 7, pin.isNull() ? std::nullopt : std::optional<QString>(pin)));
    QCOMPARE(b.requests().size(), 1);
    QCOMPARE(b.requests().first().body, sentBody);
    // The token comes from the argument; none is saved in the store here.
    QCOMPARE(b.requests().first().header("Authorization"), QByteArray("Bearer tok-given"));
    QCOMPARE(result.first.has_value(), member);
    if (member) {
        QCOMPARE(result.first->id, 7);
        QCOMPARE(result.first->name, QStringLiteral("Lina"));
    }
    QCOMPARE(result.second, message.isNull() ? std::nullopt : std::optional<QString>(message));
    QCOMPARE(b.log.lines.size(), logLines);
    for (const QString &line : std::as_const(b.log.lines))
        QVERIFY(line.startsWith(QStringLiteral("DeviceApi.enterFamilyMember error: ")));
}

// Members keep the order they arrived in (id 2 before id 1). One element that is not an object, an
// id sent as text, or a flag of the wrong type fails the whole list with one line. A 2xx other
// than 200 gives an empty list without a line, while 401 is logged.
void tst_BackendClients::fetchFamilyMembers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("logLines");

    QTest::newRow("two, in order") << 200
                                   << QByteArray(R"({"family_members":[{"id":2,"name":"Omar"},{"id":1,"name":"Lina"}],)"
                                                 R"("auto_launch_on_tv_start":true})")
                                   << QStringList{"Omar", "Lina"} << 0;
    QTest::newRow("empty list") << 200 << QByteArray(R"({"family_members":[]})") << QStringList{} << 0;
    QTest::newRow("flag of wrong type") << 200
                                        << QByteArray(R"({"family_members":[{"id":1,"name":"L"}],)"
                                                      R"("auto_launch_on_tv_start":"yes"})")
                                        << QStringList{} << 1;
    QTest::newRow("not a list") << 200 << QByteArray(R"({"family_members":{}})") << QStringList{} << 1;
    QTest::newRow("missing") << 200 << QByteArray(R"({})") << QStringList{} << 1;
    QTest::newRow("element not an object") << 200 << QByteArray(R"({"family_members":[{"id":1,"name":"L"},3]})")
                                           << QStringList{} << 1;
    QTest::newRow("id as text fails the list") << 200 << QByteArray(R"({"family_members":[{"id":"1","name":"L"}]})")
                                               << QStringList{} << 1;
    QTest::newRow("other 2xx") << 203 << QByteArray(R"({"family_members":[{"id":1,"name":"L"}]})")
                               << QStringList{} << 0;
    QTest::newRow("401") << 401 << QByteArray(R"({"message":"bad token"})") << QStringList{} << 1;
}

void tst_BackendClients::fetchFamilyMembers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, names);
    QFETCH(int, logLines);

    Backend b;
    b.server.script("GET", QStringLiteral("/api/family-members"), ScriptReply::json(reply, status));
    const QList<FamilyMember> members = QCoro::waitFor(DeviceApi().fetchFamilyMembers(QStringLiteral("tok-1")));
    QStringList got;
    for (const FamilyMember &m : members)
        got << m.name;
    QCOMPARE(got, names);
    QCOMPARE(b.log.lines.size(), logLines);
}

void tst_BackendClients::fetchMyDeviceAndDeactivate()
{
    Backend b;
    b.withToken();
    // The three replies are served one per call in this order: 200, 202, then 401.
    b.server.script("GET", QStringLiteral("/api/devices/me"),
                    {ScriptReply::json(kIdentity), ScriptReply::json(kIdentity, 202), ScriptReply::json("{}", 401)});
    QCOMPARE(QCoro::waitFor(DeviceApi().fetchMyDevice())->ownerName, std::optional<QString>(QStringLiteral("Sara")));
    // A 202 gives no device and writes no line, as the empty log checked next shows.
    QCOMPARE(QCoro::waitFor(DeviceApi().fetchMyDevice()), std::nullopt); // 202: only 200 succeeds
    QVERIFY(b.log.lines.isEmpty());
    QCOMPARE(QCoro::waitFor(DeviceApi().fetchMyDevice()), std::nullopt);
    // The 401 writes the only line so far.
    QCOMPARE(b.log.lines, QStringList{QStringLiteral("DeviceApi.fetchMyDevice error: HTTP status 401")});

    b.server.script("POST", QStringLiteral("/api/devices/deactivate"),
                    {ScriptReply::json("{}"), ScriptReply::json("{}", 204), ScriptReply::json("{}", 500)});
    QVERIFY(QCoro::waitFor(DeviceApi().deactivateDevice()));
    // A 204 is not a success for deactivation.
    QVERIFY(!QCoro::waitFor(DeviceApi().deactivateDevice()));
    QVERIFY(!QCoro::waitFor(DeviceApi().deactivateDevice()));
    QCOMPARE(b.log.lines.last(), QStringLiteral("DeviceApi.deactivateDevice error: HTTP status 500"));
    // Deactivation sends no body.
    QVERIFY(b.server.requestsTo(QStringLiteral("/api/devices/deactivate")).first().body.isEmpty());
}

// A null image_url is a valid "no background" and is silent. A number, a body that is not an
// object, or a 404 each write one line.
void tst_BackendClients::authBackground_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("url"); // null: none
    QTest::addColumn<int>("logLines");

    QTest::newRow("address") << 200 << QByteArray(R"({"image_url":"https://cdn.example/bg.jpg"})")
                             << "https://cdn.example/bg.jpg" << 0;
    QTest::newRow("null") << 200 << QByteArray(R"({"image_url":null})") << QString() << 0;
    QTest::newRow("number") << 200 << QByteArray(R"({"image_url":3})") << QString() << 1;
    QTest::newRow("not an object") << 200 << QByteArray(R"("https://x")") << QString() << 1;
    QTest::newRow("404") << 404 << QByteArray() << QString() << 1;
}

void tst_BackendClients::authBackground()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, url);
    QFETCH(int, logLines);

    // The call must send its request without a token, as exactly one recorded request confirms.
    Backend b; // no token needed
    b.server.script("GET", QStringLiteral("/api/auth-background"), ScriptReply::json(reply, status));
    QCOMPARE(QCoro::waitFor(DeviceApi().fetchAuthBackground()),
             url.isNull() ? std::nullopt : std::optional<QString>(url));
    QCOMPARE(b.requests().size(), 1);
    QCOMPARE(b.log.lines.size(), logLines);
}

// Only 200 accepts the PIN. A 403 returns its message, while an HTML 422 or a 201 refuses
// silently. A message that is a list, or any 5xx, writes one line.
void tst_BackendClients::verifyPin_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("logLines");

    QTest::newRow("200") << 200 << QByteArray("{}") << true << QString() << 0;
    QTest::newRow("403 message") << 403 << QByteArray(R"({"message":"Wrong PIN"})") << false << "Wrong PIN" << 0;
    QTest::newRow("422 html") << 422 << QByteArray("<p>nope</p>") << false << QString() << 0;
    QTest::newRow("201 is no success") << 201 << QByteArray("{}") << false << QString() << 0;
    QTest::newRow("message a list") << 400 << QByteArray(R"({"message":["x"]})") << false << QString() << 1;
    QTest::newRow("502") << 502 << QByteArray(R"({"message":"down"})") << false << QString() << 1;
}

void tst_BackendClients::verifyPin()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    QFETCH(int, logLines);

    Backend b;
    b.withToken();
    b.server.script("POST", QStringLiteral("/api/iptv/verify-pin"), ScriptReply::json(reply, status));
    const IptvSessionApi::PinResult result = QCoro::waitFor(IptvSessionApi().verifyPin(QStringLiteral("4321")));
    QCOMPARE(result.first, accepted);
    QCOMPARE(result.second, message.isNull() ? std::nullopt : std::optional<QString>(message));
    // The PIN is sent as a JSON string.
    QCOMPARE(b.requests().first().body, QByteArray(R"({"pin":"4321"})"));
    QCOMPARE(b.log.lines.size(), logLines);
    for (const QString &line : std::as_const(b.log.lines))
        QVERIFY(line.startsWith(QStringLiteral("IptvSessionApi.verifyPin error: ")));
}

// Each report sends its fields as a small JSON object, adding "detail" only when one is given. The
// non-ASCII detail must arrive as UTF-8, compared as text.
void tst_BackendClients::reportBodies()
{
    Backend b;
    b.withToken();
    // 204 is used because reports accept any 2xx, unlike most other calls here.
    b.server.setDefaultReply(ScriptReply::json("{}", 204));
    QCoro::waitFor(UsageSessionApi().logSection(7, QStringLiteral("tv")));
    QCoro::waitFor(UsageSessionApi().logSection(12, QStringLiteral("games"), QString::fromUtf8("Memory — Animals")));
    QCoro::waitFor(IptvSessionApi().logWatchEvent(QStringLiteral("Up"), QStringLiteral("movie")));
    const QList<RecordedRequest> sent = b.requests();
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[0].body, QByteArray(R"({"section":"tv"})"));
    QCOMPARE(sent[1].path, QStringLiteral("/api/family-members/12/usage-sessions"));
    QCOMPARE(QString::fromUtf8(sent[1].body), QString::fromUtf8(R"({"section":"games","detail":"Memory — Animals"})"));
    QCOMPARE(sent[2].body, QByteArray(R"({"type":"movie","title":"Up"})"));
    QVERIFY(b.log.lines.isEmpty()); // any 2xx is fine for reports

    // A failed report writes its line once and is not retried.
    b.server.setDefaultReply(ScriptReply::json("{}", 500));
    QCoro::waitFor(UsageSessionApi().logSection(7, QStringLiteral("tv")));
    QCoro::waitFor(IptvSessionApi().logWatchEvent(QStringLiteral("Up"), QStringLiteral("movie")));
    // Five requests in all, three earlier plus one per failed report, so nothing was sent again.
    QCOMPARE(b.requests().size(), 5);
    QCOMPARE(b.log.lines, (QStringList{QStringLiteral("UsageSessionApi.logSection error: HTTP status 500"),
                                       QStringLiteral("IptvSessionApi.logWatchEvent error: HTTP status 500")}));
}

// Five scripted replies are served in order, one per getPosts call. Posts keep the server's order
// (ids 3, 1, 2 give C, A, B), and the request asks for limit=200.
void tst_BackendClients::postsQueryAndOrder()
{
    Backend b;
    b.withToken();
    b.server.script("GET", QStringLiteral("/api/telegram/posts"),
                    {ScriptReply::json(R"({"posts":[{"id":3,"title":"C"},{"id":1,"title":"A"},{"id":2,"title":"B"}]})"),
                     ScriptReply::json(R"({"posts":[{"id":3},5]})"), ScriptReply::json(R"({"posts":{}})"),
                     ScriptReply::json(R"({"posts":[{"id":1}]})", 206), ScriptReply::json("{}", 404)});
    const QList<TelegramPost> posts = QCoro::waitFor(TelegramApi().getPosts());
    QCOMPARE(posts.size(), 3);
    QCOMPARE(posts[0].title, QStringLiteral("C"));
    QCOMPARE(posts[2].title, QStringLiteral("B"));
    QCOMPARE(b.requests().first().query, QByteArray("limit=200"));

    QVERIFY(QCoro::waitFor(TelegramApi().getPosts()).isEmpty()); // one element not an object
    QVERIFY(QCoro::waitFor(TelegramApi().getPosts()).isEmpty()); // not a list
    QVERIFY(QCoro::waitFor(TelegramApi().getPosts()).isEmpty()); // 206: only 200
    QVERIFY(QCoro::waitFor(TelegramApi().getPosts()).isEmpty()); // 404
    // Three lines, from the non-object element, the non-list value and the 404; the 206 gives an
    // empty list without a line.
    QCOMPARE(b.log.lines.size(), 3);
    for (const QString &line : std::as_const(b.log.lines))
        QVERIFY(line.startsWith(QStringLiteral("Error getPosts: ")));
}

// A backend that sends more posts than asked for gets the first 200 kept, in its order; a bad
// byte in one post costs only that byte.
void tst_BackendClients::postsKeepWhatWasAskedFor()
{
    Backend b;
    b.withToken();
    QByteArray many = R"({"posts":[)";
    // 250 posts with ids 0 to 249, 50 more than the limit.
    for (int i = 0; i < 250; ++i)
        many += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + "}";
    // A flood far past the value budget: only the posts asked for are built.
    QByteArray flood = R"({"posts":[{})";
    // 100001 empty objects in one list.
    for (int i = 0; i < 100000; ++i)
        flood += ",{}";
    b.server.script("GET", QStringLiteral("/api/telegram/posts"),
                    {ScriptReply::json(many + "]}"), ScriptReply::json(flood + "]}"),
                     ScriptReply::json(R"({"posts":[{"id":1,"title":"A)" "\xFF" R"("},{"id":2,"title":"B"}]})")});
    const QList<TelegramPost> posts = QCoro::waitFor(TelegramApi().getPosts());
    // Ids 0 to 199 show that the first kPostLimit posts are kept, in order, from the 250 sent.
    QCOMPARE(posts.size(), TelegramApi::kPostLimit);
    QCOMPARE(posts.first().id, qint64(0));
    QCOMPARE(posts.last().id, qint64(199));
    // The flood is also cut to kPostLimit posts, and the empty log checked below shows it is not
    // refused.
    QCOMPARE(QCoro::waitFor(TelegramApi().getPosts()).size(), TelegramApi::kPostLimit);
    const QList<TelegramPost> repaired = QCoro::waitFor(TelegramApi().getPosts());
    QCOMPARE(repaired.size(), 2);
    // The lone 0xFF byte, not valid UTF-8, becomes U+FFFD and the rest of the title survives.
    QCOMPARE(repaired.first().title, QStringLiteral("A\uFFFD"));
    QVERIFY2(b.log.lines.isEmpty(), qPrintable(b.log.lines.join(QLatin1Char('\n'))));
}

// An empty object is credits with no overview and no line. A list body or a cast that is not a
// list gives no credits and writes one line.
void tst_BackendClients::credits_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("overview"); // null: no credits
    QTest::addColumn<int>("logLines");

    QTest::newRow("credits") << QByteArray(R"({"overview":"A house flies","cast":[{"name":"Carl"}]})")
                             << "A house flies" << 0;
    QTest::newRow("empty object") << QByteArray("{}") << QString() << 0;
    QTest::newRow("a list") << QByteArray("[1]") << QString() << 1;
    QTest::newRow("cast not a list") << QByteArray(R"({"cast":5})") << QString() << 1;
}

void tst_BackendClients::credits()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, overview);
    QFETCH(int, logLines);

    Backend b;
    b.withToken();
    b.withLanguage("en_US");
    b.server.script("GET", QStringLiteral("/api/tmdb/credits"), ScriptReply::json(reply));
    const std::optional<TmdbCredits> credits =
        QCoro::waitFor(TmdbApi().getCredits(QStringLiteral("Tom & Jerry"), QStringLiteral("tv"), std::nullopt));
    QCOMPARE(credits.has_value(), !overview.isNull());
    if (credits)
        QCOMPARE(credits->overview, std::optional<QString>(overview));
    // "&" becomes %26, so it cannot split the query. en_US is sent as lang=en, and the missing
    // year adds no parameter.
    QCOMPARE(b.requests().first().query, QByteArray("title=Tom%20%26%20Jerry&type=tv&lang=en"));
    QCOMPARE(b.log.lines.size(), logLines);
}

void tst_BackendClients::videosPathIsOneSegment()
{
    Backend b;
    b.withToken();
    b.server.setDefaultReply(ScriptReply::json(R"({"videos":[]})"));
    // The id holds a slash, a dot segment, "?", "#", "%" and a space, each of which would change
    // the URL if not encoded.
    QCoro::waitFor(YoutubeChannelApi().fetchVideos(7, QStringLiteral("a/../b?x=1#f %")));
    QCOMPARE(b.requests().size(), 1);
    // The server decodes the path: the whole id arrives inside it, nothing became a query or a fragment.
    QCOMPARE(b.requests().first().path, QStringLiteral("/api/family-members/7/youtube-channels/a/../b?x=1#f %/videos"));
    // An empty query shows the "?" did not start one.
    QVERIFY(b.requests().first().query.isEmpty());

    // Dot segments and the empty id would leave the channel's path: nothing is sent.
    for (const char *id : {"", ".", ".."})
        QVERIFY(QCoro::waitFor(YoutubeChannelApi().fetchVideos(7, QString::fromLatin1(id))).isEmpty());
    QCOMPARE(b.requests().size(), 1);
    // One line per refused id; the request count is still the single earlier one.
    QCOMPARE(b.log.lines.size(), 3);
}

// Unlike posts, any 2xx is accepted. Missing or null videos give an empty list silently. A wrong
// type, a non-object element or a 403 writes one line. A bad byte or an out-of-range number costs
// only that value: the oversized id is kept as its digit text and the huge thumbnail number does
// not drop the record.
void tst_BackendClients::videosReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("logLines");

    QTest::newRow("two") << 200 << QByteArray(R"({"videos":[{"video_id":"v2","title":"B"},{"video_id":"v1","title":"A"}]})")
                         << QStringList{"v2", "v1"} << 0;
    QTest::newRow("any 2xx") << 203 << QByteArray(R"({"videos":[{"video_id":"v1","title":"A"}]})")
                             << QStringList{"v1"} << 0;
    QTest::newRow("empty object") << 200 << QByteArray("{}") << QStringList{} << 0;
    QTest::newRow("null videos") << 200 << QByteArray(R"({"videos":null})") << QStringList{} << 0;
    QTest::newRow("videos not a list") << 200 << QByteArray(R"({"videos":"v1"})") << QStringList{} << 1;
    QTest::newRow("element not an object") << 200 << QByteArray(R"({"videos":[{"video_id":"v1"},"v2"]})")
                                           << QStringList{} << 1;
    QTest::newRow("403") << 403 << QByteArray(R"({"videos":[]})") << QStringList{} << 1;
    // One bad byte or number costs that value only.
    QTest::newRow("bad byte") << 200
                              << QByteArray(R"({"videos":[{"video_id":"v2","title":")" "\xFF" R"("},{"video_id":"v1"}]})")
                              << QStringList{"v2", "v1"} << 0;
    QTest::newRow("number beyond range")
        << 200 << QByteArray(R"({"videos":[{"video_id":123456789012345678901,"thumbnail_url":1e400},{"video_id":"v1"}]})")
        << QStringList{"123456789012345678901", "v1"} << 0;
    // Far more records than a reply of its size carries: refused, not built.
    QByteArray flood = R"({"videos":[{})";
    // 30001 empty objects, refused as one logged failure rather than built.
    for (int i = 0; i < 30000; ++i)
        flood += ",{}";
    QTest::newRow("flood of empty videos") << 200 << flood + "]}" << QStringList{} << 1;
}

void tst_BackendClients::videosReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, ids);
    QFETCH(int, logLines);

    Backend b;
    b.withToken();
    // The default reply answers whatever path the client builds for member 7 and channel "UC1".
    b.server.setDefaultReply(ScriptReply::json(reply, status));
    QStringList got;
    for (const KidYoutubeVideo &v : QCoro::waitFor(YoutubeChannelApi().fetchVideos(7, QStringLiteral("UC1"))))
        got << v.videoId;
    QCOMPARE(got, ids);
    QCOMPARE(b.log.lines.size(), logLines);
    for (const QString &line : std::as_const(b.log.lines))
        QVERIFY(line.startsWith(QStringLiteral("YoutubeChannelApi.fetchVideos error: ")));
}

void tst_BackendClients::videosGetTheLongReceiveLimit()
{
    // Scaled down: a base receive limit of 200 ms gives the list 600 ms, where a reply taking
    // 400 ms still arrives and one taking 900 ms does not; other calls keep the base limit.
    HttpClient::setBaseTimeouts(2000ms, 200ms);
    // Timeouts are set before the clients start, and cleanup restores them after the test.
    Backend b;
    b.withToken();
    ScriptReply slow = ScriptReply::json(R"({"videos":[{"video_id":"v1","title":"A"}]})");
    slow.delayMs = 400;
    b.server.setDefaultReply(slow);
    QCOMPARE(QCoro::waitFor(YoutubeChannelApi().fetchVideos(7, QStringLiteral("UC1"))).size(), 1);
    QVERIFY(QCoro::waitFor(TelegramApi().getPosts()).isEmpty());
    // Posts keep the 200 ms base limit, so the 400 ms reply that the videos list accepted times
    // out for them.
    QVERIFY(b.log.lines.value(0).startsWith(QStringLiteral("Error getPosts: receive timeout")));

    // 900 ms is past the list's 600 ms limit.
    slow.delayMs = 900;
    b.server.setDefaultReply(slow);
    QVERIFY(QCoro::waitFor(YoutubeChannelApi().fetchVideos(7, QStringLiteral("UC1"))).isEmpty());
    // The second line belongs to the videos call, after the posts timeout logged first.
    QVERIFY(b.log.lines.value(1).startsWith(QStringLiteral("YoutubeChannelApi.fetchVideos error: receive timeout")));
}

// The clients need an event loop but no widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(tst_BackendClients)
#include "tst_BackendClients.moc"
