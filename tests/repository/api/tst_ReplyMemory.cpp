#include "platform/core/HttpClient.h"
#include "repository/api/AuthApi.h"
#include "repository/api/BackendClient.h"
#include "repository/api/IpTvApi.h"
#include "repository/api/TelegramApi.h"
#include "repository/api/YoutubeChannelApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/LogCapture.h"
#include "support/ScriptServer.h"
#include "support/TempStore.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <cstdio>
#include <qcoro/qcorotask.h>
#include <sys/resource.h>

// Peak memory of one IPTV call against a hostile reply of many tiny elements ("{}," or "0,"),
// each of which used to become a record of hundreds of bytes. The call runs in a child process
// (this program again, told by the environment), so that its high-water mark is its own: the
// server, and the reply's bytes, stay in the parent.
namespace {

const char *const kServerVariable = "ZELKA_REPLY_MEMORY_SERVER";
const char *const kOperationVariable = "ZELKA_REPLY_MEMORY_OPERATION";
// Size of the reply in megabytes; 24 in the suite, larger by hand.
const char *const kSizeVariable = "ZELKA_REPLY_MEMORY_MB";

qint64 maxRssBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// A reply of about `bytes` bytes: the prefix, the element repeated with commas, the suffix.
QByteArray flood(const QByteArray &prefix, const QByteArray &element, const QByteArray &suffix, qsizetype bytes)
{
    const qsizetype count = std::max<qsizetype>(1, (bytes - prefix.size() - suffix.size()) / (element.size() + 1));
    QByteArray body;
    body.reserve(prefix.size() + count * (element.size() + 1) + suffix.size());
    body += prefix;
    for (qsizetype i = 0; i < count; ++i) {
        if (i)
            body += ',';
        body += element;
    }
    body += suffix;
    return body;
}

// The child: one call against the parent's server, then "items=<n> before=<bytes> peak=<bytes>".
int runChild()
{
    TempStore store;
    if (!store.awaitOpen())
        return 2;
    const QString server = qEnvironmentVariable(kServerVariable);
    const QString operation = qEnvironmentVariable(kOperationVariable);
    UserModel user;
    user.userInfo = UserInfo{};
    user.userInfo->username = QStringLiteral("kid");
    user.userInfo->password = QStringLiteral("pw");
    user.serverInfo = ServerInfo{};
    user.serverInfo->serverUrl = server;
    if (!LocaleApi::saveUser(user) || !LocaleApi::saveDeviceToken(QStringLiteral("tok")))
        return 2;
    BackendClient::setBaseUrl(server);
    LogCapture log;
    const qint64 before = maxRssBytes();
    qsizetype items = -1;
    IpTvApi api;
    if (operation == QLatin1String("getLiveChannels"))
        items = QCoro::waitFor(api.getLiveChannels(QStringLiteral("7"))).size();
    else if (operation == QLatin1String("getMovieChannels"))
        items = QCoro::waitFor(api.getMovieChannels(QStringLiteral("7"))).size();
    else if (operation == QLatin1String("getEPGbyStreamId"))
        items = QCoro::waitFor(api.getEPGbyStreamId(QStringLiteral("7"))).size();
    else if (operation == QLatin1String("getSerieDetails"))
        items = QCoro::waitFor(api.getSerieDetails(QStringLiteral("7"))) ? 1 : 0;
    else if (operation == QLatin1String("getMovieDetails"))
        items = QCoro::waitFor(api.getMovieDetails(QStringLiteral("7"))) ? 1 : 0;
    else if (operation == QLatin1String("getPosts"))
        items = QCoro::waitFor(TelegramApi().getPosts()).size();
    else if (operation == QLatin1String("fetchVideos"))
        items = QCoro::waitFor(YoutubeChannelApi().fetchVideos(7, QStringLiteral("UC1"))).size();
    else if (operation == QLatin1String("registerUser"))
        items = QCoro::waitFor(AuthApi().registerUser(QStringLiteral("kid"), QStringLiteral("pw"), server)) ? 1 : 0;
    else
        return 2;
    std::printf("items=%lld before=%lld peak=%lld\n", qint64(items), before, maxRssBytes());
    for (const QString &line : std::as_const(log.lines))
        std::printf("log: %s\n", qPrintable(line));
    std::fflush(stdout);
    return 0;
}

} // namespace

class tst_ReplyMemory final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hugeReplyStaysNearItsSize_data();
    void hugeReplyStaysNearItsSize();
};

