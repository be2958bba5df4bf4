// The global search screen against a local IPTV stand-in: no request until a search, the three
// bulk requests once per process, the second request for the kinds that came back empty and the
// warning strip, the results (ranked, cut at 200, suggestions), the keys of its focus model, and
// opening hits; screenshots of its views in both languages.
#include "helpers/Translator.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/cubits/HiddenFeatures.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/Routes.h"
#include "presentation/screens/details/MovieContent.h"
#include "presentation/screens/details/SerieContent.h"
#include "presentation/screens/player/LivePlayerScreen.h"
#include "presentation/screens/player/PlayerScreenBase.h"
#include "presentation/screens/search/GlobalSearchFocus.h"
#include "presentation/screens/search/GlobalSearchScreen.h"
#include "presentation/screens/search/SearchLoadWarning.h"
#include "presentation/screens/search/SearchResultTile.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/kit/TileRows.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/FamilyMember.h"
#include "repository/models/UserModel.h"
#include "support/AppHolders.h"
#include "support/IptvStandIn.h"
#include "support/LoopbackBackend.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PlayerTestSupport.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

using namespace std::chrono_literals;
using Model = GlobalSearchFocus::Model;
using Action = GlobalSearchFocus::Action;

namespace {

const QString kPassword = QStringLiteral("kids-secret-2025");

// Escapes double quotes so a name can be spliced into a JSON string literal: a"b becomes a\"b.
// Other characters pass through unchanged.
QByteArray esc(const QString &s) { return s.toUtf8().replace('"', "\\\""); }

// Builds one live-stream object as raw JSON. num and stream_id both take the id, so live(1, ...)
// is stream 1, and the play address checked in opensHits ends in "/1". Every channel sits in
// category "1".
QByteArray live(int id, const QString &name)
{
    return "{\"num\":" + QByteArray::number(id) + ",\"name\":\"" + esc(name)
        + "\",\"stream_type\":\"live\",\"stream_id\":" + QByteArray::number(id)
        + ",\"stream_icon\":\"\",\"epg_channel_id\":null,\"added\":\"1\",\"is_adult\":\"0\",\"category_id\":\"1\","
          "\"custom_sid\":\"\",\"tv_archive\":0,\"direct_source\":\"\",\"tv_archive_duration\":0}";
}

// Builds one movie object in the same way as live, with the id in both num and stream_id. Movies
// use category "2" and an mp4 container.
QByteArray movie(int id, const QString &name)
{
    return "{\"num\":" + QByteArray::number(id) + ",\"name\":\"" + esc(name)
        + "\",\"stream_type\":\"movie\",\"stream_id\":" + QByteArray::number(id)
        + ",\"stream_icon\":\"\",\"rating\":\"7\",\"rating_5based\":3.5,\"added\":\"1\",\"is_adult\":\"0\","
          "\"category_id\":\"2\",\"container_extension\":\"mp4\",\"custom_sid\":\"\",\"direct_source\":\"\"}";
}

// Builds one series object. Series are keyed by series_id rather than stream_id and use category
// "3".
QByteArray serie(int id, const QString &name)
{
    return "{\"num\":" + QByteArray::number(id) + ",\"name\":\"" + esc(name) + "\",\"series_id\":"
        + QByteArray::number(id)
        + ",\"cover\":\"\",\"plot\":\"\",\"rating\":\"8\",\"rating_5based\":4,\"category_id\":\"3\","
          "\"last_modified\":\"1\"}";
}

// Joins the prepared objects into a JSON array. An empty list gives "[]", the same body the
// empty-kind tests serve directly.
QByteArray list(const QList<QByteArray> &items) { return "[" + items.join(',') + "]"; }

// Builds a family member whose hiddenFeatures list names the kinds that must be left out of the
// results. The id, name and canCloseApp are fixed values the selection needs.
FamilyMember child(const QStringList &hidden)
{
    FamilyMember m;
    m.id = 12;
    m.name = QStringLiteral("Lina");
    m.hiddenFeatures = hidden;
    m.canCloseApp = true;
    return m;
}

// One test's world: a store with an IPTV user on the stand-in, the real holders, a 1280 × 720
// window with a navigator.
struct World : LoopbackBackend {
    IptvStandIn iptv;
    AppHolders holders;
    QWidget window;
    Navigator *nav = nullptr;
    // fake and made are handed by reference to PlayerTestSupport::useFakeControllers. opensHits
    // waits until fake is set after a live player opens, then reads its url.
    std::shared_ptr<FakeVideoController> fake;
    int made = 0;

