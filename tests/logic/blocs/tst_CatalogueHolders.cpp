/*
 * Drives the catalogue holders against a scripted local HTTP server and checks the sequence of
 * states each one emits, turned into short strings by the helpers below. Each test builds a fresh
 * World, which opens a temporary key-value store and starts the server; withUser then saves a user
 * whose server URL points at that server. The category tests run one holder once through
 * runCategories. The channel tests feed GetLiveChannelsEvent values to a ChannelsBloc and compare
 * the described states and the recorded player API requests.
 */
#include "logic/blocs/ChannelsBloc.h"
#include "logic/blocs/LiveCatyBloc.h"
#include "logic/blocs/MovieCatyBloc.h"
#include "logic/blocs/SeriesCatyBloc.h"
#include "platform/core/DebugLog.h"
#include "platform/core/KeyValueStore.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/LogCapture.h"
#include "support/ScriptServer.h"
#include "support/TempStore.h"

#include <QTest>

namespace {

// The catalogue states as short words: "loading", "live:<category>:<names>", ...
QString describe(const ChannelsState &s)
{
    // Joins kind, category and comma-separated names: live, 5 and [Ants, Zoo] give
    // live:5:Ants,Zoo, while an empty list leaves a trailing colon such as movie:2:.
    const auto named = [](const QString &kind, const QString &category, const QStringList &names) {
        return kind + QLatin1Char(':') + category + QLatin1Char(':') + names.join(QLatin1Char(','));
    };
    if (const auto *live = std::get_if<ChannelsLiveSuccess>(&s)) {
        QStringList names;
        for (const ChannelLive &c : live->channels) names << c.name;
        return named(QStringLiteral("live"), live->categoryId, names);
    }
    if (const auto *movies = std::get_if<ChannelsMovieSuccess>(&s)) {
        QStringList names;
        // Movie names are optional, so a missing one shows as a question mark rather than an empty
        // entry.
        for (const ChannelMovie &c : movies->channels) names << c.name.value_or(QStringLiteral("?"));
        return named(QStringLiteral("movie"), movies->categoryId, names);
    }
    if (const auto *series = std::get_if<ChannelsSeriesSuccess>(&s)) {
        QStringList names;
        for (const ChannelSerie &c : series->channels) names << c.name;
        return named(QStringLiteral("series"), series->categoryId, names);
    }
    // Any state that is none of the three successes reads as loading, including the holder's
    // starting state.
    return QStringLiteral("loading");
}

template <class Success, class State>
QString describeCategories(const State &s)
{
    if (const auto *ok = std::get_if<Success>(&s)) {
        QStringList names;
        for (const CategoryModel &c : ok->categories) names << c.categoryName;
        return QStringLiteral("success:") + names.join(QLatin1Char(','));
    }
    // Outside the success alternative, the first variant alternative reads as initial and every
    // other one as loading.
    return s.index() == 0 ? QStringLiteral("initial") : QStringLiteral("loading");
}

struct World {
    TempStore temp;
    // Relies on declaration order: temp is constructed before this initializer runs, so the store
    // can open from it.
    KeyValueStore *store = temp.awaitOpen();
    ScriptServer server;
    LogCapture log;
    std::shared_ptr<IpTvApi> api = std::make_shared<IpTvApi>();

