/*
 * Exercises the IPTV catalogue client, its login and its list decoder against local HTTP servers
 * that script every reply. Each test stores a user through LocaleApi whose server address points
 * at a ScriptServer, a StreamServer or the in-file IptvStandIn. It then calls IpTvApi or AuthApi
 * through QCoro::waitFor and checks the recorded requests, the returned lists and the lines
 * LogCapture caught. The catalogue memo outlives any single IpTvApi object, so init and cleanup
 * clear it, and each test gets a fresh TempStore so stored users do not carry over. The
 * table-driven tests reach the same operations through runOperation, whose fixed ids reappear in
 * the expected queries and log labels.
 */
#include "platform/core/DebugLog.h"
#include "platform/core/HttpClient.h"
#include "platform/core/KeyValueStore.h"
#include "repository/api/AuthApi.h"
#include "repository/api/IpTvApi.h"
#include "repository/api/IptvListDecoder.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/CatalogueReplies.h"
#include "support/LogCapture.h"
#include "support/ScriptServer.h"
#include "support/StreamServer.h"
#include "support/TempStore.h"

#include <httplib.h>

#include <QElapsedTimer>
#include <QHash>
#include <QTest>
#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <qcoro/qcorotask.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The password holds every character a query string must escape. kEncodedPassword is its exact
// percent-encoded form: + becomes %2B, & %26, = %3D, # %23, space %20 and % %25. Tests can then
// find it in sent queries and check that neither form reaches the log.
const QString kPassword = QStringLiteral("p+ss&w=rd#1 %");
const QByteArray kEncodedPassword = "p%2Bss%26w%3Drd%231%20%25";

// Builds a user model with both the account part and the server part set. Tests that need a user
// without an account reset userInfo afterwards.
UserModel userAt(const QString &server, const QString &username = QStringLiteral("kid user"),
                 const QString &password = kPassword)
{
    UserModel u;
    UserInfo info;
    info.username = username;
    info.password = password;
    u.userInfo = info;
    ServerInfo s;
    s.serverUrl = server;
    u.serverInfo = s;
    return u;
}

// Saves a user whose server address is the given test server, so the IpTvApi calls that follow
// send their requests there.
void storeUser(const QUrl &server, const QString &username = QStringLiteral("kid user"))
{
    QVERIFY(LocaleApi::saveUser(userAt(server.toString(), username)));
}

// A JSON list of objects with the given names (every IPTV record reads any object).
QByteArray named(const QStringList &names)
{
    // For {"A"} this gives [{"name":"A","category_name":"A","category_id":"A","stream_id":"1"}].
    // Filling both name fields lets the same body decode as categories or as channels of any kind.
    QStringList items;
    for (const QString &n : names)
        items << QStringLiteral(R"({"name":"%1","category_name":"%1","category_id":"%1","stream_id":"1"})").arg(n);
    return (QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']')).toUtf8();
}

// Keeps list order, so a comparison of the result checks the order as well as the names.
QStringList names(const QList<ChannelLive> &items)
{
    QStringList out;
    for (const ChannelLive &c : items)
        out << c.name;
    return out;
}

// Reads categoryName, the field that named() fills alongside name.
QStringList names(const QList<CategoryModel> &items)
{
    QStringList out;
    for (const CategoryModel &c : items)
        out << c.categoryName;
    return out;
}

// An IPTV stand-in that answers by the request's action and category, which the path alone does
// not tell apart. Keys are "action" or "action/category_id"; each key answers from its list in
// turn, the last answer repeating. It also counts the requests in flight at once.
class IptvStandIn final {
public:
    // One scripted answer: status, body and a wait before sending. A default-constructed Reply is
    // a 200 carrying an empty JSON list with no delay.
    struct Reply {
        int status = 200;
        QByteArray body = "[]";
        int delayMs = 0;
    };

    // Starts the server on a free loopback port in its own thread and waits until it runs, so the
    // first request of a test finds it listening.
    IptvStandIn()
    {
        // Done once per process through a function-local static. Without it, writing to a socket
        // the client has already closed would raise SIGPIPE and end the whole run.
        static const bool ignored = [] {
            std::signal(SIGPIPE, SIG_IGN);
            return true;
        }();
        Q_UNUSED(ignored);
        // A pool of 16 threads lets up to 16 requests be handled at once, so maxInFlight can show
        // how many the client sends in parallel.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(16); };
        // Closes each connection after one request, so every request is handled on a connection of
        // its own.
        m_server.set_keep_alive_max_count(1);
        m_server.Get("/player_api.php", [this](const httplib::Request &req, httplib::Response &res) { handle(req, res); });
        // bind_to_any_port picks a free port, which baseUrl then reports.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits at most about five seconds, 5000 sleeps of 1 ms, for the listener thread to start.
        for (int i = 0; i < 5000 && !m_server.is_running(); ++i)
            std::this_thread::sleep_for(1ms);
    }
    // stop ends listen_after_bind, which lets the join return.
    ~IptvStandIn()
    {
        m_server.stop();
        if (m_thread.joinable())
            m_thread.join();
    }

    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

    // Replaces the script for a key and clears its position, so the next request for that key
    // starts again at its first reply.
    void answer(const QString &key, QList<Reply> replies)
    {
        std::lock_guard lock(m_mutex);
        m_replies.insert(key, std::move(replies));
        m_next.remove(key);
    }
    // Returns the keys of all requests handled since construction or the last clear, in the order
    // they took the lock.
    QStringList keys() const
    {
        std::lock_guard lock(m_mutex);
        return m_keys;
    }
    int maxInFlight() const
    {
        std::lock_guard lock(m_mutex);
        return m_maxInFlight;
    }
    // Forgets the recorded keys and the peak, but keeps the scripts and how far each script has
    // advanced.
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_keys.clear();
        m_maxInFlight = 0;
    }

private:
    // Builds the key from the query. For example, action=get_vod_streams&category_id=c2 gives
    // "get_vod_streams/c2", while a request without category_id is keyed by its action alone.
    void handle(const httplib::Request &req, httplib::Response &res)
    {
        QString key = QString::fromStdString(req.get_param_value("action"));
        if (req.has_param("category_id"))
            key += QLatin1Char('/') + QString::fromStdString(req.get_param_value("category_id"));
        Reply reply;
        // A key with no script, or with an empty script, is answered with 404 and the empty-list
        // body.
        reply.status = 404;
        {
            std::lock_guard lock(m_mutex);
            m_keys << key;
            // The count rises under the same lock as the later decrement, so the peak is the
            // largest number of handlers running together.
            m_maxInFlight = std::max(m_maxInFlight, ++m_inFlight);
            const auto it = m_replies.constFind(key);
            if (it != m_replies.constEnd() && !it->isEmpty()) {
                // Steps through the script and then stays on its last reply. With two replies the
                // first request takes index 0, the second 1, and the third min(2, 1) = 1.
                const int at = std::min<int>(m_next.value(key), int(it->size()) - 1);
                reply = it->at(at);
                m_next[key] = at + 1;
            }
        }
        // The delay runs outside the lock, so delayed requests overlap. This lets maxInFlight rise
        // above one and other keys be served meanwhile.
        if (reply.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        res.status = reply.status;
        res.set_content(reply.body.toStdString(), "application/json");
        // A request stops counting as in flight only after its reply content is set.
        std::lock_guard lock(m_mutex);
        --m_inFlight;
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    QHash<QString, QList<Reply>> m_replies;
    QHash<QString, int> m_next;
    QStringList m_keys;
    int m_inFlight = 0;
    int m_maxInFlight = 0;
};

// Every IPTV operation by name, for the tables.
void runOperation(const QString &name)
{
    // Uses a fresh IpTvApi for each call, yet the memo it may fill still answers later objects.
    // The fixed ids 7, 12, 13 and 14 recur in the expected queries and log labels.
    IpTvApi api;
    if (name == QLatin1String("getCategories"))
        QCoro::waitFor(api.getCategories(QStringLiteral("get_live_categories")));
    else if (name == QLatin1String("getLiveChannels"))
        QCoro::waitFor(api.getLiveChannels(QStringLiteral("7")));
    else if (name == QLatin1String("getMovieChannels"))
        QCoro::waitFor(api.getMovieChannels(QStringLiteral("7")));
    else if (name == QLatin1String("getSeriesChannels"))
        QCoro::waitFor(api.getSeriesChannels(QStringLiteral("7")));
    else if (name == QLatin1String("getAllLiveChannels"))
        QCoro::waitFor(api.getAllLiveChannels());
    else if (name == QLatin1String("getAllMovies"))
        QCoro::waitFor(api.getAllMovies());
    else if (name == QLatin1String("getAllSeries"))
        QCoro::waitFor(api.getAllSeries());
    else if (name == QLatin1String("getMovieDetails"))
        QCoro::waitFor(api.getMovieDetails(QStringLiteral("12")));
    else if (name == QLatin1String("getSerieDetails"))
        QCoro::waitFor(api.getSerieDetails(QStringLiteral("13")));
    else if (name == QLatin1String("getEPGbyStreamId"))
        QCoro::waitFor(api.getEPGbyStreamId(QStringLiteral("14")));
    else
        QFAIL(qPrintable(QStringLiteral("unknown operation ") + name));
}

// Holds the ten names that runOperation knows, in the order of its branches.
const QStringList kOperations{"getCategories",      "getLiveChannels", "getMovieChannels", "getSeriesChannels",
                              "getAllLiveChannels", "getAllMovies",    "getAllSeries",     "getMovieDetails",
                              "getSerieDetails",    "getEPGbyStreamId"};

} // namespace

