/*
 * Tests the favourite and watching list stores against temporary key-value stores. Each test
 * builds a World of temporary stores, a log capture and the two locale objects, usually saves a
 * signed-in user, then saves lists or writes raw values under keys of the form
 * "<username>-fav-lives" and reads them back. Each list is kept as one JSON text per key in the
 * favorites container. A damaged value reads as empty and logs one line that names the operation,
 * and the password inside stream addresses must never appear in the written files. Several tests
 * flush, reopen and await both stores so reads come from disk, as at the next start.
 */
#include "platform/core/DebugLog.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Protector.h"
#include "repository/locale/FavoriteLocale.h"
#include "repository/locale/LocaleApi.h"
#include "repository/locale/WatchingLocale.h"
#include "repository/models/JsonReaders.h"
#include "repository/models/UserModel.h"
#include "support/LogCapture.h"
#include "support/TempStore.h"

#include <QTest>

#include <limits>

namespace {

// Every entry's stream address embeds this password, so the file checks can search the raw bytes
// for it.
const QString kPassword = QStringLiteral("s3cret-pw");

// Members initialise in declaration order, so the temporary store exists before app and favorites
// are opened from it, and the log capture exists before the locale objects are used.
struct World {
    TempStore temp;
    KeyValueStore *app = temp.awaitOpen();
    KeyValueStore *favorites = temp.awaitOpen(QStringLiteral("favorites"));
    LogCapture log;
    FavoriteLocale fav;
    WatchingLocale watching;

    // The saved user name becomes the key prefix, so calling this again with another name switches
    // which lists are read and written. A QVERIFY failure here returns only from this helper, not
    // from the calling test.
    void withUser(const QString &name = QStringLiteral("kid1"))
    {
        UserModel user;
        user.userInfo = UserInfo();
        user.userInfo->username = name;
        user.userInfo->password = kPassword;
        user.serverInfo = ServerInfo();
        user.serverInfo->serverUrl = QStringLiteral("http://iptv.example:8080");
        QVERIFY(LocaleApi::saveUser(user));
    }
    // A missing key reads as "<absent>", so a comparison against "[]" or any list text fails
    // visibly instead of matching an empty value.
    QString text(const QString &key) const { return favorites->readText(key).value_or(QStringLiteral("<absent>")); }
};

ChannelLive live(const QString &id, const QString &name)
{
    ChannelLive c;
    c.streamId = id;
    c.name = name;
    return c;
}

ChannelMovie movie(const QString &id, const QString &name)
{
    ChannelMovie m;
    m.streamId = id;
    m.name = name;
    return m;
}

ChannelSerie serie(const QString &id, const QString &name)
{
    ChannelSerie s;
    s.seriesId = id;
    s.name = name;
    s.cover = QStringLiteral("http://img.example/c.png");
    return s;
}

// The stream path holds the user name and kPassword, which lets streamIsStoredProtected detect the
// password if it is written in plain form.
WatchingModel entry(const QString &id, double position)
{
    WatchingModel w;
    w.streamId = id;
    w.title = QStringLiteral("Title ") + id;
    w.image = QStringLiteral("http://img.example/") + id + QStringLiteral(".jpg");
    w.sliderValue = position;
    w.durationStrm = 5400;
    w.stream = QStringLiteral("http://iptv.example:8080/movie/kid1/") + kPassword + QLatin1Char('/') + id
        + QStringLiteral(".mp4");
    return w;
}

} // namespace

class tst_ListStores final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listTextForm();
    void roundTrips();
    void nonFiniteTimesAreWrittenAsZero_data();
    void nonFiniteTimesAreWrittenAsZero();
    void listsBelongToTheUser();
    void noUserReadsEmptyAndWritesNothing();
    void userWithoutAccountPartIsLogged();
    void damagedListReadsEmpty_data();
    void damagedListReadsEmpty();
    void streamIsStoredProtected();
    void plainStreamIsTakenAsItIs();
    void foreignProtectedStreamReadsAsEmptyAddress();
};