    void withUser()
    {
        UserModel user;
        user.userInfo = UserInfo();
        user.userInfo->username = QStringLiteral("u1");
        user.userInfo->password = QStringLiteral("pw-1");
        user.serverInfo = ServerInfo();
        // Pointing the saved server URL at the scripted server makes the holders' requests land
        // there.
        user.serverInfo->serverUrl = server.baseUrl().toString();
        QVERIFY(LocaleApi::saveUser(user));
    }
    // Only requests to the player API path count, so other traffic to the server does not change
    // the sizes the tests check.
    QList<RecordedRequest> requests() const { return server.requestsTo(QStringLiteral("/player_api.php")); }
};

// Nature comes before Cartoons here, so the expected Cartoons,Nature shows that the holders sort
// categories by name.
const QByteArray kCategories = R"([{"category_id":"2","category_name":"Nature","parent_id":0},)"
                               R"({"category_id":"1","category_name":"Cartoons","parent_id":0}])";

// Runs one category holder once and gives the states it emitted.
template <class BlocT, class EventT, class Success>
QStringList runCategories(World &w)
{
    BlocT bloc(w.api);
    QStringList seen;
    QObject context;
    bloc.listen(&context, [&](const typename BlocT::StateType &s) { seen << describeCategories<Success>(s); });
    bloc.add(EventT{});
    // Two states are expected, loading then the result. After a 5000 ms timeout this only warns
    // and returns the partial list, so the caller's comparison reports the failure.
    if (!QTest::qWaitFor([&] { return seen.size() >= 2; }, 5000)) qWarning("the holder did not finish");
    return seen;
}

} // namespace

class tst_CatalogueHolders final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void categoriesSortedByName_data();
    void categoriesSortedByName();
    void noUserGivesEmptySuccesses();
    void channelsByKind_data();
    void channelsByKind();
    void slowAnswerNamesItsCategory();
};

void tst_CatalogueHolders::categoriesSortedByName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("action");
    QTest::newRow("live") << "live" << QByteArray("get_live_categories");
    QTest::newRow("movie") << "movie" << QByteArray("get_vod_categories");
    QTest::newRow("series") << "series" << QByteArray("get_series_categories");
}

void tst_CatalogueHolders::categoriesSortedByName()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, action);
    World w;
    w.withUser();
    w.server.script("GET", QStringLiteral("/player_api.php"), ScriptReply::json(kCategories));

    QStringList seen;
    if (kind == QLatin1String("live"))
        seen = runCategories<LiveCatyBloc, GetLiveCategories, LiveCatySuccess>(w);
    else if (kind == QLatin1String("movie"))
        seen = runCategories<MovieCatyBloc, GetMovieCategories, MovieCatySuccess>(w);
    else
        seen = runCategories<SeriesCatyBloc, GetSeriesCategories, SeriesCatySuccess>(w);
    QCOMPARE(seen, (QStringList{"loading", "success:Cartoons,Nature"}));
    QCOMPARE(w.requests().size(), 1);
    // The query carries the credentials saved by withUser, followed by the action given in the
    // data row.
    QCOMPARE(w.requests().first().query, "password=pw-1&username=u1&action=" + action);
}

void tst_CatalogueHolders::noUserGivesEmptySuccesses()
{
    // No withUser here, so no user is saved. Each holder still ends in a success, but with no
    // entries and without contacting the server, as the final check confirms.
    World w;
    QCOMPARE((runCategories<LiveCatyBloc, GetLiveCategories, LiveCatySuccess>(w)),
             (QStringList{"loading", "success:"}));
    QCOMPARE((runCategories<MovieCatyBloc, GetMovieCategories, MovieCatySuccess>(w)),
             (QStringList{"loading", "success:"}));
    QCOMPARE((runCategories<SeriesCatyBloc, GetSeriesCategories, SeriesCatySuccess>(w)),
             (QStringList{"loading", "success:"}));

    ChannelsBloc channels(w.api);
    // Before any event, the channels holder already reads as loading.
    QCOMPARE(describe(*channels.state()), QStringLiteral("loading"));
    QStringList seen;
    QObject context;
    channels.listen(&context, [&](const ChannelsState &s) { seen << describe(s); });
    channels.add(GetLiveChannelsEvent{QStringLiteral("1"), TypeCategory::live});
    channels.add(GetLiveChannelsEvent{QStringLiteral("2"), TypeCategory::movies});
    channels.add(GetLiveChannelsEvent{QStringLiteral("3"), TypeCategory::series});
    // The three events each give a loading state and a success state, six in all; only membership
    // is checked, not order.
    QTRY_COMPARE(seen.size(), 6);
    QVERIFY(seen.contains(QStringLiteral("live:1:")));
    QVERIFY(seen.contains(QStringLiteral("movie:2:")));
    QVERIFY(seen.contains(QStringLiteral("series:3:")));
    QVERIFY(w.server.requests().isEmpty());
}