// Each slot is a Qt Test case, with init run before it and cleanup after it. A slot with a _data
// twin runs once per table row.
class tst_IpTvApi final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void exactQuery_data();
    void exactQuery();
    void noStoredUserSendsNothing_data();
    void noStoredUserSendsNothing();
    void userWithoutAccountFails();
    void nameOrder();
    void listReplies_data();
    void listReplies();
    void jsonServedAsHtml_data();
    void jsonServedAsHtml();
    void detailsAndGuide();
    void oversizedRepliesFailEarly_data();
    void oversizedRepliesFailEarly();
    void oneBadValueKeepsTheReply_data();
    void oneBadValueKeepsTheReply();
    void perCategoryListsAreCapped_data();
    void perCategoryListsAreCapped();
    void passwordNeverLogged_data();
    void passwordNeverLogged();

    void concurrentFirstCallsShareOneRequest();
    void bulkErrorForgetsWithoutFallback();
    void bulkCapKeepsServerOrderThenSorts();
    void largeBulkDecodedWhileArrivingMatchesAWholeDecode_data();
    void largeBulkDecodedWhileArrivingMatchesAWholeDecode();
    void fallbackGroupsInCategoryOrder();
    void fallbackStopsAskingAtTheCap();
    void emptyFallbackStaysMemoised();
    void noCategoriesForgets();
    void bulkGetsTheLongReceiveLimit();
    void drippingBulkFailsWithinItsBound();
    void memoFollowsTheAccount();

    void loginStoresTheUser();
    void loginServerAddress_data();
    void loginServerAddress();
    void loginFailuresKeepTheStoredUser_data();
    void loginFailuresKeepTheStoredUser();
    void loginAccepted_data();
    void loginAccepted();

private:
    // A fresh store for each test, so a user saved by one test is absent in the next.
    std::unique_ptr<TempStore> m_temp;
};

void tst_IpTvApi::init()
{
    // The store must be open before any user can be saved or read.
    m_temp = std::make_unique<TempStore>();
    QVERIFY(m_temp->awaitOpen());
    // The memo outlives IpTvApi objects, so without this one test's catalogue would answer the
    // next test's calls.
    IpTvApi::clearCatalogueMemo();
}

void tst_IpTvApi::cleanup()
{
    IpTvApi::clearCatalogueMemo();
    // Undoes the setBaseTimeouts calls made by the timeout tests.
    HttpClient::restoreDefaults();
    m_temp.reset();
}

void tst_IpTvApi::exactQuery_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("tail"); // after the password and user name

    QTest::newRow("categories") << "getCategories" << QByteArray("action=get_live_categories");
    QTest::newRow("live") << "getLiveChannels" << QByteArray("action=get_live_streams&category_id=7");
    QTest::newRow("movies") << "getMovieChannels" << QByteArray("action=get_vod_streams&category_id=7");
    QTest::newRow("series") << "getSeriesChannels" << QByteArray("action=get_series&category_id=7");
    QTest::newRow("all live (bulk)") << "getAllLiveChannels" << QByteArray("action=get_live_streams");
    QTest::newRow("all movies (bulk)") << "getAllMovies" << QByteArray("action=get_vod_streams");
    QTest::newRow("all series (bulk)") << "getAllSeries" << QByteArray("action=get_series");
    QTest::newRow("movie details") << "getMovieDetails" << QByteArray("action=get_vod_info&vod_id=12");
    QTest::newRow("series details") << "getSerieDetails" << QByteArray("action=get_series_info&series_id=13");
    QTest::newRow("guide") << "getEPGbyStreamId" << QByteArray("action=get_short_epg&stream_id=14");
}

// Only the first recorded request is checked. It must be a GET to /player_api.php carrying the
// password, then the user name, then the operation's own parameters, in exactly this order.
void tst_IpTvApi::exactQuery()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, tail);

    ScriptServer server;
    server.setDefaultReply(ScriptReply::json(named({"A"})));
    storeUser(server.baseUrl());
    runOperation(operation);
    const QList<RecordedRequest> sent = server.requests();
    QVERIFY(!sent.isEmpty());
    QCOMPARE(sent.first().method, QByteArray("GET"));
    QCOMPARE(sent.first().path, QStringLiteral("/player_api.php"));
    // For getLiveChannels, for example, the full query is
    // password=p%2Bss%26w%3Drd%231%20%25&username=kid%20user&action=get_live_streams&category_id=7.
    QCOMPARE(sent.first().query, "password=" + kEncodedPassword + "&username=kid%20user&" + tail);
}

void tst_IpTvApi::noStoredUserSendsNothing_data()
{
    QTest::addColumn<QString>("operation");
    for (const QString &op : kOperations)
        QTest::newRow(qPrintable(op)) << op;
}

// No server runs and nothing is stored. The only output allowed is the null-user line, and it must
// appear at least once.
void tst_IpTvApi::noStoredUserSendsNothing()
{
    QFETCH(QString, operation);
    LogCapture log;
    runOperation(operation); // the store is empty: no address to send to
    // An empty log would let the loop below pass without checking anything.
    QVERIFY(!log.lines.isEmpty());
    for (const QString &line : std::as_const(log.lines))
        QCOMPARE(line, QStringLiteral("User is Null"));
}

// The stored user keeps its server address but loses its account. Neither a list call nor a bulk
// call may send anything, and each logs one line with its own label.
void tst_IpTvApi::userWithoutAccountFails()
{
    ScriptServer server;
    server.setDefaultReply(ScriptReply::json(named({"A"})));
    UserModel user = userAt(server.baseUrl().toString());
    // serverInfo still points at the live server, so any request that did go out would be
    // recorded.
    user.userInfo.reset();
    QVERIFY(LocaleApi::saveUser(user));
    LogCapture log;
    QVERIFY(QCoro::waitFor(IpTvApi().getCategories(QStringLiteral("get_live_categories"))).isEmpty());
    QVERIFY(QCoro::waitFor(IpTvApi().getAllMovies()).isEmpty());
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(log.lines, (QStringList{"Error get_live_categories: the stored IPTV user has no account",
                                     "Error getAllMovies: the stored IPTV user has no account"}));
}