// The expected text is each item's stored text joined by ", " inside brackets, for example "[a, b,
// c]" for three items; an empty list writes "[]".
void tst_ListStores::listTextForm()
{
    World w;
    w.withUser();
    const QList<ChannelLive> three{live(QStringLiteral("1"), QStringLiteral("A")), live(QStringLiteral("2"), QStringLiteral("B")),
                                   live(QStringLiteral("3"), QStringLiteral("C"))};
    w.fav.saveFavoriteLives(three);

    QStringList parts;
    for (const ChannelLive &c : three) parts << QString::fromUtf8(JsonReaders::storedText(c.toJson()));
    const QString expected = QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    QCOMPARE(w.text(QStringLiteral("kid1-fav-lives")), expected);
    QVERIFY(expected.startsWith(QStringLiteral("[{\"num\":")));

    w.fav.saveFavoriteMovie({});
    QCOMPARE(w.text(QStringLiteral("kid1-fav-movies")), QStringLiteral("[]"));

    // The value is one JSON text in the container file, not a JSON list.
    w.temp.flush();
    // Parsing the flushed file shows that the key holds a JSON string, not a JSON array.
    const nlohmann::ordered_json file = nlohmann::ordered_json::parse(w.temp.readFile(QStringLiteral("favorites.gs")).toStdString());
    QVERIFY(file.at("kid1-fav-lives").is_string());
    QVERIFY(w.log.lines.isEmpty());
}

void tst_ListStores::roundTrips()
{
    World w;
    w.withUser();
    const QList<ChannelLive> lives{live(QStringLiteral("9"), QStringLiteral("News")), live(QStringLiteral("3"), QStringLiteral("Zoo"))};
    // The default ChannelMovie checks that an item with no fields set survives the round trip.
    const QList<ChannelMovie> movies{movie(QStringLiteral("5"), QStringLiteral("Up")), ChannelMovie()};
    const QList<ChannelSerie> series{serie(QStringLiteral("4"), QStringLiteral("Bluey"))};
    const QList<WatchingModel> watched{entry(QStringLiteral("55"), 754), entry(QStringLiteral("56"), 12.5)};
    w.fav.saveFavoriteLives(lives);
    w.fav.saveFavoriteMovie(movies);
    w.fav.saveFavoriteSerie(series);
    w.watching.saveWatchingMovie(watched);
    w.watching.saveWatchSerie({watched.last()});

    // Read again from the files, as at the next start.
    w.temp.flush();
    // The store is reopened and both stores are awaited, so the reads below come from the files
    // rather than from memory.
    w.temp.reopenAll();
    w.temp.awaitOpen();
    w.temp.awaitOpen(QStringLiteral("favorites"));
    QCOMPARE(w.fav.getFavLives(), lives);
    QCOMPARE(w.fav.getFavMovies(), movies);
    QCOMPARE(w.fav.getFavSeries(), series);
    QCOMPARE(w.watching.getWatchingMovies(), watched);
    QCOMPARE(w.watching.getWatchingSeries(), QList<WatchingModel>{watched.last()});
    QVERIFY2(w.log.lines.isEmpty(), qPrintable(w.log.lines.join(QLatin1Char('\n'))));
}

// Each row gives the written times and the times expected back. A non-finite value reads as 0 and
// a finite one is kept: a NaN position with a duration of 5400 reads back as 0 and 5400.
void tst_ListStores::nonFiniteTimesAreWrittenAsZero_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("readPosition");
    QTest::addColumn<double>("readDuration");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("position NaN") << nan << 5400.0 << 0.0 << 5400.0;
    QTest::newRow("duration infinite") << 754.0 << inf << 754.0 << 0.0;
    QTest::newRow("both non-finite") << -inf << nan << 0.0 << 0.0;
}