    explicit World(bool rtl = false)
    {
        // Order matters here: the device token and the user are stored before AuthGetUser is sent,
        // so the bloc finds a signed-in IPTV user.
        LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
        UserModel u;
        UserInfo info;
        info.username = QStringLiteral("kid");
        info.password = kPassword;
        u.userInfo = info;
        ServerInfo s;
        s.serverUrl = iptv.baseUrl().toString();
        u.serverInfo = s;
        LocaleApi::saveUser(u);
        // The catalogue memo outlives a World. Clearing it here makes the bulk-request counts of
        // each test start from zero.
        IpTvApi::clearCatalogueMemo();
        holders.get<AuthBloc>()->add(AuthGetUser{});
        // Posts to the watch-events route get an empty JSON object, so a channel opened in a test
        // gets a reply.
        server.script("POST", QStringLiteral("/api/iptv/watch-events"), ScriptReply::json("{}"));
        // Default catalogues: the query "kids" matches the movie "Kids", the series "Kids Club"
        // and the channel "Spacetoon Kids". The search tests expect them in that order.
        serve({live(1, "Spacetoon Kids"), live(2, "قناة الأطفال")},
              {movie(10, "Kids"), movie(11, "الجَزِيرَة الوثائقية")}, {serie(20, "Moon Club"), serie(21, "Kids Club")});
        nav = TestWindow::withNavigator(window, rtl);
        nav->addRoute(QString::fromLatin1(Routes::globalSearch), [] { return new GlobalSearchScreen; });
        // A plain page is pushed first so the search screen is never the root. pop and Escape then
        // have a page to return to, and keyWalk pops back to depth 1.
        [[maybe_unused]] auto first = nav->push(new Page);
        window.activateWindow();
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(&window);
        // The results of these waits are dropped. A sign-in that never arrives surfaces later as
        // failing assertions, not here.
        [[maybe_unused]] bool signedIn = QTest::qWaitFor(
            [&] { return std::holds_alternative<AuthSuccess>(*holders.get<AuthBloc>()->state()); }, 20000);
        // Installed after sign-in, so every player screen opened from a hit gets a fake controller
        // instead of a real one.
        PlayerTestSupport::useFakeControllers(fake, made);
    }
    ~World()
    {
        // Resets the static controller factory, the Units window and the memo, so the next test's
        // World does not inherit them.
        PlayerScreenBase::setControllerFactory({});
        Units::setWindow(nullptr);
        IpTvApi::clearCatalogueMemo();
    }

    void serve(const QList<QByteArray> &lives, const QList<QByteArray> &movies, const QList<QByteArray> &series)
    {
        // Each call replaces the answer for one bulk action. Tests that call iptv.answer or serve
        // after construction override these defaults before the screen is opened.
        iptv.answer(QStringLiteral("get_live_streams"), list(lives));
        iptv.answer(QStringLiteral("get_vod_streams"), list(movies));
        iptv.answer(QStringLiteral("get_series"), list(series));
    }
    int bulkRequests() const
    {
        // The sum of the three bulk action counts. A total of 3 means each catalogue was requested
        // exactly once.
        return iptv.count(QStringLiteral("get_live_streams")) + iptv.count(QStringLiteral("get_vod_streams"))
            + iptv.count(QStringLiteral("get_series"));
    }

    GlobalSearchScreen *openRoute()
    {
        // Opens the screen through the named route with no query, as the hub's button does. That
        // screen starts in typing mode, hence the wait for the field's focus.
        [[maybe_unused]] auto pushed = nav->pushNamed(QString::fromLatin1(Routes::globalSearch));
        // If the cast fails the method returns null, and every caller QVERIFYs it.
        auto *screen = qobject_cast<GlobalSearchScreen *>(nav->currentPage());
        if (screen)
            [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return screen->appBar()->searchField()->hasFocus(); }, 20000);
        return screen;
    }
    GlobalSearchScreen *openWith(const QString &query)
    {
        // With a query the screen searches at once. The wait ends only once it has focus and
        // hasSearched is true, so the catalogues have arrived.
        auto *screen = new GlobalSearchScreen(query);
        [[maybe_unused]] auto pushed = nav->push(screen);
        [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return screen->hasFocus() && screen->hasSearched(); }, 20000);
        return screen;
    }
    // Types the text into the field key by key and submits it, then runs the search by its button.
    void search(GlobalSearchScreen *screen, const QString &text, bool rtl = false)
    {
        QLineEdit *field = screen->appBar()->searchField();
        if (!field->hasFocus()) {
            // From the results or the bar: up to the field, OK to type.
            while (screen->focus().zone == 1) key(Qt::Key_Up);
            key(Qt::Key_Return);
            [[maybe_unused]] bool typing = QTest::qWaitFor([&] { return field->hasFocus(); }, 20000);
        }
        // The field is cleared first, so the new text replaces the old query rather than adding to
        // it.
        field->clear();
        QTest::keyClicks(field, text);
        // Return ends the typing and hands the keys back to the screen, still on the field.
        QTest::keyClick(field, Qt::Key_Return);
        [[maybe_unused]] bool back = QTest::qWaitFor([&] { return screen->hasFocus(); }, 20000);
        // Forward reaches the search button at appBarIndex 2; under right-to-left forward is the
        // Left key. The final Return performs the search.
        key(rtl ? Qt::Key_Left : Qt::Key_Right);
        key(Qt::Key_Return);
    }
    void key(int k)
    {
        // Keys go to whichever widget has focus, as a remote's keys would; the window is used only
        // when nothing has focus.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, Qt::Key(k));
    }
};