// The expected order puts names beginning with Arabic letters, including the one with a leading
// blank, before Latin ones. Latin names are ordered without regard to case, so "apple" comes
// before "Zoo".
void tst_IpTvApi::nameOrder()
{
    const QString arabic = QString::fromUtf8("بيت");
    const QString blankArabic = QString::fromUtf8(" أرض");
    ScriptServer server;
    server.setDefaultReply(ScriptReply::json(named({"Zoo", "apple", arabic, blankArabic})));
    storeUser(server.baseUrl());
    const QList<CategoryModel> cats = QCoro::waitFor(IpTvApi().getCategories(QStringLiteral("get_vod_categories")));
    QCOMPARE(names(cats), (QStringList{blankArabic, arabic, "apple", "Zoo"}));

    // _alphaCompare ignores case, puts a prefix before its longer form and the empty string first,
    // and orders Latin letters after Arabic ones.
    QCOMPARE(IptvListDecoder::_alphaCompare(QStringLiteral("News"), QStringLiteral("nEWS")), 0);
    QVERIFY(IptvListDecoder::_alphaCompare(QStringLiteral("ab"), QStringLiteral("abc")) < 0);
    QVERIFY(IptvListDecoder::_alphaCompare(QString(), QStringLiteral("a")) < 0);
    QVERIFY(IptvListDecoder::_alphaCompare(QStringLiteral("zz"), arabic) > 0);
    // _startsArabic skips leading whitespace. It accepts letters from the Arabic Supplement block
    // (U+0750) and from Arabic Presentation Forms-B (U+FE70). A blank-only string and a Hebrew
    // letter do not count.
    QVERIFY(IptvListDecoder::_startsArabic(QString::fromUtf8("\t\u0750x")));
    QVERIFY(IptvListDecoder::_startsArabic(QString::fromUtf8("\uFE70")));
    QVERIFY(!IptvListDecoder::_startsArabic(QStringLiteral("   ")));
    QVERIFY(!IptvListDecoder::_startsArabic(QString::fromUtf8("\u05D0"))); // Hebrew
}

void tst_IpTvApi::listReplies_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("errorLine"); // null: none expected

    // A null QString marks the rows that expect no error line; the test checks isNull, so an empty
    // string would not do.
    const QString none;
    QTest::newRow("categories 204") << "getCategories" << 204 << QByteArray() << none;
    QTest::newRow("categories 200 empty body") << "getCategories" << 200 << QByteArray() << none;
    QTest::newRow("categories 404") << "getCategories" << 404 << QByteArray("[]")
                                    << "Error get_live_categories: HTTP status 404";
    QTest::newRow("categories an object") << "getCategories" << 200 << QByteArray("{}")
                                          << "Error get_live_categories: expected a list, found an object";
    QTest::newRow("categories broken JSON") << "getCategories" << 200 << QByteArray("[{]")
                                            << "Error get_live_categories: not JSON";
    // The bracketed index names the bad entry: [1] is the number 5 that follows the valid object.
    QTest::newRow("movies element a number") << "getMovieChannels" << 200 << QByteArray(R"([{"name":"A"},5])")
                                             << "Error Channel 7: [1]: expected an object, found a number";
    // Text after a complete list makes the whole body invalid JSON, not just its tail.
    QTest::newRow("series bad tail") << "getSeriesChannels" << 200 << QByteArray(R"([{"name":"A"}] x)")
                                     << "Error Channel Series 7: not JSON";
    QTest::newRow("live 500") << "getLiveChannels" << 500 << QByteArray() << "Error Channel 7: HTTP status 500";
    // A 206 is read like a 200 by the list calls, whereas the guide accepts only 200.
    QTest::newRow("live 206") << "getLiveChannels" << 206 << named({"A"}) << none;
    QTest::newRow("live empty body") << "getLiveChannels" << 200 << QByteArray() << none;
}

// Each row must send exactly one request, with no retry. Any error line is matched by its prefix
// only.
void tst_IpTvApi::listReplies()
{
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, errorLine);

    ScriptServer server;
    server.setDefaultReply(ScriptReply::json(body, status));
    storeUser(server.baseUrl());
    LogCapture log;
    runOperation(operation);
    QCOMPARE(server.requests().size(), 1);
    // Only lines beginning with Error count, so other log output, such as size lines, is allowed.
    const QStringList errors = log.lines.filter(QRegularExpression(QStringLiteral("^Error")));
    if (errorLine.isNull()) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(errorLine), qPrintable(errors.first()));
    }
}

void tst_IpTvApi::jsonServedAsHtml_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("read");

    QTest::newRow("categories") << "getCategories" << true;
    QTest::newRow("live channels") << "getLiveChannels" << false;
    QTest::newRow("movies") << "getMovieChannels" << true;
    QTest::newRow("series") << "getSeriesChannels" << true;
    QTest::newRow("whole live catalogue") << "getAllLiveChannels" << true;
}

// The body is valid JSON but is labelled text/html. Categories, movies, series and the bulk live
// catalogue read both records anyway, while the per-category live list refuses it with exactly one
// error.
void tst_IpTvApi::jsonServedAsHtml()
{
    QFETCH(QString, operation);
    QFETCH(bool, read);

    ScriptServer server;
    ScriptReply html;
    html.body = named({"B", "A"});
    html.contentType = "text/html; charset=UTF-8";
    server.setDefaultReply(html);
    storeUser(server.baseUrl());
    LogCapture log;
    IpTvApi api;
    qsizetype count = 0;
    if (operation == QLatin1String("getCategories"))
        count = QCoro::waitFor(api.getCategories(QStringLiteral("get_live_categories"))).size();
    else if (operation == QLatin1String("getLiveChannels"))
        count = QCoro::waitFor(api.getLiveChannels(QStringLiteral("7"))).size();
    else if (operation == QLatin1String("getMovieChannels"))
        count = QCoro::waitFor(api.getMovieChannels(QStringLiteral("7"))).size();
    else if (operation == QLatin1String("getSeriesChannels"))
        count = QCoro::waitFor(api.getSeriesChannels(QStringLiteral("7"))).size();
    else
        count = QCoro::waitFor(api.getAllLiveChannels()).size();
    QCOMPARE(count, read ? 2 : 0);
    QCOMPARE(log.lines.filter(QStringLiteral("Error")).size(), read ? 0 : 1);
    if (operation == QLatin1String("getLiveChannels")) {
        // The refused body leaves no size line behind.
        QVERIFY(!log.lines.contains(QStringLiteral("SIZE: 2")));
        // Declared as JSON, the same body reads, with its size line.
        server.setDefaultReply(ScriptReply::json(named({"B", "A"})));
        // The same api object reads the body once its type is JSON, and sorts B, A into A, B.
        QCOMPARE(names(QCoro::waitFor(api.getLiveChannels(QStringLiteral("7")))), (QStringList{"A", "B"}));
        QVERIFY(log.lines.contains(QStringLiteral("SIZE: 2")));
    }
}

void tst_IpTvApi::oversizedRepliesFailEarly_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("logPrefix");
    QTest::addColumn<qint64>("cap");
    // With mb = 1048576 bytes, the guide row expects 2097152 in its log line and the login row
    // 1048576.
    constexpr qint64 mb = 1024 * 1024;
    QTest::newRow("guide") << "guide" << "Error EPG Series 14: " << 2 * mb;
    QTest::newRow("movie details") << "movie" << "Error Movie 12: " << 8 * mb;
    QTest::newRow("series details") << "series" << "Error MovSerie 13: " << 8 * mb;
    QTest::newRow("categories") << "categories" << "Error get_vod_categories: " << 8 * mb;
    QTest::newRow("login") << "login" << "Error: " << 1 * mb;
}