void tst_ReplyMemory::hugeReplyStaysNearItsSize_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QByteArray>("suffix");
    // Records kept: the per-category lists keep the cap; the documents fail as too large, or are
    // refused by their reply kind's body cap before they are read.
    QTest::addColumn<qsizetype>("items");
    // The reply's size in MiB; 0 takes the run's size (24 unless the environment names one).
    QTest::addColumn<int>("size");

    QTest::newRow("live category") << "getLiveChannels" << QByteArray("[") << QByteArray("{}") << QByteArray("]")
                                   << IpTvApi::kCatalogueCap << 0;
    QTest::newRow("movie category") << "getMovieChannels" << QByteArray("[") << QByteArray("{}") << QByteArray("]")
                                    << IpTvApi::kCatalogueCap << 0;
    QTest::newRow("guide") << "getEPGbyStreamId" << QByteArray(R"({"epg_listings":[)") << QByteArray("{}")
                           << QByteArray("]}") << qsizetype(0) << 0;
    QTest::newRow("series episodes") << "getSerieDetails" << QByteArray(R"({"episodes":{"1":[)") << QByteArray("{}")
                                     << QByteArray("]}}") << qsizetype(0) << 0;
    QTest::newRow("series seasons") << "getSerieDetails" << QByteArray(R"({"episodes":{)") << QByteArray(R"("1":[])")
                                    << QByteArray("}}") << qsizetype(0) << 0;
    QTest::newRow("movie backdrops") << "getMovieDetails" << QByteArray(R"({"info":{"backdrop_path":[)")
                                     << QByteArray("0") << QByteArray("]}}") << qsizetype(0) << 0;
    QTest::newRow("movie text field") << "getMovieDetails" << QByteArray(R"({"info":{"plot":[)") << QByteArray("0")
                                      << QByteArray("]}}") << qsizetype(1) << 6;
    QTest::newRow("login formats") << "registerUser" << QByteArray(R"({"user_info":{"auth":1,"allowed_output_formats":[)")
                                   << QByteArray("0") << QByteArray("]}}") << qsizetype(0) << 0;
    // The backend's lists: under their body cap the posts asked for are kept out of a flood of
    // two million, over it the reply is refused; a flood of videos is refused.
    QTest::newRow("posts under the cap") << "getPosts" << QByteArray(R"({"posts":[)") << QByteArray("{}") << QByteArray("]}")
                           << TelegramApi::kPostLimit << 6;
    QTest::newRow("posts over the cap") << "getPosts" << QByteArray(R"({"posts":[)") << QByteArray("{}") << QByteArray("]}")
                           << qsizetype(0) << 0;
    QTest::newRow("videos") << "fetchVideos" << QByteArray(R"({"videos":[)") << QByteArray("{}") << QByteArray("]}")
                            << qsizetype(0) << 0;
}

void tst_ReplyMemory::hugeReplyStaysNearItsSize()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, element);
    QFETCH(QByteArray, suffix);
    QFETCH(qsizetype, items);
    QFETCH(int, size);

    const qsizetype megabytes = size > 0 ? size
        : qEnvironmentVariableIntValue(kSizeVariable) > 0 ? qEnvironmentVariableIntValue(kSizeVariable) : 24;
    ScriptServer server;
    const QByteArray body = flood(prefix, element, suffix, megabytes * 1024 * 1024);
    ScriptReply reply = ScriptReply::json(body);
    // Declared as JSON, but not as a type the server compresses: the reply's own size crosses.
    reply.contentType = "application/vnd.flood+json";
    server.setDefaultReply(reply);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kServerVariable), server.baseUrl().toString());
    env.insert(QString::fromLatin1(kOperationVariable), operation);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 240000);
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    QCOMPARE(child.exitCode(), 0);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(R"(items=(-?\d+) before=(\d+) peak=(\d+))")).match(out);
    QVERIFY2(m.hasMatch(), qPrintable(out));
    const qint64 grown = m.captured(3).toLongLong() - m.captured(2).toLongLong();
    const double ratio = double(grown) / double(body.size());
    qInfo("%s: %lld-byte reply, peak grew by %lld MB (%.1f x the reply)", qPrintable(operation),
          qint64(body.size()), grown / (1024 * 1024), ratio);
    QVERIFY2(m.captured(1).toLongLong() == qint64(items), qPrintable(out));
    // Receiving holds the reply once or twice, the decoder's index four bytes per byte of it;
    // the records it once built for each element took two hundred times the reply.
    QVERIFY2(ratio < 16, qPrintable(out));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kOperationVariable))
        return runChild();
    tst_ReplyMemory test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ReplyMemory.moc"