void tst_ListStores::nonFiniteTimesAreWrittenAsZero()
{
    QFETCH(double, position);
    QFETCH(double, duration);
    QFETCH(double, readPosition);
    QFETCH(double, readDuration);
    World w;
    w.withUser();
    WatchingModel odd = entry(QStringLiteral("7"), position);
    odd.durationStrm = duration;
    const WatchingModel fine = entry(QStringLiteral("8"), 30);
    w.watching.saveWatchingMovie({odd, fine});
    // The stored text must contain no null in place of a non-finite number, or the entry would
    // fail when read.
    QVERIFY(!w.text(QStringLiteral("kid1-watch-movies")).contains(QStringLiteral("null")));

    // The list reads back whole: the odd entry keeps its place with its times at 0.
    w.temp.flush();
    w.temp.reopenAll();
    w.temp.awaitOpen();
    w.temp.awaitOpen(QStringLiteral("favorites"));
    const QList<WatchingModel> read = w.watching.getWatchingMovies();
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(0).streamId, QStringLiteral("7"));
    QCOMPARE(read.at(0).sliderValue, readPosition);
    QCOMPARE(read.at(0).durationStrm, readDuration);
    QCOMPARE(read.at(0).stream, odd.stream);
    QCOMPARE(read.at(1), fine);
    QVERIFY2(w.log.lines.isEmpty(), qPrintable(w.log.lines.join(QLatin1Char('\n'))));
}

// Lists are keyed by user name, so kid2 starts with none of kid1's movies, and kid1's list returns
// when kid1 is saved again.
void tst_ListStores::listsBelongToTheUser()
{
    World w;
    w.withUser(QStringLiteral("kid1"));
    w.fav.saveFavoriteMovie({movie(QStringLiteral("5"), QStringLiteral("Up"))});
    w.withUser(QStringLiteral("kid2"));
    QVERIFY(w.fav.getFavMovies().isEmpty());
    w.fav.saveFavoriteMovie({movie(QStringLiteral("6"), QStringLiteral("Cars"))});
    QCOMPARE(w.fav.getFavMovies().size(), 1);
    QCOMPARE(w.fav.getFavMovies().first().name, std::optional<QString>(QStringLiteral("Cars")));

    // Signing out leaves the lists where they are.
    LocaleApi::clearDeviceSession();
    QVERIFY(w.fav.getFavMovies().isEmpty());
    QVERIFY(w.favorites->contains(QStringLiteral("kid1-fav-movies")));
    QVERIFY(w.favorites->contains(QStringLiteral("kid2-fav-movies")));
    w.withUser(QStringLiteral("kid1"));
    QCOMPARE(w.fav.getFavMovies().first().name, std::optional<QString>(QStringLiteral("Up")));
}

// With no user saved, every save does nothing and every read is empty. The save count and the file
// bytes are compared before and after to prove that nothing was written.
void tst_ListStores::noUserReadsEmptyAndWritesNothing()
{
    World w;
    w.temp.flush();
    const QByteArray before = w.temp.readFile(QStringLiteral("favorites.gs"));
    const int saves = w.favorites->saveCount();

    w.fav.saveFavoriteLives({live(QStringLiteral("1"), QStringLiteral("A"))});
    w.fav.saveFavoriteMovie({movie(QStringLiteral("1"), QStringLiteral("A"))});
    w.fav.saveFavoriteSerie({serie(QStringLiteral("1"), QStringLiteral("A"))});
    w.watching.saveWatchingMovie({entry(QStringLiteral("1"), 1)});
    w.watching.saveWatchSerie({entry(QStringLiteral("1"), 1)});
    QVERIFY(w.fav.getFavLives().isEmpty());
    QVERIFY(w.fav.getFavMovies().isEmpty());
    QVERIFY(w.fav.getFavSeries().isEmpty());
    QVERIFY(w.watching.getWatchingMovies().isEmpty());
    QVERIFY(w.watching.getWatchingSeries().isEmpty());

    w.temp.flush();
    QCOMPARE(w.favorites->saveCount(), saves);
    QCOMPARE(w.temp.readFile(QStringLiteral("favorites.gs")), before);
}