// A guide, a details reply or an account is never tens of megabytes: a body over its kind's cap
// fails as it arrives.
void tst_IpTvApi::oversizedRepliesFailEarly()
{
    QFETCH(QString, operation);
    QFETCH(QString, logPrefix);
    QFETCH(qint64, cap);
    ScriptServer server;
    // The login row also stores a user, but its request goes through AuthApi to the address it is
    // given.
    storeUser(server.baseUrl());
    // One byte over the cap, for example 2097153 spaces for the guide. The error must come from
    // size alone, not from the content.
    ScriptReply big = ScriptReply::json(QByteArray(qsizetype(cap + 1), ' '));
    big.contentType = "application/octet-stream";
    server.setDefaultReply(big);
    LogCapture log;
    IpTvApi api;

    if (operation == QLatin1String("guide"))
        QVERIFY(QCoro::waitFor(api.getEPGbyStreamId(QStringLiteral("14"))).isEmpty());
    else if (operation == QLatin1String("movie"))
        QCOMPARE(QCoro::waitFor(api.getMovieDetails(QStringLiteral("12"))), std::nullopt);
    else if (operation == QLatin1String("series"))
        QCOMPARE(QCoro::waitFor(api.getSerieDetails(QStringLiteral("13"))), std::nullopt);
    else if (operation == QLatin1String("categories"))
        QVERIFY(QCoro::waitFor(api.getCategories(QStringLiteral("get_vod_categories"))).isEmpty());
    else
        QVERIFY(!QCoro::waitFor(AuthApi().registerUser(QStringLiteral("kid"), QStringLiteral("pw"),
                                                       server.baseUrl().toString())));

    const QString expected = logPrefix + QStringLiteral("reply body over %1 bytes refused (127.0.0.1)").arg(cap);
    QVERIFY2(log.lines.contains(expected), qPrintable(log.lines.join(u'|')));
}

void tst_IpTvApi::detailsAndGuide()
{
    ScriptServer server;
    storeUser(server.baseUrl());
    LogCapture log;
    IpTvApi api;

    // An empty body fails all three calls, with one error line each, in call order.
    server.setDefaultReply(ScriptReply::json(QByteArray()));
    QCOMPARE(QCoro::waitFor(api.getMovieDetails(QStringLiteral("12"))), std::nullopt); // absent body: "[]"
    QCOMPARE(QCoro::waitFor(api.getSerieDetails(QStringLiteral("13"))), std::nullopt); // absent body: no JSON
    QCOMPARE(QCoro::waitFor(api.getEPGbyStreamId(QStringLiteral("14"))).size(), 0);
    QCOMPARE(log.lines.size(), 3);
    QVERIFY(log.lines[0].startsWith(QStringLiteral("Error Movie 12: ")));
    QVERIFY(log.lines[1].startsWith(QStringLiteral("Error MovSerie 13: ")));
    QVERIFY(log.lines[2].startsWith(QStringLiteral("Error EPG Series 14: ")));

    log.lines.clear();
    server.setDefaultReply(ScriptReply::json(R"({"info":null,"movie_data":null})"));
    // An object whose parts are null still counts as a details reply.
    QVERIFY(QCoro::waitFor(api.getMovieDetails(QStringLiteral("12"))).has_value());
    server.setDefaultReply(ScriptReply::json(R"({"seasons":[],"episodes":{}})"));
    QVERIFY(QCoro::waitFor(api.getSerieDetails(QStringLiteral("13"))).has_value());
    // Two entries in epg_listings give two guide items, and the only log line is their count.
    server.setDefaultReply(ScriptReply::json(R"({"epg_listings":[{"title":"Yg=="},{"title":"Yw=="}]})"));
    const QList<EpgModel> guide = QCoro::waitFor(api.getEPGbyStreamId(QStringLiteral("14")));
    QCOMPARE(guide.size(), 2);
    QCOMPARE(guide[0].title, QStringLiteral("Yg==")); // the server's order, not sorted
    QCOMPARE(log.lines, QStringList{QStringLiteral("EPG length: 2")});

    // A single non-object entry in epg_listings empties the whole guide.
    server.setDefaultReply(ScriptReply::json(R"({"epg_listings":[{"title":"a"},[]]})"));
    QCOMPARE(QCoro::waitFor(api.getEPGbyStreamId(QStringLiteral("14"))).size(), 0);
    server.setDefaultReply(ScriptReply::json(R"({"epg_listings":[]})", 202));
    log.lines.clear();
    QCOMPARE(QCoro::waitFor(api.getEPGbyStreamId(QStringLiteral("14"))).size(), 0);
    QVERIFY(log.lines.isEmpty()); // only 200 succeeds, without an error line for other 2xx
}

void tst_IpTvApi::oneBadValueKeepsTheReply_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("body");
    // Channels read, or 1 for a details reply read.
    QTest::addColumn<int>("items");

    // Forty channels, the eighth with one bad byte or one number beyond range.
    const auto channels = [](const QByteArray &odd) {
        // Builds forty records. Only record 7 gets the odd field before its closing brace, giving
        // {"stream_id":"7","name":"C7" followed by that field and then }.
        QByteArray list = "[";
        for (int i = 0; i < 40; ++i)
            list += (i ? "," : "") + QByteArray(R"({"stream_id":")") + QByteArray::number(i) + R"(","name":"C)"
                + QByteArray::number(i) + '"' + (i == 7 ? odd : QByteArray()) + "}";
        return list + "]";
    };
    // The byte 0xFF is never valid in UTF-8, so the decoder must replace it; the test expects
    // U+FFFD in its place.
    const QByteArray badByte = R"(,"epg_channel_id":"x)" + QByteArray("\xFF") + '"';
    // A 21-digit integer is too large for 64 bits, and 1e400 and -1e999 lie beyond a double's
    // range.
    const QByteArray bigNumber = R"(,"num":123456789012345678901)";
    QTest::newRow("category, bad byte") << "getLiveChannels" << channels(badByte) << 40;
    QTest::newRow("category, big number") << "getMovieChannels" << channels(bigNumber) << 40;
    QTest::newRow("whole catalogue, bad byte") << "getAllSeries" << channels(badByte) << 40;
    QTest::newRow("whole catalogue, big number") << "getAllLiveChannels" << channels(R"(,"num":1e400)") << 40;
    QTest::newRow("categories, bad byte") << "getCategories" << channels(badByte) << 40;
    // (Bad bytes stand outside the raw strings, which would keep their escapes as text.)
    QTest::newRow("movie details") << "getMovieDetails"
                                   << QByteArray(R"({"info":{"plot":"a)" "\xC3" R"((b","rating":1e400},"movie_data":null})")
                                   << 1;
    // The series row carries both a bad byte in its name and a rating below a double's range, yet
    // must still count as one reply read.
    QTest::newRow("series details")
        << "getSerieDetails"
        << QByteArray(R"({"seasons":[],"episodes":{},"info":{"name":")" "\xFF" R"(","rating":-1e999}})") << 1;
    // Two guide entries, one with a bad title byte and one with an out-of-range start, and both
    // must be kept.
    QTest::newRow("guide") << "getEPGbyStreamId"
                           << QByteArray(R"({"epg_listings":[{"title":")" "\xFF" R"("},{"start_timestamp":1e400}]})")
                           << 2;
}

