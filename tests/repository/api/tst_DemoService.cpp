// The clients against the local stand-in service (tools/demo-service), started from here on a
// free port: every operation must read the stand-in's sample data without a failure line.
#include "platform/core/DebugLog.h"
#include "platform/core/KeyValueStore.h"
#include "repository/api/AuthApi.h"
#include "repository/api/BackendClient.h"
#include "repository/api/DeviceApi.h"
#include "repository/api/IpTvApi.h"
#include "repository/api/IptvSessionApi.h"
#include "repository/api/TelegramApi.h"
#include "repository/api/TmdbApi.h"
#include "repository/api/UsageSessionApi.h"
#include "repository/api/YoutubeChannelApi.h"
#include "repository/locale/LocaleApi.h"
#include "support/DemoService.h"
#include "support/LogCapture.h"
#include "support/TempStore.h"

#include <QFileInfo>
#include <QTest>
#include <qcoro/qcorotask.h>

// Runs the repository's API clients against the demo service and checks each read against its
// sample data. initTestCase starts the service and points BackendClient at its base URL. The
// single test then pairs a device, saves the token and runs the backend calls. It logs in to IPTV
// with the credentials returned by pairing and reads the catalogue. It finishes by deactivating
// the device and scanning every captured log line. cleanupTestCase restores the base URL and stops
// the service.
class tst_DemoService final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyOperationReads();

private:
    // Shared by all three slots: started in initTestCase and stopped in cleanupTestCase.
    DemoService m_demo;
};

void tst_DemoService::initTestCase()
{
    const QString binary = DemoService::binary();
    // When the service is not part of the build, a missing binary skips the test case instead of
    // failing it.
    if (!QFileInfo::exists(binary)) {
        const QString missing = QStringLiteral("demo service not built (%1)").arg(binary);
        // Built with the tools (the default), a missing service must not pass as a skip.
        if (DemoService::partOfTheBuild()) QFAIL(qPrintable(missing));
        QSKIP(qPrintable(missing));
    }
    QString error;
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    // Every client created after this line talks to the demo service, so cleanupTestCase has to
    // undo this override.
    BackendClient::setBaseUrl(m_demo.baseUrl().toString());
}

void tst_DemoService::cleanupTestCase()
{
    BackendClient::restoreBaseUrl();
    m_demo.stop();
}