void tst_CatalogueHolders::channelsByKind_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("result");

    // The server returns Zoo before Ants, and the expected Ants,Zoo shows that the live list is
    // sorted by name.
    QTest::newRow("live") << int(TypeCategory::live) << QByteArray(R"([{"name":"Zoo","stream_id":1},{"name":"Ants","stream_id":2}])")
                          << QByteArray("action=get_live_streams&category_id=5") << "live:5:Ants,Zoo";
    QTest::newRow("movies") << int(TypeCategory::movies) << QByteArray(R"([{"name":"Up","stream_id":3}])")
                            << QByteArray("action=get_vod_streams&category_id=5") << "movie:5:Up";
    QTest::newRow("series") << int(TypeCategory::series) << QByteArray(R"([{"name":"Bluey","series_id":4}])")
                            << QByteArray("action=get_series&category_id=5") << "series:5:Bluey";
    // A non-JSON body still ends in a movie success for category 5, with no channels.
    QTest::newRow("failed request") << int(TypeCategory::movies) << QByteArray("<html>")
                                    << QByteArray("action=get_vod_streams&category_id=5") << "movie:5:";
}

void tst_CatalogueHolders::channelsByKind()
{
    QFETCH(int, type);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, query);
    QFETCH(QString, result);
    World w;
    w.withUser();
    w.server.script("GET", QStringLiteral("/player_api.php"), ScriptReply::json(body));

    ChannelsBloc bloc(w.api);
    QStringList seen;
    QObject context;
    bloc.listen(&context, [&](const ChannelsState &s) { seen << describe(s); });
    bloc.add(GetLiveChannelsEvent{QStringLiteral("5"), TypeCategory(type)});
    QTRY_COMPARE(seen.size(), 2);
    QCOMPARE(seen, (QStringList{"loading", result}));
    QCOMPARE(w.requests().size(), 1);
    // Only the tail of the query is compared, since the credentials come first; on failure the
    // full query is printed.
    QVERIFY2(w.requests().first().query.endsWith(query), w.requests().first().query.constData());
}

void tst_CatalogueHolders::slowAnswerNamesItsCategory()
{
    World w;
    w.withUser();
    ScriptReply slow = ScriptReply::json(R"([{"name":"From A","stream_id":1}])");
    // The first scripted reply is held back 400 ms, while the second goes out at once.
    slow.delayMs = 400;
    w.server.script("GET", QStringLiteral("/player_api.php"),
                    QList<ScriptReply>{slow, ScriptReply::json(R"([{"name":"From B","stream_id":2}])")});

    ChannelsBloc bloc(w.api);
    QStringList seen;
    QObject context;
    bloc.listen(&context, [&](const ChannelsState &s) { seen << describe(s); });
    bloc.add(GetLiveChannelsEvent{QStringLiteral("A"), TypeCategory::live});
    // Waiting until A's request is recorded makes A take the slow first reply and B the fast
    // second one.
    QTRY_COMPARE(w.requests().size(), 1);
    bloc.add(GetLiveChannelsEvent{QStringLiteral("B"), TypeCategory::live});
    QTRY_COMPARE(seen.size(), 4);
    // A's answer comes last and says so, so a screen that chose B can drop it.
    QCOMPARE(seen, (QStringList{"loading", "loading", "live:B:From B", "live:A:From A"}));
    // Because A answered last, the holder's current state is A's list even though B was requested
    // later.
    QCOMPARE(std::get<ChannelsLiveSuccess>(*bloc.state()).categoryId, QStringLiteral("A"));
}

QTEST_GUILESS_MAIN(tst_CatalogueHolders)
#include "tst_CatalogueHolders.moc"