// One invalid UTF-8 byte or one number beyond range costs that value, not the whole reply.
void tst_IpTvApi::oneBadValueKeepsTheReply()
{
    // Any Error line fails the row. Where the result type exposes the spoiled field, the test
    // checks what that field became.
    QFETCH(QString, operation);
    QFETCH(QByteArray, body);
    QFETCH(int, items);

    ScriptServer server;
    server.setDefaultReply(ScriptReply::json(body));
    storeUser(server.baseUrl());
    LogCapture log;
    IpTvApi api;
    int got = -1;
    if (operation == QLatin1String("getLiveChannels")) {
        const QList<ChannelLive> live = QCoro::waitFor(api.getLiveChannels(QStringLiteral("7")));
        got = int(live.size());
        // The bad byte in C7's epg_channel_id becomes U+FFFD, and the "x" before it stays.
        for (const ChannelLive &c : live)
            if (c.name == QLatin1String("C7"))
                QCOMPARE(c.epgChannelId, QStringLiteral("x\uFFFD"));
    } else if (operation == QLatin1String("getMovieChannels")) {
        got = int(QCoro::waitFor(api.getMovieChannels(QStringLiteral("7"))).size());
    } else if (operation == QLatin1String("getAllSeries")) {
        got = int(QCoro::waitFor(api.getAllSeries()).size());
    } else if (operation == QLatin1String("getAllLiveChannels")) {
        const QList<ChannelLive> live = QCoro::waitFor(api.getAllLiveChannels());
        got = int(live.size());
        // The out-of-range number is kept as the text it was sent as, 1e400.
        for (const ChannelLive &c : live)
            if (c.name == QLatin1String("C7"))
                QCOMPARE(c.num, QStringLiteral("1e400"));
    } else if (operation == QLatin1String("getCategories")) {
        got = int(QCoro::waitFor(api.getCategories(QStringLiteral("get_live_categories"))).size());
    } else if (operation == QLatin1String("getMovieDetails")) {
        const std::optional<MovieDetail> movie = QCoro::waitFor(api.getMovieDetails(QStringLiteral("12")));
        got = movie ? 1 : 0;
        if (movie) {
            // The byte \xC3 opens a two-byte sequence that "(" cannot continue, so only that byte
            // turns into U+FFFD and "(b" survives. The rating keeps its text 1e400.
            QCOMPARE(movie->info->plot, std::optional<QString>(QStringLiteral("a\uFFFD(b")));
            QCOMPARE(movie->info->rating, std::optional<QString>(QStringLiteral("1e400")));
        }
    } else if (operation == QLatin1String("getSerieDetails")) {
        got = QCoro::waitFor(api.getSerieDetails(QStringLiteral("13"))) ? 1 : 0;
    } else {
        got = int(QCoro::waitFor(api.getEPGbyStreamId(QStringLiteral("14"))).size());
    }
    QVERIFY2(log.lines.filter(QStringLiteral("Error")).isEmpty(), qPrintable(log.lines.join(QLatin1Char('\n'))));
    QCOMPARE(got, items);
}

void tst_IpTvApi::perCategoryListsAreCapped_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *op : {"getCategories", "getLiveChannels", "getMovieChannels", "getSeriesChannels"})
        QTest::newRow(op) << QString::fromLatin1(op);
}

void tst_IpTvApi::perCategoryListsAreCapped()
{
    QFETCH(QString, operation);

    // More items than the cap, in descending order: the first ones of the server's order are
    // kept, then sorted.
    QStringList all;
    // The names are zero-padded to five digits, so text order equals number order. With a cap of
    // 5000, the server sends n06000 down to n00001. The first 5000 are n06000 to n01001, which are
    // expected sorted as n01001 to n06000.
    for (int i = 0; i < IpTvApi::kCatalogueCap + 1000; ++i)
        all << QStringLiteral("n%1").arg(IpTvApi::kCatalogueCap + 1000 - i, 5, 10, QLatin1Char('0'));
    QStringList expected = all.mid(0, IpTvApi::kCatalogueCap);
    std::sort(expected.begin(), expected.end());

    ScriptServer server;
    server.setDefaultReply(ScriptReply::json(named(all)));
    storeUser(server.baseUrl());
    LogCapture log;
    IpTvApi api;
    QStringList got;
    if (operation == QLatin1String("getCategories")) {
        got = names(QCoro::waitFor(api.getCategories(QStringLiteral("get_live_categories"))));
    } else if (operation == QLatin1String("getLiveChannels")) {
        got = names(QCoro::waitFor(api.getLiveChannels(QStringLiteral("7"))));
        // The count received is the whole list's, past the cap.
        QVERIFY2(log.lines.contains(QStringLiteral("SIZE: %1").arg(all.size())), qPrintable(log.lines.join('\n')));
    } else if (operation == QLatin1String("getMovieChannels")) {
        // Movie names are optional, and a missing name counts as empty.
        for (const ChannelMovie &m : QCoro::waitFor(api.getMovieChannels(QStringLiteral("7"))))
            got << m.name.value_or(QString());
    } else {
        for (const ChannelSerie &m : QCoro::waitFor(api.getSeriesChannels(QStringLiteral("7"))))
            got << m.name;
    }
    QCOMPARE(got.size(), expected.size());
    QCOMPARE(got, expected);
}