// The user has server info but no account part. Each of the three calls logs one error in call
// order, the read returns empty, and the favorites store stays empty.
void tst_ListStores::userWithoutAccountPartIsLogged()
{
    World w;
    UserModel user;
    user.serverInfo = ServerInfo();
    user.serverInfo->serverUrl = QStringLiteral("http://iptv.example");
    QVERIFY(LocaleApi::saveUser(user));
    QVERIFY(LocaleApi::getUser());

    w.fav.saveFavoriteMovie({movie(QStringLiteral("1"), QStringLiteral("A"))});
    w.watching.saveWatchSerie({entry(QStringLiteral("1"), 1)});
    QVERIFY(w.fav.getFavSeries().isEmpty());
    QCOMPARE(w.log.lines.size(), 3);
    QVERIFY(w.log.lines.at(0).startsWith(QStringLiteral("Error: Fav Movie: ")));
    QVERIFY(w.log.lines.at(1).startsWith(QStringLiteral("Error: watch Series: ")));
    QVERIFY(w.log.lines.at(2).startsWith(QStringLiteral("Error: GetFav Series: ")));
    QCOMPARE(w.favorites->content().size(), size_t(0));
}

// Each row gives a key suffix, the raw stored JSON and the expected log prefix. Most values are
// JSON strings holding list text. The fourth row stores an array directly, which fails as not a
// text, and the fifth row has a numeric streamId, which fails its record.
void tst_ListStores::damagedListReadsEmpty_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("not JSON") << "-fav-lives" << QByteArray(R"("[{\"name\":")") << "Error: GetFav Lives: ";
    QTest::newRow("not a list") << "-fav-movies" << QByteArray(R"("{\"name\":\"Up\"}")") << "Error: GetFav Movie: ";
    QTest::newRow("an item that is not an object") << "-fav-series" << QByteArray(R"("[{\"name\":\"A\"}, 3]")")
                                                   << "Error: GetFav Series: ";
    QTest::newRow("a value that is not a text") << "-fav-lives" << QByteArray(R"([{"name":"A"}])")
                                                << "Error: GetFav Lives: ";
    QTest::newRow("an entry that fails its record") << "-watch-movies"
                                                    << QByteArray(R"("[{\"streamId\":55,\"image\":\"\",\"title\":\"T\",\"sliderValue\":1,\"stream\":\"s\",\"durationStrm\":2}]")")
                                                    << "Error: Getwatch Movie: ";
    QTest::newRow("a position that is not a number") << "-watch-series"
                                                     << QByteArray(R"("[{\"streamId\":\"55\",\"image\":\"\",\"title\":\"T\",\"sliderValue\":null,\"stream\":\"s\",\"durationStrm\":2}]")")
                                                     << "Error: Getwatch Series: ";
}

void tst_ListStores::damagedListReadsEmpty()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, stored);
    QFETCH(QString, prefix);
    World w;
    w.withUser();
    const QString key = QStringLiteral("kid1") + suffix;
    // The raw value is written straight into the store, bypassing the save path and its checks.
    w.favorites->write(key, nlohmann::ordered_json::parse(stored.toStdString()));

    qsizetype count = -1;
    // The suffix picks the matching reader; the final branch covers "-watch-series".
    if (suffix == QLatin1String("-fav-lives")) count = w.fav.getFavLives().size();
    else if (suffix == QLatin1String("-fav-movies")) count = w.fav.getFavMovies().size();
    else if (suffix == QLatin1String("-fav-series")) count = w.fav.getFavSeries().size();
    else if (suffix == QLatin1String("-watch-movies")) count = w.watching.getWatchingMovies().size();
    else count = w.watching.getWatchingSeries().size();
    QCOMPARE(count, qsizetype(0));
    QCOMPARE(w.log.lines.size(), 1);
    QVERIFY2(w.log.lines.first().startsWith(prefix), qPrintable(w.log.lines.first()));
    // The log line must carry detail beyond the prefix, not the prefix alone.
    QVERIFY(w.log.lines.first().size() > prefix.size());
    // Reading leaves the damaged value for the next change to overwrite.
    QVERIFY(w.favorites->read(key) == nlohmann::ordered_json::parse(stored.toStdString()));
}

// Both watching lists are saved, then the password is searched for in the favorites file, its
// backup and the app file.
void tst_ListStores::streamIsStoredProtected()
{
    World w;
    w.withUser();
    const QList<WatchingModel> watched{entry(QStringLiteral("55"), 754), entry(QStringLiteral("56"), 30)};
    w.watching.saveWatchingMovie(watched);
    w.watching.saveWatchSerie(watched);
    w.temp.flush();

    const QByteArray file = w.temp.readFile(QStringLiteral("favorites.gs"));
    QVERIFY(!file.isEmpty());
    QVERIFY(!file.contains(kPassword.toUtf8()));
    QVERIFY(!w.temp.readFile(QStringLiteral("favorites.bak")).contains(kPassword.toUtf8()));
    QVERIFY(!w.temp.readFile(QStringLiteral("app.gs")).contains(kPassword.toUtf8()));
    // Everything else of the entry stays readable in its written form.
    const QString text = w.text(QStringLiteral("kid1-watch-movies"));
    QVERIFY(text.startsWith(QStringLiteral("[{\"streamId\":\"55\",\"image\":")));
    // The position is written with a decimal part, so 754 appears as 754.0.
    QVERIFY(text.contains(QStringLiteral("\"sliderValue\":754.0,\"stream\":\"")));
    QCOMPARE(w.watching.getWatchingMovies(), watched);
}

// An entry whose stream was stored in plain form, written directly as one-item list text, reads
// back unchanged and logs nothing.
void tst_ListStores::plainStreamIsTakenAsItIs()
{
    World w;
    w.withUser();
    WatchingModel old = entry(QStringLiteral("7"), 10);
    w.favorites->write(QStringLiteral("kid1-watch-movies"),
                       (QByteArray("[") + JsonReaders::storedText(old.toJson()) + "]").toStdString());
    QCOMPARE(w.watching.getWatchingMovies(), QList<WatchingModel>{old});
    QVERIFY(w.log.lines.isEmpty());
}

// A value sealed under one key folder is read after switching to a fresh folder, which stands in
// for a store copied from another account; the user is saved again under the new folder.
void tst_ListStores::foreignProtectedStreamReadsAsEmptyAddress()
{
    World w;
    w.withUser();
    w.watching.saveWatchingMovie({entry(QStringLiteral("7"), 10)});
    const nlohmann::ordered_json stored = w.favorites->read(QStringLiteral("kid1-watch-movies"));
    QCOMPARE(w.watching.getWatchingMovies().size(), 1);

    // The same text sealed under another key (a store copied from another user account).
    QTemporaryDir otherKey;
    Protector::setKeyFolder(otherKey.path());
    QVERIFY(LocaleApi::saveUser([] {
        UserModel u;
        u.userInfo = UserInfo();
        u.userInfo->username = QStringLiteral("kid1");
        u.userInfo->password = kPassword;
        u.serverInfo = ServerInfo();
        u.serverInfo->serverUrl = QStringLiteral("http://iptv.example:8080");
        return u;
    }()));
    // The value captured before the key change is written back, so the read has to unseal it with
    // the new key.
    w.favorites->write(QStringLiteral("kid1-watch-movies"), stored);
    const QList<WatchingModel> read = w.watching.getWatchingMovies();
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().streamId, QStringLiteral("7"));
    // The entry keeps its place and stream id with an empty address, and the single log line must
    // not leak the password.
    QVERIFY(read.first().stream.isEmpty());
    QCOMPARE(w.log.lines.size(), 1);
    QVERIFY(w.log.lines.first().startsWith(QStringLiteral("Error: Getwatch Movie: ")));
    QVERIFY(!w.log.lines.first().contains(kPassword));

    // Saved again, the entry keeps its place with no address.
    w.watching.saveWatchingMovie(read);
    QCOMPARE(w.watching.getWatchingMovies().size(), 1);
}

// QTEST_GUILESS_MAIN supplies a main that runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_ListStores)
#include "tst_ListStores.moc"