void tst_DemoService::everyOperationReads()
{
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    store->write(QStringLiteral("language_code"), "en_US");
    // Called before any catalogue read so that no earlier memo feeds the IpTvApi calls below.
    IpTvApi::clearCatalogueMemo();
    // Created before the first call so that the log lines of every operation are collected for the
    // scan at the end.
    LogCapture log;

    // Backend: pairing, then everything the token opens.
    DeviceApi device;
    // A wrong pairing code must give no identity but a non-empty message, before the valid code is
    // tried.
    const DeviceApi::PairResult refused =
        QCoro::waitFor(device.pairDevice(LocaleApi::getOrCreateDeviceIdentifier(), QStringLiteral("WRONG1")));
    QVERIFY(!refused.identity);
    QVERIFY(refused.message && !refused.message->isEmpty());
    const DeviceApi::PairResult paired =
        QCoro::waitFor(device.pairDevice(LocaleApi::getOrCreateDeviceIdentifier(), QStringLiteral("ZELKA1")));
    // On failure, the captured log is printed as the message.
    QVERIFY2(paired.identity, qPrintable(log.lines.join(QLatin1Char('\n'))));
    const DeviceIdentity identity = *paired.identity;
    // Saved before the calls below that take no token argument, such as fetchMyDevice.
    QVERIFY(LocaleApi::saveDeviceToken(identity.deviceToken));
    // These three values are dereferenced later by registerUser and by the final log scan, so they
    // must all be present.
    QVERIFY(identity.iptvUsername && identity.iptvPassword && identity.iptvServerUrl);

    QVERIFY(QCoro::waitFor(device.fetchMyDevice()));
    QVERIFY(QCoro::waitFor(device.fetchAuthBackground()));
    const QList<FamilyMember> members = QCoro::waitFor(device.fetchFamilyMembers(identity.deviceToken));
    // The sample data holds exactly two family members.
    QCOMPARE(members.size(), 2);
    const DeviceApi::EnterResult wrongPin =
        QCoro::waitFor(device.enterFamilyMember(identity.deviceToken, 12, QStringLiteral("9999")));
    // A wrong PIN for member 12 gives no member in first and a message in second.
    QVERIFY(!wrongPin.first && wrongPin.second);
    const DeviceApi::EnterResult entered =
        QCoro::waitFor(device.enterFamilyMember(identity.deviceToken, 12, QStringLiteral("1234")));
    QVERIFY(entered.first);
    QVERIFY(entered.first->youtubeChannels && !entered.first->youtubeChannels->isEmpty());
    // Uses the youtubeId of the first channel on the member entered with PIN 1234.
    QVERIFY(!QCoro::waitFor(YoutubeChannelApi().fetchVideos(12, entered.first->youtubeChannels->first().youtubeId))
                 .isEmpty());

    QCOMPARE(QCoro::waitFor(IptvSessionApi().verifyPin(QStringLiteral("0000"))).first, true);
    const IptvSessionApi::PinResult badPin = QCoro::waitFor(IptvSessionApi().verifyPin(QStringLiteral("1111")));
    QVERIFY(!badPin.first && badPin.second);
    // This call and the next are not checked for results; only their log lines matter, through the
    // final scan.
    QCoro::waitFor(IptvSessionApi().logWatchEvent(QStringLiteral("Owl School"), QStringLiteral("movie")));
    QCoro::waitFor(UsageSessionApi().logSection(12, QStringLiteral("tv"), QStringLiteral("Live")));
    QVERIFY(!QCoro::waitFor(TelegramApi().getPosts()).isEmpty());
    QVERIFY(QCoro::waitFor(TmdbApi().getCredits(QStringLiteral("Owl School"), QStringLiteral("movie"), std::nullopt)));

    // IPTV: the login with the credentials from pairing, then the catalogue.
    QVERIFY(QCoro::waitFor(
        AuthApi().registerUser(*identity.iptvUsername, *identity.iptvPassword, *identity.iptvServerUrl)));
    IpTvApi iptv;
    // Each action must return categories; the action name becomes the failure message.
    for (const char *action : {"get_live_categories", "get_vod_categories", "get_series_categories"})
        QVERIFY2(!QCoro::waitFor(iptv.getCategories(QString::fromLatin1(action))).isEmpty(), action);
    const QList<CategoryModel> liveCats = QCoro::waitFor(iptv.getCategories(QStringLiteral("get_live_categories")));
    // Calling first() is valid because the loop above already required live categories to be
    // non-empty.
    QVERIFY(!QCoro::waitFor(iptv.getLiveChannels(liveCats.first().categoryId)).isEmpty());
    const QList<ChannelLive> live = QCoro::waitFor(iptv.getAllLiveChannels());
    const QList<ChannelMovie> movies = QCoro::waitFor(iptv.getAllMovies());
    const QList<ChannelSerie> series = QCoro::waitFor(iptv.getAllSeries());
    QVERIFY(!live.isEmpty() && !movies.isEmpty() && !series.isEmpty());
    // A movie without a category id is queried with an empty string.
    QVERIFY(!QCoro::waitFor(iptv.getMovieChannels(movies.first().categoryId.value_or(QString()))).isEmpty());
    QVERIFY(!QCoro::waitFor(iptv.getSeriesChannels(series.first().categoryId)).isEmpty());
    QVERIFY(QCoro::waitFor(iptv.getMovieDetails(movies.first().streamId.value_or(QString()))));
    QVERIFY(QCoro::waitFor(iptv.getSerieDetails(series.first().seriesId)));
    QVERIFY(!QCoro::waitFor(iptv.getEPGbyStreamId(live.first().streamId)).isEmpty());

    // Runs last, after every call that needs the paired device.
    QVERIFY(QCoro::waitFor(device.deactivateDevice()));

    for (const QString &line : std::as_const(log.lines)) {
        // Fails on any line containing "error" in any case, or on a line that is exactly "User is
        // Null".
        QVERIFY2(!line.contains(QStringLiteral("error"), Qt::CaseInsensitive) && line != QStringLiteral("User is Null"),
                 qPrintable(line));
        // The IPTV password from pairing must never appear in the log.
        QVERIFY2(!line.contains(*identity.iptvPassword), qPrintable(line));
    }
}

// Runs the test without a GUI application.
QTEST_GUILESS_MAIN(tst_DemoService)
#include "tst_DemoService.moc"