void tst_IpTvApi::passwordNeverLogged_data()
{
    QTest::addColumn<QString>("failure");
    for (const char *f : {"refused", "404", "timeout", "broken body", "html", "login refused", "login timeout"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void tst_IpTvApi::passwordNeverLogged()
{
    QFETCH(QString, failure);

    // A receive limit of 80 ms makes the 400 ms delay in the timeout rows fail the request, while
    // connecting still has two seconds.
    HttpClient::setBaseTimeouts(2000ms, 80ms);
    auto server = std::make_unique<ScriptServer>();
    ScriptReply reply = ScriptReply::json("[]", 200);
    if (failure == QLatin1String("404"))
        reply.status = 404;
    else if (failure.endsWith(QLatin1String("timeout")))
        reply.delayMs = 400;
    else if (failure == QLatin1String("broken body"))
        reply.body = "[{\"name\":";
    else if (failure == QLatin1String("html"))
        reply = ScriptReply::text(named({"A"}));
    else if (failure == QLatin1String("login refused"))
        reply.status = 401;
    server->setDefaultReply(reply);
    const QUrl base = server->baseUrl();
    storeUser(base);
    // Only the log's own list of secrets is cleared: what remains must not need it.
    LogCapture log;
    // Dropping the server after its address is stored leaves nothing listening there, so every
    // connection is refused.
    if (failure == QLatin1String("refused"))
        server.reset();

    if (failure.startsWith(QLatin1String("login"))) {
        // Clearing the log's secrets before each call means redaction cannot hide the password, so
        // a leak in any message would show.
        DebugLog::clearSecrets();
        QCOMPARE(QCoro::waitFor(AuthApi().registerUser(QStringLiteral("kid user"), kPassword, base.toString())),
                 std::nullopt);
    } else {
        for (const QString &op : kOperations) {
            DebugLog::clearSecrets();
            // Clearing the memo makes each bulk operation send its request again instead of
            // answering from an earlier load.
            IpTvApi::clearCatalogueMemo();
            runOperation(op);
        }
    }
    // At least one failure must be logged; otherwise the scan below would check nothing.
    QVERIFY(!log.lines.filter(QStringLiteral("Error")).isEmpty());
    for (const QString &line : std::as_const(log.lines)) {
        QVERIFY2(!line.contains(kPassword), qPrintable(line));
        QVERIFY2(!line.contains(QString::fromLatin1(kEncodedPassword)), qPrintable(line));
        // Catches a message that holds only the start of the raw password.
        QVERIFY2(!line.contains(QStringLiteral("p+ss")), qPrintable(line));
    }
}

void tst_IpTvApi::concurrentFirstCallsShareOneRequest()
{
    ScriptServer server;
    ScriptReply slow = ScriptReply::json(named({"B", "A"}));
    slow.delayMs = 200;
    server.setDefaultReply(slow);
    storeUser(server.baseUrl());

    // Both tasks exist before either is awaited, and the reply takes 200 ms, so the second call
    // comes while the first load is pending. A single recorded request shows that they share it.
    QCoro::Task<QList<ChannelLive>> first = IpTvApi().getAllLiveChannels();
    QCoro::Task<QList<ChannelLive>> second = IpTvApi().getAllLiveChannels();
    const QList<ChannelLive> a = QCoro::waitFor(std::move(first));
    const QList<ChannelLive> b = QCoro::waitFor(std::move(second));
    QCOMPARE(names(a), (QStringList{"A", "B"}));
    QCOMPARE(a, b);
    QCOMPARE(server.requests().size(), 1);

    // Finished loads are kept: later callers get the same list without a request.
    QCOMPARE(QCoro::waitFor(IpTvApi().getAllLiveChannels()), a);
    QCOMPARE(server.requests().size(), 1);
    // Each kind has its own memo.
    QCoro::waitFor(IpTvApi().getAllMovies());
    QCOMPARE(server.requests().size(), 2);
}

void tst_IpTvApi::bulkErrorForgetsWithoutFallback()
{
    ScriptServer server;
    server.setDefaultReply(ScriptReply::json("{}", 500));
    storeUser(server.baseUrl());
    LogCapture log;
    // A 500 is an error, not an empty catalogue. There is no fallback to the categories and
    // nothing is memoised.
    QVERIFY(QCoro::waitFor(IpTvApi().getAllSeries()).isEmpty());
    QCOMPARE(server.requests().size(), 1); // no categories, no per-category requests
    QCOMPARE(log.lines, QStringList{QStringLiteral("Error getAllSeries: HTTP status 500")});

    // Forgotten: the next call loads again, and this time succeeds and stays.
    server.setDefaultReply(ScriptReply::json(named({"S"})));
    QCOMPARE(QCoro::waitFor(IpTvApi().getAllSeries()).size(), 1);
    QCOMPARE(QCoro::waitFor(IpTvApi().getAllSeries()).size(), 1);
    // Two requests in all: the failed one and the successful reload. The third call was answered
    // from the memo.
    QCOMPARE(server.requests().size(), 2);

    // A bulk body of the wrong shape is an error too.
    server.setDefaultReply(ScriptReply::json(R"({"a":1})"));
    log.lines.clear();
    QVERIFY(QCoro::waitFor(IpTvApi().getAllMovies()).isEmpty());
    QCOMPARE(server.requests().size(), 3);
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(log.lines.first().startsWith(QStringLiteral("Error getAllMovies: ")));
}

void tst_IpTvApi::bulkCapKeepsServerOrderThenSorts()
{
    QStringList served;
    // Builds 8000 names, from Ch 07999 down to Ch 00000. The first 5000 in server order run down
    // to Ch 03000, so once sorted they span Ch 03000 to Ch 07999. Sorting all 8000 before capping
    // would have started at Ch 00000.
    for (int i = 0; i < 8000; ++i)
        served << QStringLiteral("Ch %1").arg(7999 - i, 5, 10, QLatin1Char('0'));
    ScriptServer server;
    ScriptReply reply = ScriptReply::json(named(served));
    reply.contentType = "application/json; charset=utf-8"; // the test server leaves this uncompressed
    server.setDefaultReply(reply);
    storeUser(server.baseUrl());
    const QStringList got = names(QCoro::waitFor(IpTvApi().getAllLiveChannels()));
    QCOMPARE(got.size(), 5000);
    QCOMPARE(got.first(), QStringLiteral("Ch 03000"));
    QCOMPARE(got.last(), QStringLiteral("Ch 07999"));
    QVERIFY(std::is_sorted(got.begin(), got.end()));
}

void tst_IpTvApi::largeBulkDecodedWhileArrivingMatchesAWholeDecode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("valid");
    // Over 4 MiB, so the first records are decoded while the rest arrives.
    const QByteArray catalogue = liveStreamsReply(15000);
    QVERIFY(catalogue.size() > 4 * 1024 * 1024);
    QTest::newRow("valid") << catalogue << true;
    QByteArray broken = catalogue;
    // Inserts a record with the invalid literal tru just before the body's last byte, after every
    // record the cap keeps.
    broken.insert(broken.size() - 1, ",{\"name\":tru}");
    QTest::newRow("broken near the end") << broken << false;
}

// The whole catalogue comes out as decoding the complete body gives it, and a fault far past the
// cap still fails it.
void tst_IpTvApi::largeBulkDecodedWhileArrivingMatchesAWholeDecode()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, valid);
    ScriptServer server;
    ScriptReply reply = ScriptReply::json(body);
    reply.contentType = "application/json; charset=utf-8"; // the test server leaves this uncompressed
    server.setDefaultReply(reply);
    storeUser(server.baseUrl());
    const QList<ChannelLive> got = QCoro::waitFor(IpTvApi().getAllLiveChannels());
    // The reference decode reads the complete body at once with the same cap. The streamed result
    // must equal its items, which are empty when the body fails.
    const DecodedList<ChannelLive> whole = IptvListDecoder::decode<ChannelLive>(body, IpTvApi::kCatalogueCap);
    QCOMPARE(whole.ok(), valid);
    QCOMPARE(got.size(), valid ? IpTvApi::kCatalogueCap : 0);
    QVERIFY(got == whole.items);
}

void tst_IpTvApi::fallbackGroupsInCategoryOrder()
{
    IptvStandIn iptv;
    storeUser(iptv.baseUrl());
    using R = IptvStandIn::Reply;
    // An empty bulk list is what starts the fallback through the categories.
    iptv.answer(QStringLiteral("get_vod_streams"), {R{200, "[]"}});
    // Seven categories in scrambled order: sorted, they make a group of five and one of two.
    iptv.answer(QStringLiteral("get_vod_categories"),
                {R{200, named({"c7", "c3", "c1", "c5", "c2", "c6", "c4"})}});
    // The first category answers last; c2 is empty once, c4 stays empty.
    iptv.answer(QStringLiteral("get_vod_streams/c1"), {R{200, named({"m1b", "m1a"}), 400}});
    iptv.answer(QStringLiteral("get_vod_streams/c2"), {R{200, "[]", 100}, R{200, named({"m2"}), 100}});
    iptv.answer(QStringLiteral("get_vod_streams/c3"), {R{200, named({"m3"}), 100}});
    iptv.answer(QStringLiteral("get_vod_streams/c4"), {R{200, "[]", 100}});
    iptv.answer(QStringLiteral("get_vod_streams/c5"), {R{200, named({"m5", "m1a"}), 100}});
    iptv.answer(QStringLiteral("get_vod_streams/c6"), {R{200, named({"m6"}), 100}});
    iptv.answer(QStringLiteral("get_vod_streams/c7"), {R{200, named({"m7"}), 100}});

    QStringList got;
    for (const ChannelMovie &m : QCoro::waitFor(IpTvApi().getAllMovies()))
        got << m.name.value_or(QString());
    // Category order, each list in its own name order, not sorted again, duplicates kept.
    QCOMPARE(got, (QStringList{"m1a", "m1b", "m2", "m3", "m1a", "m5", "m6", "m7"}));

    const QStringList keys = iptv.keys();
    // The bulk request comes first, then the categories, and nothing precedes them.
    QCOMPARE(keys.mid(0, 2), (QStringList{"get_vod_streams", "get_vod_categories"}));
    // An empty category is asked once more. c2 yields m2 on its second answer, c4 is still empty
    // after two, and c1 answers once.
    QCOMPARE(keys.count(QStringLiteral("get_vod_streams/c2")), 2);
    QCOMPARE(keys.count(QStringLiteral("get_vod_streams/c4")), 2);
    QCOMPARE(keys.count(QStringLiteral("get_vod_streams/c1")), 1);
    // The total is 2 + 7 + 2 = 11 keys: bulk, categories, the seven categories and the two
    // retries.
    QCOMPARE(keys.size(), 2 + 7 + 2);
    // The second group starts only when the whole first one, retries included, has finished.
    const auto lastOfFirstGroup = std::max({keys.lastIndexOf(QStringLiteral("get_vod_streams/c1")),
                                            keys.lastIndexOf(QStringLiteral("get_vod_streams/c2")),
                                            keys.lastIndexOf(QStringLiteral("get_vod_streams/c4"))});
    QVERIFY(keys.indexOf(QStringLiteral("get_vod_streams/c6")) > lastOfFirstGroup);
    QVERIFY(keys.indexOf(QStringLiteral("get_vod_streams/c7")) > lastOfFirstGroup);
    // Five requests ran at once, the size of a group, and never more.
    QCOMPARE(iptv.maxInFlight(), 5);

    iptv.clear();
    // The memo answers with all 8 items and sends no request at all.
    QCOMPARE(QCoro::waitFor(IpTvApi().getAllMovies()).size(), 8);
    QVERIFY(iptv.keys().isEmpty());
}

