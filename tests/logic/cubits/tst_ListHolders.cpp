/*
 * Checks the two list holders, FavoritesCubit and WatchingCubit, which keep favourite and watching
 * lists in their state and write each change through FavoriteLocale and WatchingLocale into a
 * temporary store. Each case builds a World, which opens the app and "favorites" stores and
 * captures log lines; most cases then save a user with withUser before touching a holder. The
 * cases cover loading from the store, the order of added entries, removal by id, changes made from
 * inside a listener, persistence across a reopen, and the case with no saved user, where state
 * still changes but nothing reaches the file.
 */
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "platform/core/DebugLog.h"
#include "platform/core/KeyValueStore.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/LogCapture.h"
#include "support/TempStore.h"

#include <QTest>

namespace {

// Members are initialised in declaration order, so temp exists before either awaitOpen call uses
// it, and the locales are made after both stores are open.
struct World {
    TempStore temp;
    KeyValueStore *app = temp.awaitOpen();
    KeyValueStore *favorites = temp.awaitOpen(QStringLiteral("favorites"));
    // Collects log lines for the whole case; the no-user case expects it to stay empty.
    LogCapture log;
    std::shared_ptr<FavoriteLocale> favLocale = std::make_shared<FavoriteLocale>();
    std::shared_ptr<WatchingLocale> watchLocale = std::make_shared<WatchingLocale>();

    // Saves a user whose name and password also appear in the stream addresses that progress()
    // builds. A failing QVERIFY here returns only from this helper, not from the calling case.
    void withUser()
    {
        UserModel user;
        user.userInfo = UserInfo();
        user.userInfo->username = QStringLiteral("kid1");
        user.userInfo->password = QStringLiteral("pw-1");
        user.serverInfo = ServerInfo();
        user.serverInfo->serverUrl = QStringLiteral("http://iptv.example");
        QVERIFY(LocaleApi::saveUser(user));
    }
};

ChannelLive live(const QString &id)
{
    ChannelLive c;
    c.streamId = id;
    c.name = QStringLiteral("Live ") + id;
    return c;
}

ChannelMovie movie(const QString &id, const QString &name = QString())
{
    ChannelMovie m;
    m.streamId = id;
    // An empty name falls back to "Movie " plus the id, so movie("2") is named "Movie 2".
    m.name = name.isEmpty() ? QStringLiteral("Movie ") + id : name;
    return m;
}

ChannelSerie serie(const QString &id, const QString &name)
{
    ChannelSerie s;
    s.seriesId = id;
    s.name = name;
    return s;
}

// Every entry has duration 100 and uses its id as the title, so entries differ only by id and
// slider position.
WatchingModel progress(const QString &id, double position)
{
    WatchingModel w;
    w.streamId = id;
    w.title = id;
    w.sliderValue = position;
    w.durationStrm = 100;
    w.stream = QStringLiteral("http://iptv.example/movie/kid1/pw-1/") + id + QStringLiteral(".mp4");
    return w;
}

QStringList ids(const QList<ChannelMovie> &movies)
{
    QStringList out;
    // An entry without a stream id shows as "?", so the comparisons still run and fail visibly.
    for (const ChannelMovie &m : movies) out << m.streamId.value_or(QStringLiteral("?"));
    return out;
}

QStringList ids(const QList<WatchingModel> &entries)
{
    QStringList out;
    // Joins the id and the position, so progress("5", 10) reads "5@10" and a single comparison
    // checks order and position together.
    for (const WatchingModel &e : entries) out << e.streamId + QLatin1Char('@') + QString::number(e.sliderValue);
    return out;
}

} // namespace

class tst_ListHolders final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initialDataReadsTheStore();
    void addingTwiceKeepsTwoAndRemovingDropsBoth();
    void seriesRemovedBySeriesId();
    void changesOfOneListInsideAListenerBothSurvive();
    void changesOfDifferentListsKeepEachOther();
    void progressReplacesAndMovesFirst();
    void withoutUserStateChangesButNothingIsWritten();
};