QStringList names(const QList<SearchHit> &hits)
{
    QStringList out;
    for (const SearchHit &h : hits) out << h.name();
    return out;
}

void tap(QWidget *w)
{
    QVERIFY(w);
    // Presses at the horizontal centre and half a tile's height, which is inside the row's tile. A
    // QVERIFY failure returns from tap only and records the failure.
    const QPoint centre(w->width() / 2, SearchResultTile::kHeight / 2);
    QTest::mousePress(w, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(w, Qt::LeftButton, {}, centre);
}

} // namespace

class tst_GlobalSearchScreen final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode for QStandardPaths keeps stored state away from the user's real locations.
        QStandardPaths::setTestModeEnabled(true);
        // Fonts are loaded for the whole run so screenshots render with the app's typefaces.
        MyThemApp::loadFonts();
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
        // The 60 s hide delay applies for the whole run; cleanupTestCase passes nullopt to restore
        // the default.
        PlayerScreenBase::setHideDelay(60s);
    }
    void cleanupTestCase()
    {
        PlayerScreenBase::setHideDelay(std::nullopt);
        SystemInterface::setBackend(nullptr);
    }

    // The focus model as a table: physical keys under both directions.
    void focusModel_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<Model>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<Model>("expected");
        QTest::addColumn<int>("lastAction");
        // X (the A key) stands for any key the focus model has no role for.
        const int U = Qt::Key_Up, D = Qt::Key_Down, L = Qt::Key_Left, R = Qt::Key_Right, OK = Qt::Key_Return,
                  E = Qt::Key_Escape, X = Qt::Key_A;
        // bar is the app bar with the field selected (appBarIndex 1) and three results. rows is
        // the first result row with the same bar index.
        const Model bar{.zone = 0, .resultIndex = 0, .appBarIndex = 1, .resultCount = 3};
        const Model rows{.zone = 1, .resultIndex = 0, .appBarIndex = 1, .resultCount = 3};
        // Copies a model, applies a mutation lambda and returns the copy, so each expectation
        // reads as a change from bar or rows.
        auto with = [](Model m, auto f) {
            f(m);
            return m;
        };
        QTest::newRow("forward to the search button, ltr")
            << false << bar << QList<int>{R, R} << with(bar, [](Model &m) { m.appBarIndex = 2; }) << int(Action::Handled);
        QTest::newRow("forward to the search button, rtl")
            << true << bar << QList<int>{L, L} << with(bar, [](Model &m) { m.appBarIndex = 2; }) << int(Action::Handled);
        QTest::newRow("backward to back, not below")
            << false << bar << QList<int>{L, L} << with(bar, [](Model &m) { m.appBarIndex = 0; }) << int(Action::Handled);
        QTest::newRow("OK on the button searches")
            << true << with(bar, [](Model &m) { m.appBarIndex = 2; }) << QList<int>{OK}
            << with(bar, [](Model &m) { m.appBarIndex = 2; }) << int(Action::PerformSearch);
        QTest::newRow("OK on the field types") << false << bar << QList<int>{OK} << bar << int(Action::ActivateInput);
        QTest::newRow("OK on back leaves") << false << with(bar, [](Model &m) { m.appBarIndex = 0; }) << QList<int>{OK}
                                           << with(bar, [](Model &m) { m.appBarIndex = 0; }) << int(Action::Back);
        // Entering the results always starts at row 0, even when the bar model carries resultIndex
        // 2.
        QTest::newRow("down enters the results at the top")
            << false << with(bar, [](Model &m) { m.resultIndex = 2; }) << QList<int>{D} << rows << int(Action::ResultMoved);
        QTest::newRow("down with no results stays")
            << false << with(bar, [](Model &m) { m.resultCount = 0; }) << QList<int>{D}
            << with(bar, [](Model &m) { m.resultCount = 0; }) << int(Action::Handled);
        QTest::newRow("down walks and stops at the last row")
            << false << rows << QList<int>{D, D, D} << with(rows, [](Model &m) { m.resultIndex = 2; })
            << int(Action::Handled);
        // Leaving row 0 upward always lands on the field (appBarIndex 1), not on the bar index the
        // model held (2).
        QTest::newRow("up from row 0 lights the field")
            << false << with(rows, [](Model &m) { m.appBarIndex = 2; }) << QList<int>{U} << bar << int(Action::Handled);
        QTest::newRow("up walks back") << false << with(rows, [](Model &m) { m.resultIndex = 2; }) << QList<int>{U}
                                       << with(rows, [](Model &m) { m.resultIndex = 1; }) << int(Action::ResultMoved);
        QTest::newRow("OK opens") << true << rows << QList<int>{OK} << rows << int(Action::Open);
        // Left then Right in the results leaves the model unchanged. Only the last key's action is
        // compared.
        QTest::newRow("sideways in the results does nothing")
            << true << rows << QList<int>{L, R} << rows << int(Action::Handled);
        QTest::newRow("escape leaves from the results") << false << rows << QList<int>{E} << rows << int(Action::Back);
        QTest::newRow("other keys are taken") << false << bar << QList<int>{X} << bar << int(Action::Handled);
    }
    void focusModel()
    {
        QFETCH(bool, rtl);
        QFETCH(Model, start);
        QFETCH(QList<int>, keys);
        QFETCH(Model, expected);
        QFETCH(int, lastAction);
        // Each key is normalized for the layout direction and fed to the pure next(); the model
        // and action are threaded through the loop. Only the final model and the last action are
        // checked, so with {R, R} from bar the first Right moves to index 2 and the second stays
        // there, Handled.
        Model m = start;
        Action last = Action::Handled;
        for (int k : keys) {
            QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
            const auto r = GlobalSearchFocus::next(m, Keys::normalize(&event, rtl ? Qt::RightToLeft : Qt::LeftToRight));
            m = r.model;
            last = r.action;
        }
        QCOMPARE(m, expected);
        QCOMPARE(int(last), lastAction);
    }

    void okKeysEndTheTyping_data()
    {
        // The three OK keys the typing must end on: Return, Enter and a remote's Select.
        QTest::addColumn<int>("ok");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
        QTest::newRow("a remote's select") << int(Qt::Key_Select);
    }
    // Every OK key ends the typing in the field: the keys go back to the screen, on the field,
    // from where the search button is one step forward.
    void okKeysEndTheTyping()
    {
        QFETCH(int, ok);
        World w;
        GlobalSearchScreen *screen = w.openRoute();
        QVERIFY(screen);
        QLineEdit *field = screen->appBar()->searchField();
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("kids"));
        QTest::keyClick(field, Qt::Key(ok));
        // Ending the typing returns the keys to the screen without searching. The text stays in
        // both the query and the field.
        QTRY_VERIFY(screen->hasFocus());
        QCOMPARE(screen->query(), QStringLiteral("kids"));
        QCOMPARE(field->text(), QStringLiteral("kids"));
        QVERIFY(!screen->isInputActive());
        QCOMPARE(screen->focus().zone, 0);
        QCOMPARE(screen->focus().appBarIndex, 1);
        w.key(Qt::Key_Right);
        // One forward step from the field reaches the search button at index 2.
        QCOMPARE(screen->appBar()->focusedIndex(), std::optional<int>(2));
        w.key(ok);
        // The same OK key on the button performs the search, after which focus moves into the
        // results (zone 1).
        QTRY_VERIFY_WITH_TIMEOUT(screen->hasSearched(), 20000);
        QCOMPARE(screen->focus().zone, 1);
    }

    // From the hub's button: the field types, Enter stores the text without a search, and only
    // the search button loads the three catalogues, once for the whole process.
    void searchButtonLoadsOncePerProcess()
    {
        World w;
        GlobalSearchScreen *screen = w.openRoute();
        QVERIFY(screen);
        QVERIFY(!screen->initialQuery());
        QVERIFY(screen->isInputActive());
        // The route opened with no query shows the "start" body and sends no bulk request until a
        // search.
        QCOMPARE(screen->bodyShown(), QStringLiteral("start"));
        QCOMPARE(w.bulkRequests(), 0);

        QLineEdit *field = screen->appBar()->searchField();
        QTest::keyClicks(field, QStringLiteral("kids"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(screen->hasFocus());
        QCOMPARE(screen->query(), QStringLiteral("kids"));
        QVERIFY(!screen->isInputActive());
        QVERIFY(!screen->hasSearched());
        // Enter in the field only stores the query: hasSearched stays false and the count stays 0.
        QCOMPARE(w.bulkRequests(), 0);
        QCOMPARE(screen->focus().zone, 0);
        QCOMPARE(screen->focus().appBarIndex, 1);

        w.key(Qt::Key_Right);
        QCOMPARE(screen->appBar()->focusedIndex(), std::optional<int>(2));
        w.key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(screen->hasSearched(), 20000);
        // After the search the results are ranked movie "Kids", series "Kids Club", channel
        // "Spacetoon Kids". The first row holds the cursor, and with all three kinds full there is
        // no warning.
        QCOMPARE(names(screen->results()), (QStringList{"Kids", "Kids Club", "Spacetoon Kids"}));
        QCOMPARE(screen->focus().zone, 1);
        QCOMPARE(screen->focus().resultIndex, 0);
        QVERIFY(screen->resultRow(0)->isFocused());
        QVERIFY(!screen->showsWarning());
        QCOMPARE(w.iptv.count(QStringLiteral("get_live_streams")), 1);
        QCOMPARE(w.iptv.count(QStringLiteral("get_vod_streams")), 1);
        QCOMPARE(w.iptv.count(QStringLiteral("get_series")), 1);

        // Another search and another visit ask nothing more.
        w.search(screen, QStringLiteral("moon"));
        QTRY_COMPARE_WITH_TIMEOUT(names(screen->results()), QStringList{"Moon Club"}, 20000);
        w.nav->pop();
        QTRY_VERIFY(w.nav->currentPage() != screen);
        screen = w.openRoute();
        QVERIFY(screen);
        w.search(screen, QStringLiteral("club"));
        QTRY_COMPARE_WITH_TIMEOUT(names(screen->results()), (QStringList{"Kids Club", "Moon Club"}), 20000);
        // Two more searches and a second visit to the route still total 3. The catalogues fetched
        // once are reused by every later screen.
        QCOMPARE(w.bulkRequests(), 3);
    }

    // With a post's title: the waiting view until the catalogues are in, then the results with the
    // first row under the cursor; with nothing close, the frowning face.
    void initialQuerySearchesAtOnce_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("a title") << QStringLiteral("Spacetoon") << QStringList{"Spacetoon Kids"};
        QTest::newRow("arabic without vowel marks, with variants")
            << QStringLiteral("الجزيرة") << QStringList{"الجَزِيرَة الوثائقية"};
        QTest::newRow("article and teh marbuta") << QStringLiteral("قناه اطفال") << QStringList{"قناة الأطفال"};
        // All three at distance 1: channels, then movies, then series.
        QTest::newRow("a close name") << QStringLiteral("Kidz") << QStringList{"Spacetoon Kids", "Kids", "Kids Club"};
        QTest::newRow("nothing close") << QStringLiteral("Dinosaur") << QStringList{};
    }
    void initialQuerySearchesAtOnce()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        World w;
        // The catalogues arrive late, so the waiting view is seen.
        w.iptv.answer(QStringLiteral("get_live_streams"), {IptvStandIn::Reply{200, list({live(1, "Spacetoon Kids"),
                                                                                        live(2, "قناة الأطفال")}), 600}});
        auto *screen = new GlobalSearchScreen(query);
        [[maybe_unused]] auto pushed = w.nav->push(screen);
        // Checked at once after push, before the event loop runs, so the delayed catalogue cannot
        // have arrived yet.
        QCOMPARE(screen->bodyShown(), QStringLiteral("loading"));
        // The initial query is written into the field before any result.
        QCOMPARE(screen->appBar()->searchField()->text(), query);
        QTRY_VERIFY_WITH_TIMEOUT(screen->hasSearched(), 20000);
        QCOMPARE(names(screen->results()), found);
        QCOMPARE(screen->bodyShown(), found.isEmpty() ? QStringLiteral("no-results") : QStringLiteral("results"));
        // With results the cursor is on row 0 in zone 1. With none it stays on the bar (zone 0),
        // and resultIndex is still 0.
        QCOMPARE(screen->focus().zone, found.isEmpty() ? 0 : 1);
        QCOMPARE(screen->focus().resultIndex, 0);
        QVERIFY(!screen->isInputActive());
        QCOMPARE(w.bulkRequests(), 3);
    }

    // A kind that comes back empty is asked once more, alone; still empty, the warning strip shows
    // above every search of the visit and the others are searched.
    void emptyKindAskedAgainThenWarned()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_series"), QByteArray("[]"));
        // With series categories failing too, the second get_series is still empty, so the load
        // counts as partial.
        w.iptv.answer(QStringLiteral("get_series_categories"), {IptvStandIn::Reply{404, "", 0}});
        GlobalSearchScreen *screen = w.openWith(QStringLiteral("club"));
        QVERIFY(screen);
        // Series are requested twice (the first try and the single retry); the full kinds once
        // each.
        QCOMPARE(w.iptv.count(QStringLiteral("get_series")), 2);
        QCOMPARE(w.iptv.count(QStringLiteral("get_live_streams")), 1);
        QCOMPARE(w.iptv.count(QStringLiteral("get_vod_streams")), 1);
        QVERIFY(screen->isPartialLoad());
        QVERIFY(screen->showsWarning());
        QVERIFY(screen->warning()->isVisible());
        QCOMPARE(screen->warning()->text(), i18n::tr(QStringLiteral("search_partial_load")));
        // "club" only matches the two series, and the series came back empty, so the body is
        // "no-results" even though the warning is shown.
        QCOMPARE(screen->bodyShown(), QStringLiteral("no-results"));
        w.search(screen, QStringLiteral("kids"));
        // "kids" still finds the movie and the channel; "Kids Club" is gone with the series. The
        // strip stays up for this later search in the same visit.
        QTRY_COMPARE_WITH_TIMEOUT(names(screen->results()), (QStringList{"Kids", "Spacetoon Kids"}), 20000);
        QVERIFY(screen->warning()->isVisible());
    }

    // The second answer counts: a kind empty at first and full the second time is searched.
    void secondAnswerCounts()
    {
        World w;
        // The answers are used in order: the first get_vod_streams gets "[]" and the retry gets
        // the movie.
        w.iptv.answer(QStringLiteral("get_vod_streams"), {IptvStandIn::Reply{200, "[]", 0},
                                                          IptvStandIn::Reply{200, list({movie(10, "Kids")}), 0}});
        w.iptv.answer(QStringLiteral("get_vod_categories"), {IptvStandIn::Reply{404, "", 0}});
        GlobalSearchScreen *screen = w.openWith(QStringLiteral("kids"));
        QVERIFY(screen);
        QCOMPARE(w.iptv.count(QStringLiteral("get_vod_streams")), 2);
        // Because the retry filled the kind, the load is not partial and the movie is found.
        QVERIFY(!screen->isPartialLoad());
        QCOMPARE(names(screen->results()).first(), QStringLiteral("Kids"));
    }

    // 250 channels "Kids N" and a movie "Kids": 200 rows, the movie (rank 0) first.
    void twoHundredRowsLowestRankFirst()
    {
        World w;
        QList<QByteArray> lives;
        // Channels "Kids 1" to "Kids 250". Together with the movie that makes 251 matches, so 51
        // are cut at the cap of 200.
        for (int i = 1; i <= 250; ++i) lives << live(i, QStringLiteral("Kids %1").arg(i));
        w.serve(lives, {movie(1000, "Kids")}, {serie(20, "Moon Club")});
        GlobalSearchScreen *screen = w.openWith(QStringLiteral("kids"));
        QVERIFY(screen);
        QCOMPARE(screen->results().size(), 200);
        // The movie named exactly "Kids" ranks ahead of every numbered channel.
        QCOMPARE(screen->results().first().type, SearchHit::Type::movie);
        QCOMPARE(screen->resultsList()->count(), 200);
        // Only the rows in view are made.
        QVERIFY(screen->resultsList()->shownRows().size() < 20);

        // Down walks and scrolls by whole rows and their gaps; the row under the cursor stays in view.
        for (int i = 0; i < 30; ++i) w.key(Qt::Key_Down);
        QCOMPARE(screen->focus().resultIndex, 30);
        // Finishes the scroll animation so the offset read next is its final value.
        screen->finishAnimations();
        // Thirty Down presses from row 0 reach row 30. The offset is 30 × (kHeight + kGap): each
        // row scrolls by its height plus one gap.
        QCOMPARE(screen->resultsList()->offset(), qreal(30 * (SearchResultTile::kHeight + SearchResultTile::kGap)));
        QVERIFY(screen->resultRow(30) && screen->resultRow(30)->isFocused());

        // A new search starts on its first result.
        w.search(screen, QStringLiteral("kids 2"));
        QTRY_VERIFY_WITH_TIMEOUT(screen->results().size() < 200, 20000);
        QCOMPARE(screen->results().first().name(), QStringLiteral("Kids 2"));
        QCOMPARE(screen->focus().resultIndex, 0);
        QCOMPARE(screen->resultsList()->offset(), 0.0);
        QVERIFY(screen->resultRow(0)->isFocused());
    }

    // The kinds the child may not reach are left out of the results.
    void hiddenKindsLeftOut()
    {
        World w;
        // Hiding live TV and series for the selected child leaves only the movie "Kids" out of the
        // three default matches.
        w.holders.get<SelectedChildCubit>()->select(child({HiddenFeatures::liveTv, HiddenFeatures::series}));
        GlobalSearchScreen *screen = w.openWith(QStringLiteral("kids"));
        QVERIFY(screen);
        QCOMPARE(names(screen->results()), QStringList{"Kids"});
    }

    // OK on a hit: a channel plays with its address, a movie and a series open their details; back
    // returns to the results at the same row, and keys go on from there.
    void opensHits()
    {
        World w;
        GlobalSearchScreen *screen = w.openWith(QStringLiteral("kids"));
        QVERIFY(screen);
        QCOMPARE(names(screen->results()), (QStringList{"Kids", "Kids Club", "Spacetoon Kids"}));
        // Row 0 is the movie, so OK opens movie details.
        w.key(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<MovieContent *>(w.nav->currentPage()));
        w.nav->pop();
        QTRY_VERIFY(screen->hasFocus());
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<SerieContent *>(w.nav->currentPage()));
        w.nav->pop();
        QTRY_VERIFY(screen->hasFocus());
        // After returning from the series details the cursor is still on row 1, where OK was
        // pressed.
        QCOMPARE(screen->focus().resultIndex, 1);
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Return);
        // Row 2 is the channel "Spacetoon Kids", so OK opens the live player.
        QTRY_VERIFY(qobject_cast<LivePlayerScreen *>(w.nav->currentPage()));
        QTRY_VERIFY(w.fake);
        // The play address is the server URL, then the user name, the password and the stream id
        // (1), separated by slashes.
        QCOMPARE(w.fake->url(), w.iptv.baseUrl().toString() + QStringLiteral("/kid/") + kPassword + QStringLiteral("/1"));
        w.nav->pop();
        QTRY_VERIFY(screen->hasFocus());

        // A tap opens its row and moves the cursor there; after it, the keys go on from that row.
        tap(screen->resultRow(0));
        QTRY_VERIFY(qobject_cast<MovieContent *>(w.nav->currentPage()));
        QCOMPARE(screen->focus().resultIndex, 0);
        w.nav->pop();
        QTRY_VERIFY(screen->hasFocus());
        // The window losing and regaining activation changes nothing.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!w.window.isActiveWindow());
        w.window.activateWindow();
        QTRY_VERIFY(w.window.isActiveWindow());
        QTRY_VERIFY(screen->hasFocus());
        w.key(Qt::Key_Down);
        QCOMPARE(screen->focus().resultIndex, 1);
        // Two Ups from row 1: the first goes to row 0, the second to the field at bar index 1.
        w.key(Qt::Key_Up);
        w.key(Qt::Key_Up);
        QCOMPARE(screen->focus().zone, 0);
        QCOMPARE(screen->appBar()->focusedIndex(), std::optional<int>(1));
        // Back leaves.
        w.key(Qt::Key_Escape);
        QTRY_VERIFY(w.nav->currentPage() != screen);
    }

    // Without an IPTV user nothing opens.
    void hitsNeedTheUser()
    {
        World w;
        GlobalSearchScreen *screen = w.openWith(QStringLiteral("kids"));
        QVERIFY(screen);
        // Removing the stored user and asking the bloc again moves its state off AuthSuccess.
        w.store->remove(QStringLiteral("user"));
        w.holders.get<AuthBloc>()->add(AuthGetUser{});
        QTRY_VERIFY_WITH_TIMEOUT(!std::holds_alternative<AuthSuccess>(*w.holders.get<AuthBloc>()->state()), 20000);
        w.key(Qt::Key_Return);
        // A short wait gives a navigation that is not expected time to happen; the page must still
        // be the search screen.
        QTest::qWait(50);
        QCOMPARE(w.nav->currentPage(), screen);
    }

    // Every result row, the bar's three places and the field, tried with each key of the remote;
    // the hits OK opens (a live player, a movie's and a series' details) are closed again.
    void keyWalk_data()
    {
        // Adds one data row per language. Arabic rows run the World right-to-left.
        KeyWalk::languageRows();
    }
    void keyWalk()
    {
        QFETCH(QString, language);
        World w(language.startsWith(QStringLiteral("ar")));
        QPointer<GlobalSearchScreen> screen;
        KeyWalk walk;
        walk.nav = w.nav;
        // "Kids" finds a channel, a movie and a series.
        walk.start = [&] {
            while (w.nav->depth() > 1) w.nav->pop();
            screen = w.openWith(QStringLiteral("Kids"));
        };
        walk.position = [&] {
            // After a hit is opened and closed the QPointer may be null, and the empty position is
            // returned in that case.
            if (!screen) return QString();
            if (screen->appBar()->searchField()->hasFocus()) return QStringLiteral("field");
            const Model f = screen->focus();
            // Positions are labelled "field", "bar N" or "row N". These labels are what
            // walk.visited collects.
            return f.zone == 0 ? QStringLiteral("bar %1").arg(f.appBarIndex) : QStringLiteral("row %1").arg(f.resultIndex);
        };
        walk.passesOn = [](const QString &at, int key) {
            // While typing every key is the field's: it moves its caret with the arrows along the
            // line, OK ends the typing, and it has no use for the others, which travel on.
            if (at == QStringLiteral("field")) return key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Select;
            // Elsewhere the screen takes every key.
            return false;
        };
        const QStringList problems = walk.run();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // Seven places: three result rows, bar indices 0, 1 and 2, and the field.
        QCOMPARE(walk.visited.size(), 3 + 3 + 1);
    }

    void screenshots_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("en") << false;
        QTest::newRow("ar") << true;
    }
    void screenshots()
    {
        QFETCH(bool, rtl);
        const QString lang = rtl ? QStringLiteral("ar") : QStringLiteral("en");
        World w(rtl);
        GlobalSearchScreen *screen = w.openRoute();
        QVERIFY(screen);
        // The first shot is taken on the start body, with the field typing.
        Screenshot::save(&w.window, QStringLiteral("global-search-start-") + lang);
        w.search(screen, QStringLiteral("kids"), rtl);
        QTRY_VERIFY_WITH_TIMEOUT(screen->hasSearched(), 20000);
        // Moves the cursor to row 1 and lets the animation and painting settle before the shot.
        w.key(Qt::Key_Down);
        screen->finishAnimations();
        QTest::qWait(200);
        Screenshot::save(&w.window, QStringLiteral("global-search-results-") + lang);
        // "xyzzy" matches no name, giving the no-results body.
        w.search(screen, QStringLiteral("xyzzy"), rtl);
        QTRY_COMPARE_WITH_TIMEOUT(screen->bodyShown(), QStringLiteral("no-results"), 20000);
        Screenshot::save(&w.window, QStringLiteral("global-search-no-results-") + lang);
        w.nav->pop();

        // The memo is cleared so the next screen requests the catalogues again and sees the new
        // answers.
        IpTvApi::clearCatalogueMemo();
        w.iptv.answer(QStringLiteral("get_series"), QByteArray("[]"));
        w.iptv.answer(QStringLiteral("get_series_categories"), {IptvStandIn::Reply{404, "", 0}});
        // A delay of 1500 on the live answer keeps the loading body up while the shot is taken.
        w.iptv.answer(QStringLiteral("get_live_streams"), {IptvStandIn::Reply{200, list({live(1, "Spacetoon Kids")}), 1500}});
        auto *waiting = new GlobalSearchScreen(QStringLiteral("Kids"));
        [[maybe_unused]] auto pushed = w.nav->push(waiting);
        QTRY_VERIFY(waiting->isVisible());
        Screenshot::save(&w.window, QStringLiteral("global-search-loading-") + lang);
        w.nav->pop();
        // The memo is cleared again and the live answer is immediate. Series are still empty with
        // failing categories, so the next screen shows the warning strip.
        IpTvApi::clearCatalogueMemo();
        w.iptv.answer(QStringLiteral("get_live_streams"), list({live(1, "Spacetoon Kids")}));
        GlobalSearchScreen *warned = w.openWith(QStringLiteral("Kids"));
        QVERIFY(warned && warned->showsWarning());
        QTest::qWait(200);
        Screenshot::save(&w.window, QStringLiteral("global-search-warning-") + lang);
    }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order, with
// initTestCase first and cleanupTestCase last.
QTEST_MAIN(tst_GlobalSearchScreen)
#include "tst_GlobalSearchScreen.moc"