// Once the fallback holds the cap's worth of items, the categories left are not asked.
void tst_IpTvApi::fallbackStopsAskingAtTheCap()
{
    IptvStandIn iptv;
    storeUser(iptv.baseUrl());
    using R = IptvStandIn::Reply;
    iptv.answer(QStringLiteral("get_live_streams"), {R{200, "[]"}});
    QStringList cats;
    // Padded as c01 to c12, so name order matches number order.
    for (int c = 1; c <= 12; ++c)
        cats << QStringLiteral("c%1").arg(c, 2, 10, QLatin1Char('0'));
    iptv.answer(QStringLiteral("get_live_categories"), {R{200, named(cats)}});
    // 1200 items a category: the first group of five brings 6000, past the cap.
    for (const QString &c : std::as_const(cats)) {
        QStringList items;
        for (int i = 0; i < 1200; ++i)
            items << c + QStringLiteral("-%1").arg(i, 4, 10, QLatin1Char('0'));
        iptv.answer(QStringLiteral("get_live_streams/") + c, {R{200, named(items)}});
    }

    // The first group, c01 to c05, brings 6000 items. Cut to 5000, it keeps c01 to c04 whole (4800
    // items) and the first 200 of c05, ending at c05-0199.
    const QList<ChannelLive> all = QCoro::waitFor(IpTvApi().getAllLiveChannels());
    QCOMPARE(all.size(), IpTvApi::kCatalogueCap);
    QCOMPARE(all.first().name, QStringLiteral("c01-0000"));
    QCOMPARE(all.last().name, QStringLiteral("c05-0199"));
    const QStringList keys = iptv.keys();
    // Only the five categories of the first group were asked.
    QCOMPARE(keys.filter(QStringLiteral("get_live_streams/")).size(), 5);
    QVERIFY(!keys.contains(QStringLiteral("get_live_streams/c06")));
}

void tst_IpTvApi::emptyFallbackStaysMemoised()
{
    IptvStandIn iptv;
    storeUser(iptv.baseUrl());
    using R = IptvStandIn::Reply;
    iptv.answer(QStringLiteral("get_live_streams"), {R{200, "[]"}});
    iptv.answer(QStringLiteral("get_live_categories"), {R{200, named({"a", "b", "c"})}});
    for (const char *c : {"a", "b", "c"})
        iptv.answer(QStringLiteral("get_live_streams/") + QLatin1String(c), {R{200, "[]"}});
    QVERIFY(QCoro::waitFor(IpTvApi().getAllLiveChannels()).isEmpty());
    // Eight keys: bulk, categories, and each of a, b and c asked twice, because an empty category
    // is retried.
    QCOMPARE(iptv.keys().size(), 2 + 3 * 2);
    iptv.clear();
    // An empty result is still memoised, so the second call sends nothing.
    QVERIFY(QCoro::waitFor(IpTvApi().getAllLiveChannels()).isEmpty());
    QVERIFY(iptv.keys().isEmpty());

    // Only clearing the memo loads again.
    IpTvApi::clearCatalogueMemo();
    QCoro::waitFor(IpTvApi().getAllLiveChannels());
    QCOMPARE(iptv.keys().value(0), QStringLiteral("get_live_streams"));
}

void tst_IpTvApi::noCategoriesForgets()
{
    IptvStandIn iptv;
    storeUser(iptv.baseUrl());
    using R = IptvStandIn::Reply;
    // A 204 with no body reads as an empty bulk list and starts the fallback, unlike the 500 in
    // bulkErrorForgetsWithoutFallback.
    iptv.answer(QStringLiteral("get_series"), {R{204, ""}});
    iptv.answer(QStringLiteral("get_series_categories"), {R{200, "[]"}, R{500, ""}});
    QVERIFY(QCoro::waitFor(IpTvApi().getAllSeries()).isEmpty());
    QVERIFY(QCoro::waitFor(IpTvApi().getAllSeries()).isEmpty()); // categories fail this time
    // Neither the empty category list nor the failed one is memoised, so the second call repeats
    // both requests in the same order.
    QCOMPARE(iptv.keys(), (QStringList{"get_series", "get_series_categories", "get_series", "get_series_categories"}));
}

void tst_IpTvApi::bulkGetsTheLongReceiveLimit()
{
    // Scaled down: with a base receive limit of 500 ms the bulk request gets 1500 ms. The replies
    // keep half a second or more from either limit, so a loaded machine cannot blur the two.
    HttpClient::setBaseTimeouts(2000ms, 500ms);
    ScriptServer server;
    ScriptReply slow = ScriptReply::json(named({"A"}));
    slow.delayMs = 1000;
    server.setDefaultReply(slow);
    storeUser(server.baseUrl());
    LogCapture log;
    // A 1000 ms delay is within the bulk limit of 1500 ms but past the base limit of 500 ms, so
    // only the per-category call times out.
    QCOMPARE(QCoro::waitFor(IpTvApi().getAllLiveChannels()).size(), 1);
    QVERIFY(QCoro::waitFor(IpTvApi().getLiveChannels(QStringLiteral("7"))).isEmpty()); // base limit
    QVERIFY(log.lines.last().startsWith(QStringLiteral("Error Channel 7: receive timeout")));

    slow.delayMs = 2500;
    server.setDefaultReply(slow);
    server.clear();
    log.lines.clear();
    QVERIFY(QCoro::waitFor(IpTvApi().getAllMovies()).isEmpty());
    // The count covers only this call, and the 1500 ms in the message is three times the base
    // limit.
    QCOMPARE(server.requests().size(), 1); // timed out: no fallback
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(log.lines.first().startsWith(QStringLiteral("Error getAllMovies: receive timeout after 1500 ms")));
    slow.delayMs = 0;
    server.setDefaultReply(slow);
    // A timeout is not memoised, so a fast reply now loads.
    QCOMPARE(QCoro::waitFor(IpTvApi().getAllMovies()).size(), 1); // tried again
}

void tst_IpTvApi::drippingBulkFailsWithinItsBound()
{
    // Scaled down: the bulk request's receive limit is 900 ms, so each 900 ms after the headers
    // must bring 921 bytes (1 KiB/s), while a byte every 100 ms would keep it going for 10 s.
    HttpClient::setBaseTimeouts(300ms, 300ms);
    StreamReply drip;
    drip.size = 100;
    drip.dripIntervalMs = 100;
    drip.contentType = "application/json";
    StreamServer server(drip);
    storeUser(server.baseUrl());
    LogCapture log;
    QElapsedTimer clock;
    clock.start();

    QVERIFY(QCoro::waitFor(IpTvApi().getAllLiveChannels()).isEmpty());

    // Well under the ten seconds the drip would take to finish, which shows the rate bound, not
    // the drip's end, stopped it.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(log.lines.size(), 1); // no fallback to the categories
    QVERIFY2(log.lines.first().startsWith(QStringLiteral("Error getAllLiveChannels: reply slower than 921 bytes in 900 ms")),
             qPrintable(log.lines.first()));
}