void tst_ListHolders::initialDataReadsTheStore()
{
    World w;
    w.withUser();
    w.favLocale->saveFavoriteLives({live(QStringLiteral("1"))});
    w.favLocale->saveFavoriteMovie({movie(QStringLiteral("2")), movie(QStringLiteral("3"))});
    w.favLocale->saveFavoriteSerie({serie(QStringLiteral("4"), QStringLiteral("S"))});
    w.watchLocale->saveWatchingMovie({progress(QStringLiteral("5"), 10)});
    w.watchLocale->saveWatchSerie({progress(QStringLiteral("6"), 20), progress(QStringLiteral("7"), 30)});

    FavoritesCubit favorites(w.favLocale);
    WatchingCubit watching(w.watchLocale);
    // Constructing a holder reads nothing; the stored lists appear only after initialData.
    QVERIFY(favorites.state()->movies.isEmpty());
    QVERIFY(watching.state()->series.isEmpty());
    // One emit is expected from each initialData call, two in all.
    int emits = 0;
    QObject context;
    favorites.listen(&context, [&](const FavoritesState &) { ++emits; });
    watching.listen(&context, [&](const WatchingState &) { ++emits; });
    favorites.initialData();
    watching.initialData();

    QCOMPARE(emits, 2);
    QCOMPARE(favorites.state()->lives.size(), 1);
    QCOMPARE(ids(favorites.state()->movies), (QStringList{"2", "3"}));
    QCOMPARE(favorites.state()->series.first().name, QStringLiteral("S"));
    QCOMPARE(ids(watching.state()->movies), (QStringList{"5@10"}));
    QCOMPARE(ids(watching.state()->series), (QStringList{"6@20", "7@30"}));
}

void tst_ListHolders::addingTwiceKeepsTwoAndRemovingDropsBoth()
{
    World w;
    w.withUser();
    FavoritesCubit cubit(w.favLocale);
    // A new favourite goes to the front and duplicates are kept: adding 1 gives {1}, adding 2
    // gives {2,1}, and adding 1 again gives {1,2,1}.
    cubit.addMovie(movie(QStringLiteral("1")), true);
    cubit.addMovie(movie(QStringLiteral("2")), true);
    cubit.addMovie(movie(QStringLiteral("1")), true);
    QCOMPARE(ids(cubit.state()->movies), (QStringList{"1", "2", "1"}));
    QCOMPARE(ids(w.favLocale->getFavMovies()), (QStringList{"1", "2", "1"}));

    // Removal goes by the stream id alone: every copy goes.
    cubit.addMovie(movie(QStringLiteral("1"), QStringLiteral("Other name")), false);
    QCOMPARE(ids(cubit.state()->movies), (QStringList{"2"}));
    QCOMPARE(ids(w.favLocale->getFavMovies()), (QStringList{"2"}));
}

void tst_ListHolders::seriesRemovedBySeriesId()
{
    World w;
    w.withUser();
    FavoritesCubit cubit(w.favLocale);
    cubit.addSerie(serie(QStringLiteral("4"), QStringLiteral("Bluey")), true);
    cubit.addSerie(serie(QStringLiteral("5"), QStringLiteral("Peppa")), true);
    // The new name and rating do not matter; the entry with seriesId 4 is still found and removed.
    ChannelSerie changed = serie(QStringLiteral("4"), QStringLiteral("Bluey (new season)"));
    changed.rating = QStringLiteral("9");
    cubit.addSerie(changed, false);
    QCOMPARE(cubit.state()->series.size(), 1);
    QCOMPARE(cubit.state()->series.first().seriesId, QStringLiteral("5"));
    QCOMPARE(w.favLocale->getFavSeries().size(), 1);
}

void tst_ListHolders::changesOfOneListInsideAListenerBothSurvive()
{
    World w;
    w.withUser();
    FavoritesCubit favorites(w.favLocale);
    WatchingCubit watching(w.watchLocale);

    // A second change made while the first is being reported (a screen reacting to the new
    // state): both stay, in memory and in the store.
    QObject context;
    // std::exchange returns true only on the first call, so the nested add runs once and its own
    // notification adds nothing more.
    bool again = true;
    favorites.listen(&context, [&](const FavoritesState &) {
        if (std::exchange(again, false)) favorites.addMovie(movie(QStringLiteral("2")), true);
    });
    // A listener after the one that changes the list hears both states in emit order and ends
    // on the state the holder holds.
    QObject laterContext;
    QList<QStringList> heard;
    favorites.listen(&laterContext, [&](const FavoritesState &s) { heard << ids(s.movies); });
    // Trace: adding 1 gives {1}; the first listener then adds 2 to the front, giving {2,1}. The
    // later listener must still hear {1} before {2,1}.
    favorites.addMovie(movie(QStringLiteral("1")), true);
    QCOMPARE(ids(favorites.state()->movies), (QStringList{"2", "1"}));
    QCOMPARE(heard, (QList<QStringList>{{"1"}, {"2", "1"}}));
    QCOMPARE(ids(w.favLocale->getFavMovies()), (QStringList{"2", "1"}));

    bool more = true;
    watching.listen(&context, [&](const WatchingState &) {
        // This is the same nested change on the watching holder: b is added while a is being
        // reported, and b ends up first.
        if (std::exchange(more, false)) watching.addMovie(progress(QStringLiteral("b"), 2));
    });
    watching.addMovie(progress(QStringLiteral("a"), 1));
    QCOMPARE(ids(watching.state()->movies), (QStringList{"b@2", "a@1"}));
    QCOMPARE(ids(w.watchLocale->getWatchingMovies()), (QStringList{"b@2", "a@1"}));

    // The files are flushed, reopened and awaited, so the lists below are read back from disk and
    // not from the earlier writes.
    w.temp.flush();
    w.temp.reopenAll();
    w.temp.awaitOpen();
    w.temp.awaitOpen(QStringLiteral("favorites"));
    QCOMPARE(ids(w.favLocale->getFavMovies()), (QStringList{"2", "1"}));
    QCOMPARE(ids(w.watchLocale->getWatchingMovies()), (QStringList{"b@2", "a@1"}));
}

void tst_ListHolders::changesOfDifferentListsKeepEachOther()
{
    World w;
    w.withUser();
    FavoritesCubit cubit(w.favLocale);
    cubit.addLive(live(QStringLiteral("1")), true);
    cubit.addMovie(movie(QStringLiteral("2")), true);
    cubit.addSerie(serie(QStringLiteral("3"), QStringLiteral("S")), true);
    // Removing the live entry rewrites only the live list; the movie and series lists stay both in
    // state and in the store.
    cubit.addLive(live(QStringLiteral("1")), false);
    QVERIFY(cubit.state()->lives.isEmpty());
    QCOMPARE(ids(cubit.state()->movies), (QStringList{"2"}));
    QCOMPARE(cubit.state()->series.size(), 1);
    QVERIFY(w.favLocale->getFavLives().isEmpty());
    QCOMPARE(w.favLocale->getFavSeries().size(), 1);
}

void tst_ListHolders::progressReplacesAndMovesFirst()
{
    World w;
    w.withUser();
    WatchingCubit cubit(w.watchLocale);
    // The series entry is added first, so the check at the end shows that movie updates leave the
    // series list alone.
    cubit.addSerie(progress(QStringLiteral("e9"), 5));
    cubit.addMovie(progress(QStringLiteral("1"), 10));
    cubit.addMovie(progress(QStringLiteral("2"), 20));
    cubit.addMovie(progress(QStringLiteral("3"), 30));
    // After 1, 2 and 3 the movies read {3,2,1}. Re-adding 2 at 754 drops 2@20 and puts 2@754
    // first, giving {2@754, 3@30, 1@10}.
    cubit.addMovie(progress(QStringLiteral("2"), 754));
    QCOMPARE(ids(cubit.state()->movies), (QStringList{"2@754", "3@30", "1@10"}));
    QCOMPARE(ids(w.watchLocale->getWatchingMovies()), (QStringList{"2@754", "3@30", "1@10"}));
    QCOMPARE(ids(cubit.state()->series), (QStringList{"e9@5"}));
}

void tst_ListHolders::withoutUserStateChangesButNothingIsWritten()
{
    // No withUser here: with no saved user, no change may be written.
    World w;
    // The store is flushed first, so the snapshot is what is on disk before any change.
    w.temp.flush();
    const QByteArray before = w.temp.readFile(QStringLiteral("favorites.gs"));
    FavoritesCubit favorites(w.favLocale);
    WatchingCubit watching(w.watchLocale);
    int emits = 0;
    QObject context;
    favorites.listen(&context, [&](const FavoritesState &) { ++emits; });
    watching.listen(&context, [&](const WatchingState &) { ++emits; });

    favorites.addMovie(movie(QStringLiteral("1")), true);
    favorites.addLive(live(QStringLiteral("2")), true);
    watching.addSerie(progress(QStringLiteral("3"), 1));
    // Each of the three changes is still reported to listeners.
    QCOMPARE(emits, 3);
    QCOMPARE(ids(favorites.state()->movies), (QStringList{"1"}));
    QCOMPARE(favorites.state()->lives.size(), 1);
    QCOMPARE(watching.state()->series.size(), 1);

    w.temp.flush();
    // The file is byte for byte unchanged and nothing was logged, so a missing user is silent.
    QCOMPARE(w.temp.readFile(QStringLiteral("favorites.gs")), before);
    QVERIFY(w.log.lines.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ListHolders)
#include "tst_ListHolders.moc"