void tst_IpTvApi::memoFollowsTheAccount()
{
    ScriptServer first;
    ScriptServer second;
    first.setDefaultReply(ScriptReply::json(named({"one"})));
    second.setDefaultReply(ScriptReply::json(named({"two"})));
    storeUser(first.baseUrl());
    // The first account's catalogue is loaded and memoised.
    QCOMPARE(names(QCoro::waitFor(IpTvApi().getAllLiveChannels())), QStringList{"one"});

    // Another server stored by any road: its own catalogue, never the last one's.
    storeUser(second.baseUrl());
    QCOMPARE(names(QCoro::waitFor(IpTvApi().getAllLiveChannels())), QStringList{"two"});
    // Another user on the same server.
    storeUser(second.baseUrl(), QStringLiteral("other"));
    QCOMPARE(names(QCoro::waitFor(IpTvApi().getAllLiveChannels())), QStringList{"two"});
    // Two requests, one for each account stored against this server, so the memo follows both the
    // server and the user name.
    QCOMPARE(second.requests().size(), 2);

    // A login as the account already stored keeps the catalogue.
    const QByteArray loginReply = R"({"user_info":{"username":"other","auth":1},"server_info":{}})";
    second.script("GET", QStringLiteral("/player_api.php"), ScriptReply::json(loginReply));
    QVERIFY(QCoro::waitFor(AuthApi().registerUser(QStringLiteral("other"), kPassword, second.baseUrl().toString())));
    second.script("GET", QStringLiteral("/player_api.php"), ScriptReply::json(named({"two"})));
    // Three requests: the login and nothing else. The catalogue came from the memo.
    QCoro::waitFor(IpTvApi().getAllLiveChannels());
    QCOMPARE(second.requests().size(), 3);

    // Signed out and paired again with the same account: the login finds no stored user and
    // starts the catalogue afresh.
    LocaleApi::clearDeviceSession();
    second.script("GET", QStringLiteral("/player_api.php"), ScriptReply::json(loginReply));
    QVERIFY(QCoro::waitFor(AuthApi().registerUser(QStringLiteral("other"), kPassword, second.baseUrl().toString())));
    second.script("GET", QStringLiteral("/player_api.php"), ScriptReply::json(named({"two", "three"})));
    // Five requests: the second login, then a fresh load that returns two channels.
    QCOMPARE(QCoro::waitFor(IpTvApi().getAllLiveChannels()).size(), 2);
    QCOMPARE(second.requests().size(), 5);
}

void tst_IpTvApi::loginStoresTheUser()
{
    ScriptServer server;
    server.setDefaultReply(ScriptReply::json(
        R"({"user_info":{"username":"kid user","password":"p+ss&w=rd#1 %","auth":1,"exp_date":null},)"
        R"("server_info":{"url":"iptv.example","port":"8080"}})"));
    LogCapture log;
    const std::optional<UserModel> user =
        QCoro::waitFor(AuthApi().registerUser(QStringLiteral("kid user"), kPassword, server.baseUrl().toString()));
    QVERIFY(user);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().path, QStringLiteral("/player_api.php"));
    // The login sends the user name before the password, the reverse of the catalogue requests.
    QCOMPARE(server.requests().first().query, "username=kid%20user&password=" + kEncodedPassword);
    // auth arrives as the number 1 and is stored as the text "1".
    QCOMPARE(user->userInfo->auth, QStringLiteral("1"));
    // No "server_url" in the reply: the address of the login.
    QCOMPARE(user->serverInfo->serverUrl, server.baseUrl().toString());
    // The returned model is also what was stored, and the success logs nothing.
    QCOMPARE(LocaleApi::getUser(), user);
    QVERIFY(log.lines.isEmpty());
}

void tst_IpTvApi::loginServerAddress_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("taken");

    // Only http and https, in any case, may replace the login address. Every other form falls back
    // to the address used for the login.
    QTest::newRow("https") << "https://cdn.example:8443" << true;
    QTest::newRow("http upper case") << "HTTP://other.example" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("no scheme") << "other.example:8080" << false;
    QTest::newRow("ftp") << "ftp://other.example" << false;
    QTest::newRow("number") << "8080" << false;
}

void tst_IpTvApi::loginServerAddress()
{
    QFETCH(QString, named);
    QFETCH(bool, taken);

    ScriptServer server;
    server.setDefaultReply(ScriptReply::json(
        QStringLiteral(R"({"user_info":{"username":"u","auth":1},"server_info":{"server_url":"%1"}})").arg(named).toUtf8()));
    const QString loginAddress = server.baseUrl().toString();
    const std::optional<UserModel> user =
        QCoro::waitFor(AuthApi().registerUser(QStringLiteral("u"), QStringLiteral("p"), loginAddress));
    QVERIFY(user);
    QCOMPARE(user->serverInfo->serverUrl, taken ? named : loginAddress);
    // The stored user carries the same address as the returned one.
    QCOMPARE(LocaleApi::getUser()->serverInfo->serverUrl, taken ? named : loginAddress);
}

void tst_IpTvApi::loginFailuresKeepTheStoredUser_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("errorLine");

    QTest::newRow("a JSON list") << 200 << QByteArray(R"([{"user_info":{}}])") << true;
    QTest::newRow("empty body") << 200 << QByteArray() << true;
    QTest::newRow("exp_date a number") << 200 << QByteArray(R"({"user_info":{"exp_date":5}})") << true;
    QTest::newRow("401") << 401 << QByteArray(R"({"user_info":{}})") << true;
    // A 203 fails like the others, but without an error line.
    QTest::newRow("203") << 203 << QByteArray(R"({"user_info":{}})") << false;
    // What panels send for wrong credentials: status 200, and an account that is not accepted.
    QTest::newRow("empty object") << 200 << QByteArray("{}") << true;
    QTest::newRow("auth 0") << 200 << QByteArray(R"({"user_info":{"auth":0}})") << true;
    QTest::newRow("auth text 0") << 200 << QByteArray(R"({"user_info":{"username":"u","auth":"0"},"server_info":{}})")
                                 << true;
    QTest::newRow("auth missing") << 200 << QByteArray(R"({"user_info":{"username":"u"},"server_info":{}})") << true;
    QTest::newRow("auth null") << 200 << QByteArray(R"({"user_info":{"auth":null},"server_info":{}})") << true;
    QTest::newRow("auth true") << 200 << QByteArray(R"({"user_info":{"auth":true},"server_info":{}})") << true;
    // auth must be the number 1 or the text "1". The values 1.0, true, null, 0 and "0", or a
    // missing auth, are all refused.
    QTest::newRow("auth 1.0") << 200 << QByteArray(R"({"user_info":{"auth":1.0},"server_info":{}})") << true;
    QTest::newRow("user_info null") << 200 << QByteArray(R"({"user_info":null,"server_info":{}})") << true;
    QTest::newRow("only server_info") << 200 << QByteArray(R"({"server_info":{"url":"x"}})") << true;
}

void tst_IpTvApi::loginAccepted_data()
{
    QTest::addColumn<QByteArray>("auth");
    QTest::newRow("number") << QByteArray("1");
    QTest::newRow("text") << QByteArray(R"("1")");
}

void tst_IpTvApi::loginAccepted()
{
    QFETCH(QByteArray, auth);

    ScriptServer server;
    // An older user is stored first, so the check below shows that the login replaces it.
    QVERIFY(LocaleApi::saveUser(userAt(QStringLiteral("http://old.example"), QStringLiteral("old"))));
    server.setDefaultReply(ScriptReply::json(R"({"user_info":{"username":"u","auth":)" + auth + R"(},"server_info":{}})"));
    const std::optional<UserModel> user =
        QCoro::waitFor(AuthApi().registerUser(QStringLiteral("u"), QStringLiteral("p"), server.baseUrl().toString()));
    QVERIFY(user);
    // Both forms are stored as the same text "1".
    QCOMPARE(user->userInfo->auth, QStringLiteral("1"));
    QCOMPARE(LocaleApi::getUser(), user);
}

void tst_IpTvApi::loginFailuresKeepTheStoredUser()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, errorLine);

    ScriptServer server;
    const UserModel before = userAt(QStringLiteral("http://old.example"), QStringLiteral("old"));
    // A user is stored before the attempt, so the check below shows that a failed login leaves it
    // as saved.
    QVERIFY(LocaleApi::saveUser(before));
    server.setDefaultReply(ScriptReply::json(body, status));
    LogCapture log;
    QCOMPARE(QCoro::waitFor(AuthApi().registerUser(QStringLiteral("u"), QStringLiteral("p"), server.baseUrl().toString())),
             std::nullopt);
    QCOMPARE(LocaleApi::getUser(), std::optional<UserModel>(before));
    // Rows marked false expect a silent failure. The others expect exactly one line beginning with
    // "Error: ".
    QCOMPARE(log.lines.size(), errorLine ? 1 : 0);
    if (errorLine)
        QVERIFY(log.lines.first().startsWith(QStringLiteral("Error: ")));
}

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_IpTvApi)
#include "tst_IpTvApi.moc"
