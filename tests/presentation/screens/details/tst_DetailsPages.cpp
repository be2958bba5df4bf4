// The movie and series details pages against a local IPTV stand-in and the loopback backend, with
// the real holders and players the test drives (FakeVideoController): loading, error and retry by
// remote, the page's parts, play with the resume question and the saved position, favourites,
// seasons in the reply's order, the cast lookup, the mends, keys after taps, late replies, a dialog
// closing and window activation, and screenshots in both languages.
#include "helpers/Translator.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/Units.h"
#include "presentation/screens/details/DetailsBackArrow.h"
#include "presentation/screens/details/DetailsButton.h"
#include "presentation/screens/details/DetailsErrorButton.h"
#include "presentation/screens/details/DetailsErrorView.h"
#include "presentation/screens/details/DetailsInfoRow.h"
#include "presentation/screens/details/DetailsLoadingView.h"
#include "presentation/screens/details/DetailsPicture.h"
#include "presentation/screens/details/EpisodeCard.h"
#include "presentation/screens/details/MovieContent.h"
#include "presentation/screens/details/SeasonChip.h"
#include "presentation/screens/details/SerieContent.h"
#include "presentation/screens/details/TmdbCastMemberView.h"
#include "presentation/screens/details/TmdbCastSection.h"
#include "presentation/screens/player/MoviePlayerScreen.h"
#include "presentation/screens/player/PlayerScreenBase.h"
#include "presentation/screens/player/ResumeChoiceDialog.h"
#include "presentation/screens/player/SeriesPlayerScreen.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardMovieImagesBackground.h"
#include "presentation/widgets/DialogTrailerYoutube.h"
#include "logic/player/TrailerPlayer.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/AppHolders.h"
#include "support/IptvStandIn.h"
#include "support/LoopbackBackend.h"
#include "support/ui/FakeVideoController.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PlayerTestSupport.h"
#include "support/ui/PngBytes.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/StandInPage.h"
#include "support/ui/TestWindow.h"
#include "platform/ui/SystemInterface.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace std::chrono_literals;
using Changes = AppVideoValue::Changes;

namespace {

QByteArray picture(QColor colour, QSize size = QSize(320, 180))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setBrush(colour.lighter(160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(QPoint(size.width() / 4, size.height() / 4), size / 2));
    return pngBytes(image);
}

struct World : LoopbackBackend {
    IptvStandIn iptv;
    KeyValueStore *favouritesStore = temp.awaitOpen(QStringLiteral("favorites"));
    AppHolders holders;
    QWidget window;
    Navigator *nav = nullptr;
    std::shared_ptr<FakeVideoController> fake;
    int made = 0;

    explicit World(bool rtl = false, bool withUser = true)
    {
        LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
        if (withUser) saveUser();
        holders.get<AuthBloc>()->add(AuthGetUser{});
        holders.get<FavoritesCubit>()->initialData();
        holders.get<WatchingCubit>()->initialData();
        server.script("POST", QStringLiteral("/api/iptv/watch-events"), ScriptReply::json("{}"));
        server.script("GET", QStringLiteral("/api/tmdb/credits"), ScriptReply::json("{}"));
        for (int i = 0; i < 4; ++i)
            iptv.serveFile(QStringLiteral("/img/%1.png").arg(i),
                           picture(QColor::fromHsv(i * 80 + 10, 160, 150), i == 0 ? QSize(200, 300) : QSize(320, 180)),
                           "image/png");
        nav = TestWindow::withNavigator(window, rtl);
        [[maybe_unused]] auto first = nav->push(new Page);
        window.activateWindow();
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(&window);
        PlayerTestSupport::useFakeControllers(fake, made);
        [[maybe_unused]] bool user = QTest::qWaitFor([&] {
            const auto s = holders.get<AuthBloc>()->state();
            return std::holds_alternative<AuthSuccess>(*s) || std::holds_alternative<AuthFailed>(*s);
        }, 5000);
    }
    void saveUser()
    {
        UserModel u;
        UserInfo info;
        info.username = QStringLiteral("u");
        info.password = QStringLiteral("p");
        u.userInfo = info;
        ServerInfo s;
        s.serverUrl = iptv.baseUrl().toString();
        u.serverInfo = s;
        LocaleApi::saveUser(u);
    }
    ~World()
    {
        PlayerScreenBase::setControllerFactory({});
        Units::setWindow(nullptr);
    }

    QString img(int i) const { return iptv.baseUrl().toString() + QStringLiteral("/img/%1.png").arg(i); }

    template <class P>
    P *open(P *page)
    {
        [[maybe_unused]] auto pushed = nav->push(page);
        [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return page->hasFocus(); }, 5000);
        return page;
    }
    void key(int k)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, Qt::Key(k));
    }
    void keys(const QList<int> &ks)
    {
        for (int k : ks) key(k);
    }
    FavoritesCubit *favourites() { return holders.get<FavoritesCubit>(); }
    WatchingCubit *watching() { return holders.get<WatchingCubit>(); }
    QList<QUrlQuery> castQueries() const
    {
        QList<QUrlQuery> out;
        for (const auto &r : server.requestsTo(QStringLiteral("/api/tmdb/credits")))
            out << QUrlQuery(QString::fromUtf8(r.query));
        return out;
    }
    void awayAndBack()
    {
        QWidget other;
        other.resize(200, 200);
        other.show();
        other.activateWindow();
        [[maybe_unused]] bool a = QTest::qWaitForWindowActive(&other);
        window.activateWindow();
        [[maybe_unused]] bool b = QTest::qWaitForWindowActive(&window);
    }
};

QByteArray movieReply(const World &w, bool trailer = true, const QString &plot = QStringLiteral("A lion cub learns to roar."))
{
    return QStringLiteral(
               "{\"info\":{\"movie_image\":\"%1\",\"tmdb_id\":\"7\",\"youtube_trailer\":\"%2\",\"genre\":\"Animation\","
               "\"plot\":\"%3\",\"director\":\"Sam Reed\",\"releasedate\":\"2019-05-01\",\"backdrop_path\":[\"%4\",\"%5\"],"
               "\"duration_secs\":5400,\"duration\":\"01:30:00\",\"video\":[]},"
               "\"movie_data\":{\"stream_id\":55,\"name\":\"The Lion Cub\",\"added\":\"1700000000\",\"category_id\":\"3\","
               "\"container_extension\":\"mkv\",\"custom_sid\":null,\"direct_source\":\"\"}}")
        .arg(w.img(0), trailer ? QStringLiteral("dQw4w9WgXcQ") : QString(), plot, w.img(1), w.img(2))
        .toUtf8();
}

const QByteArray kCredits =
    "{\"overview\":\"A brave cub and his friends cross the savanna.\",\"genres\":[\"Animation\",\"Family\"],"
    "\"vote_average\":7.26,\"cast\":[{\"name\":\"Ava Stone\",\"character\":\"Cub\",\"photo_url\":null},"
    "{\"name\":\"Ben Hale\",\"character\":\"\",\"photo_url\":\"IMG\"},{\"name\":\"Cara Lin\",\"character\":\"Mother\","
    "\"photo_url\":\"http://127.0.0.1:1/none.png\"}]}";

ChannelMovie catalogueMovie(const QString &id = QStringLiteral("55"))
{
    ChannelMovie m;
    m.streamId = id;
    m.name = QStringLiteral("The Lion Cub");
    m.streamIcon = QStringLiteral("http://icons/55.png");
    return m;
}

QByteArray episode(const QString &id, int num, const QString &title, const QString &image = {})
{
    const QString info = image.isEmpty() ? QStringLiteral("[]") : QStringLiteral("{\"movie_image\":\"%1\"}").arg(image);
    const QString t = title.isEmpty() ? QStringLiteral("null") : QStringLiteral("\"%1\"").arg(title);
    return QStringLiteral("{\"id\":\"%1\",\"episode_num\":%2,\"title\":%3,\"container_extension\":\"mp4\",\"info\":%4,"
                          "\"custom_sid\":\"\",\"added\":\"1\",\"season\":1,\"direct_source\":\"\"}")
        .arg(id)
        .arg(num)
        .arg(t, info)
        .toUtf8();
}

QByteArray seriesReply(const World &w, bool trailer = false)
{
    return "{\"seasons\":[{\"air_date\":\"\",\"episode_count\":2,\"id\":1,\"name\":\"Season 1\",\"overview\":\"\","
           "\"season_number\":1,\"cover\":\"" + w.img(3).toUtf8() + "\",\"cover_big\":null}],"
           "\"info\":{\"name\":\"Number Town\",\"cover\":\"" + w.img(0).toUtf8() + "\",\"plot\":\"Counting puzzles in every house.\","
           "\"director\":\"Sami Harbi\",\"genre\":\"Learning\",\"releaseDate\":\"2016-05-07\",\"backdrop_path\":[\""
        + w.img(1).toUtf8() + "\"],\"youtube_trailer\":" + (trailer ? QByteArray("\"pdBGMtBs9IF\"") : QByteArray("\"\""))
        + "},\"episodes\":{\"2\":[" + episode(QStringLiteral("801"), 1, QStringLiteral("Two Begins"), w.img(2)) + ","
        + episode(QStringLiteral("802"), 2, QString()) + "," + episode(QStringLiteral("803"), 3, QStringLiteral("Three"))
        + "],\"1\":[" + episode(QStringLiteral("701"), 1, QStringLiteral("Pilot")) + ","
        + episode(QStringLiteral("702"), 2, QStringLiteral("Second")) + "]}}";
}

ChannelSerie catalogueSerie(const QString &id = QStringLiteral("305"))
{
    ChannelSerie s;
    s.seriesId = id;
    s.name = QStringLiteral("Number Town");
    return s;
}

void tap(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

WatchingModel saved(const QString &id, double position)
{
    WatchingModel m;
    m.streamId = id;
    m.title = QStringLiteral("saved");
    m.sliderValue = position;
    m.durationStrm = 5400;
    return m;
}

void runPosted()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Closes every dialog and page over the world's first page (a closed question may still push
// its player).
void backToStart(World &w)
{
    for (int round = 0; round < 5 && (w.nav->depth() > 1 || w.nav->topDialog()); ++round) {
        while (QWidget *d = w.nav->topDialog()) {
            w.nav->closeDialog(d);
            runPosted();
        }
        while (w.nav->depth() > 1) {
            w.nav->pop();
            runPosted();
        }
    }
}

} // namespace

class tst_DetailsPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        MyThemApp::loadFonts();
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
        // The trailer dialog in these tests never opens a real player.
        TrailerPlayer::setFactory([] { return std::unique_ptr<TrailerPlayer>(); });
        PlayerScreenBase::setHideDelay(60000ms);
    }
    void cleanupTestCase()
    {
        TrailerPlayer::setFactory({});
        PlayerScreenBase::setHideDelay(std::nullopt);
        SystemInterface::setBackend(nullptr);
    }

    // Loading view, then the page with every part; the cast is looked up with the year of the
    // release date, and shown; screenshots of the page in both languages.
    void moviePage_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("arabic") << true;
        QTest::newRow("english") << false;
    }
    void moviePage()
    {
        QFETCH(bool, rtl);
        World w(rtl);
        w.iptv.answer(QStringLiteral("get_vod_info/55"), {IptvStandIn::Reply{200, movieReply(w), 600}});
        w.server.script("GET", QStringLiteral("/api/tmdb/credits"),
                        ScriptReply::json(QByteArray(kCredits).replace("IMG", w.img(3).toUtf8())));
        auto *page = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        QCOMPARE(page->view(), DetailsView::Loading);
        QVERIFY(page->loadingView());
        QCOMPARE(page->loadingView()->titleLabel()->text(), QStringLiteral("The Lion Cub"));
        QCOMPARE(page->loadingView()->loadingLabel()->text(), i18n::tr(QStringLiteral("loading")));
        w.key(Qt::Key_Return); // OK while loading does nothing
        QCOMPARE(w.nav->currentPage(), page);
        if (rtl) Screenshot::save(&w.window, QStringLiteral("details-loading-ar"));

        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Page, 20000);
        QVERIFY(!page->loadingView());
        QCOMPARE(page->focus().focusIndex, 0);
        QVERIFY(page->playButton()->isFocused());
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("The Lion Cub"));
        QStringList values;
        for (DetailsInfoRow *row : page->infoRows()) values << row->value();
        QCOMPARE(values, (QStringList{"Sam Reed", "2019-05-01", "01:30:00", "Animation"}));
        QCOMPARE(page->infoRows().at(1)->label(), i18n::tr(QStringLiteral("release")));
        QCOMPARE(page->playButton()->label(), i18n::tr(QStringLiteral("play")).toUpper());
        QVERIFY(page->trailerButton());
        QCOMPARE(page->favouriteIndex(), 2);
        QCOMPARE(page->plotLabel()->text(), QStringLiteral("A lion cub learns to roar."));
        QCOMPARE(page->backdrop()->images(), (QStringList{w.img(1), w.img(2)}));

        // One lookup, by the details' name, as a movie, with the year of "2019-05-01".
        QTRY_COMPARE_WITH_TIMEOUT(w.castQueries().size(), 1, 20000);
        const QUrlQuery q = w.castQueries().first();
        QCOMPARE(q.queryItemValue(QStringLiteral("title")), QStringLiteral("The Lion Cub"));
        QCOMPARE(q.queryItemValue(QStringLiteral("type")), QStringLiteral("movie"));
        QCOMPARE(q.queryItemValue(QStringLiteral("year")), QStringLiteral("2019"));
        QTRY_VERIFY_WITH_TIMEOUT(page->castSection()->isVisible(), 20000);
        TmdbCastSection *cast = page->castSection();
        QCOMPARE(cast->ratingLabel()->text(), QStringLiteral("7.3"));
        QCOMPARE(cast->genresLabel()->text(), QStringLiteral("Animation \u2022 Family"));
        QCOMPARE(cast->overviewLabel()->text(), QStringLiteral("A brave cub and his friends cross the savanna."));
        const QList<TmdbCastMemberView *> members = cast->members();
        QCOMPARE(members.size(), 3);
        QCOMPARE(members.at(0)->nameLabel()->text(), QStringLiteral("Ava Stone"));
        QVERIFY(members.at(0)->photo()->showsFallback()); // no photo address
        QVERIFY(!members.at(1)->characterLabel()->isVisible()); // empty character: the name alone
        QTRY_VERIFY_WITH_TIMEOUT(members.at(1)->photo()->hasPicture(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(members.at(2)->photo()->showsFallback(), 20000); // failed photo
        QTRY_VERIFY_WITH_TIMEOUT(page->poster()->hasPicture(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->backdrop()->currentPicture().isNull(), 20000);
        page->finishAnimations();
        Screenshot::save(&w.window, rtl ? QStringLiteral("movie-details-ar") : QStringLiteral("movie-details-en"));
        // The cast, scrolled into view.
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Down);
        page->finishAnimations();
        QVERIFY(page->body()->verticalScrollBar()->value() > 0);
        Screenshot::save(&w.window, rtl ? QStringLiteral("movie-details-cast-ar") : QStringLiteral("movie-details-cast-en"));
    }

    void castArrivingUnderThePlayer_data()
    {
        QTest::addColumn<bool>("series");
        QTest::newRow("movie") << false;
        QTest::newRow("series") << true;
    }
    // The cast answer lands while the player covers the page: the page is still in the stack, so
    // it takes the answer and shows the cast once the player has closed.
    void castArrivingUnderThePlayer()
    {
        QFETCH(bool, series);
        World w;
        ScriptReply credits = ScriptReply::json(QByteArray(kCredits).replace("IMG", w.img(3).toUtf8()));
        credits.delayMs = 3000;
        w.server.script("GET", QStringLiteral("/api/tmdb/credits"), credits);
        w.iptv.answer(QStringLiteral("get_vod_info/55"), movieReply(w));
        w.iptv.answer(QStringLiteral("get_series_info/305"), seriesReply(w));
        Page *page = series ? static_cast<Page *>(w.open(new SerieContent(QStringLiteral("305"), catalogueSerie())))
                            : w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        const auto view = [&] {
            return series ? static_cast<SerieContent *>(page)->view() : static_cast<MovieContent *>(page)->view();
        };
        const auto cast = [&] {
            return series ? static_cast<SerieContent *>(page)->castSection()
                          : static_cast<MovieContent *>(page)->castSection();
        };
        QTRY_COMPARE_WITH_TIMEOUT(view(), DetailsView::Page, 20000);
        if (series) tap(static_cast<SerieContent *>(page)->episodeCards().at(0));
        else w.key(Qt::Key_Return);
        QTRY_VERIFY(w.nav->currentPage() != page);
        Page *player = w.nav->currentPage();
        QVERIFY(qobject_cast<MoviePlayerScreen *>(player) || qobject_cast<SeriesPlayerScreen *>(player));
        // The cast is asked for once the page's details are in; on a loaded machine the request
        // may reach the server only after the player has opened.
        QTRY_COMPARE(w.castQueries().size(), 1);
        QVERIFY(!cast()->credits());
        QTRY_VERIFY_WITH_TIMEOUT(cast()->credits(), 20000);
        QCOMPARE(w.nav->currentPage(), player);
        QTRY_VERIFY(player->hasFocus());
        w.key(Qt::Key_Escape);
        QTRY_COMPARE(w.nav->currentPage(), page);
        QTRY_VERIFY(cast()->isVisible());
        QCOMPARE(cast()->ratingLabel()->text(), QStringLiteral("7.3"));
        QCOMPARE(cast()->members().size(), 3);
        QCOMPARE(w.castQueries().size(), 1);
    }

    // Without a trailer: play and favourite only. Up scrolls a long body back before it reaches the
    // back arrow; Down from there focuses play; Back leaves.
    void movieKeys()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_vod_info/55"), movieReply(w, false, QString(QStringLiteral("Long plot. ")).repeated(1500)));
        auto *page = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Page, 20000);
        QVERIFY(!page->trailerButton());
        QCOMPARE(page->favouriteIndex(), 1);
        w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
        QCOMPARE(page->focus().focusIndex, 1);
        QVERIFY(page->favouriteButton()->isFocused());
        QScrollBar *bar = page->body()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 600);
        w.keys({Qt::Key_Down, Qt::Key_Down});
        page->finishAnimations();
        QCOMPARE(bar->value(), 2 * MovieContent::kScrollStep);
        w.key(Qt::Key_Up);
        page->finishAnimations();
        QCOMPARE(bar->value(), MovieContent::kScrollStep);
        QVERIFY(!page->focus().backFocused);
        w.key(Qt::Key_Up);
        page->finishAnimations();
        QCOMPARE(bar->value(), 0);
        w.key(Qt::Key_Up);
        QVERIFY(page->focus().backFocused);
        QVERIFY(page->backArrow()->isFocused());
        w.key(Qt::Key_Down);
        QCOMPARE(page->focus().focusIndex, 0);
        QVERIFY(page->playButton()->isFocused());
        // A key repeat is not taken.
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Right, Qt::NoModifier);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(page, &repeat);
        QVERIFY(!repeat.isAccepted());
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Right, Qt::NoModifier);
        QCOMPARE(page->focus().focusIndex, 1);
        w.key(Qt::Key_Back);
        QTRY_VERIFY(w.nav->currentPage() != page);
    }

    // Play: the address of the details' stream part, the resume question at a stored 120 s,
    // the answer handed to the player, and the position it closes with stored in whole seconds.
    void moviePlayResumesAndSaves_data()
    {
        QTest::addColumn<bool>("resume");
        QTest::newRow("continue") << true;
        QTest::newRow("start over") << false;
    }
    void moviePlayResumesAndSaves()
    {
        QFETCH(bool, resume);
        World w;
        w.watching()->addMovie(saved(QStringLiteral("55"), 120));
        w.iptv.answer(QStringLiteral("get_vod_info/55"), movieReply(w));
        auto *page = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Page, 20000);
        w.key(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<ResumeChoiceDialog *>(w.nav->topDialog()));
        QCOMPARE(w.made, 0);
        if (!resume) w.key(Qt::Key_Right); // English: start over lies on the right
        w.key(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<MoviePlayerScreen *>(w.nav->currentPage()));
        auto *player = qobject_cast<MoviePlayerScreen *>(w.nav->currentPage());
        QCOMPARE(player->url(), w.iptv.baseUrl().toString() + QStringLiteral("/movie/u/p/55.mkv"));
        QCOMPARE(player->title(), QStringLiteral("The Lion Cub"));
        QCOMPARE(w.made, 1);
        QCOMPARE(w.fake->startPosition(), resume ? std::optional<AppVideoValue::Duration>(120s) : std::nullopt);
        w.fake->update(Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false, .position = 61700ms,
                               .duration = 5400900ms});
        QTRY_VERIFY(player->hasFocus());
        w.key(Qt::Key_Escape);
        QTRY_COMPARE(w.nav->currentPage(), page);
        QTRY_VERIFY(page->hasFocus());
        // Played again at once: the question again, now about the new position.
        w.key(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<ResumeChoiceDialog *>(w.nav->topDialog()));
        w.keys({Qt::Key_Right, Qt::Key_Return});
        QTRY_VERIFY(w.made == 2 && qobject_cast<MoviePlayerScreen *>(w.nav->currentPage()));
        QTRY_VERIFY(w.nav->currentPage()->hasFocus());
        w.key(Qt::Key_Escape);
        QTRY_COMPARE(w.nav->currentPage(), page);
        QTRY_COMPARE(w.watching()->state()->movies.first().sliderValue, 61.0);
        const WatchingModel entry = w.watching()->state()->movies.first();
        QCOMPARE(entry.streamId, QStringLiteral("55"));
        QCOMPARE(entry.durationStrm, 5400.0);
        QCOMPARE(entry.title, QStringLiteral("The Lion Cub"));
        QCOMPARE(entry.image, QStringLiteral("http://icons/55.png"));
        QCOMPARE(entry.stream, player->url());
        QCOMPARE(w.watching()->state()->movies.size(), 1);
        // Back on the page, the keys go on from play.
        QTRY_VERIFY(page->hasFocus());
        w.key(Qt::Key_Right);
        QCOMPARE(page->focus().focusIndex, 1);
    }

    // A player closed at 0 gives no result: continue-watching stays as it was.
    void moviePlayerClosedAtStartWritesNothing()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_vod_info/55"), movieReply(w));
        auto *page = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Page, 20000);
        w.key(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<MoviePlayerScreen *>(w.nav->currentPage()));
        QVERIFY(!w.nav->topDialog()); // nothing saved: no question
        QTRY_VERIFY(w.nav->currentPage()->hasFocus());
        w.key(Qt::Key_Escape);
        QTRY_COMPARE(w.nav->currentPage(), page);
        QVERIFY(w.watching()->state()->movies.isEmpty());
    }

    // Everything swept away under the player (the kid home's time-up replaces all pages): the
    // position it had reached is still kept, once.
    void moviePlayerSweptAwayStillSaves()
    {
        World w;
        StandInPage::addRoutes(*w.nav, {QStringLiteral("/child-selection")});
        w.iptv.answer(QStringLiteral("get_vod_info/55"), movieReply(w));
        QPointer<MovieContent> page = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Page, 20000);
        w.key(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<MoviePlayerScreen *>(w.nav->currentPage()));
        w.fake->update(Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false, .position = 61700ms,
                               .duration = 5400900ms});
        QSignalSpy saves(w.watching(), &StateHolder::stateChanged);
        w.nav->replaceAllNamed(QStringLiteral("/child-selection"));
        QTRY_COMPARE(saves.count(), 1);
        QTRY_VERIFY(!page);
        QCOMPARE(w.watching()->state()->movies.size(), 1);
        const WatchingModel entry = w.watching()->state()->movies.first();
        QCOMPARE(entry.streamId, QStringLiteral("55"));
        QCOMPARE(entry.sliderValue, 61.0);
        QCOMPARE(entry.durationStrm, 5400.0);
        QCOMPARE(entry.title, QStringLiteral("The Lion Cub"));
        QTest::qWait(100);
        QCOMPARE(saves.count(), 1);
    }

    // Replies without one of their parts are valid: the page shows what it has; without the
    // stream part play is dimmed and does nothing.
    void movieReplyWithoutParts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("playable");
        QTest::addColumn<QString>("title");
        QTest::newRow("neither part") << QByteArray("{}") << false << "The Lion Cub";
        QTest::newRow("no movie_data") << QByteArray("{\"info\":{\"plot\":\"Only a plot\"}}") << false << "The Lion Cub";
        QTest::newRow("no info") << QByteArray("{\"movie_data\":{\"stream_id\":55,\"name\":\"Data Name\","
                                               "\"container_extension\":\"mp4\"}}")
                                 << true << "Data Name";
    }
    void movieReplyWithoutParts()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, playable);
        World w;
        w.iptv.answer(QStringLiteral("get_vod_info/55"), reply);
        auto *page = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Page, 20000);
        QCOMPARE(page->canPlay(), playable);
        QCOMPARE(page->playButton()->hasDisabledLook(), !playable);
        QVERIFY(!page->trailerButton());
        QTEST(page->titleLabel()->text(), "title");
        for (DetailsInfoRow *row : page->infoRows()) QVERIFY(!row->value().contains(QLatin1String("null")));
        w.key(Qt::Key_Return);
        if (playable) {
            QTRY_VERIFY(qobject_cast<MoviePlayerScreen *>(w.nav->currentPage()));
        } else {
            tap(page->playButton());
            QTest::qWait(50);
            QCOMPARE(w.made, 0);
            QCOMPARE(w.nav->currentPage(), page);
            // The other buttons still work.
            w.key(Qt::Key_Right);
            w.key(Qt::Key_Return);
            QTRY_COMPARE(w.favourites()->state()->movies.size(), 1);
        }
    }

    // A failed request shows the error view; its retry is reached with the remote (it opens lit)
    // and asks again; screenshots of the error view in both languages.
    void movieErrorRetryByRemote_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("arabic") << true;
        QTest::newRow("english") << false;
    }
    void movieErrorRetryByRemote()
    {
        QFETCH(bool, rtl);
        World w(rtl);
        w.iptv.answer(QStringLiteral("get_vod_info/55"),
                      {IptvStandIn::Reply{500, "oops"}, IptvStandIn::Reply{200, movieReply(w)}});
        auto *page = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Error, 20000);
        DetailsErrorView *error = page->errorView();
        QVERIFY(error);
        QVERIFY(error->tryAgainButton()->isFocused());
        QCOMPARE(error->tryAgainButton()->text(), i18n::tr(QStringLiteral("try_again")));
        QCOMPARE(error->messageLabel()->text(), i18n::tr(QStringLiteral("could_not_load_content")));
        QVERIFY(page->hasFocus()); // the late reply left the keys with the page
        Screenshot::save(&w.window, rtl ? QStringLiteral("details-error-ar") : QStringLiteral("details-error-en"));
        // Backward lights "go back", forward the retry again.
        w.key(rtl ? Qt::Key_Right : Qt::Key_Left);
        QVERIFY(error->goBackButton()->isFocused() && !error->tryAgainButton()->isFocused());
        w.key(rtl ? Qt::Key_Left : Qt::Key_Right);
        QVERIFY(error->tryAgainButton()->isFocused());
        w.key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Page, 20000);
        QCOMPARE(w.iptv.count(QStringLiteral("get_vod_info/55")), 2);
        QVERIFY(page->playButton()->isFocused());
    }

    // In the error view, "go back" by the remote leaves, and so does Up then OK; a tap on the retry
    // asks again.
    void movieErrorLeaveAndTap()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_vod_info/55"), {IptvStandIn::Reply{500, "oops"}});
        auto *page = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Error, 20000);
        tap(page->errorView()->tryAgainButton());
        QCOMPARE(page->view(), DetailsView::Loading);
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Error, 20000);
        QCOMPARE(w.iptv.count(QStringLiteral("get_vod_info/55")), 2);
        QVERIFY(page->hasFocus());
        w.keys({Qt::Key_Up, Qt::Key_Return});
        QTRY_VERIFY(w.nav->currentPage() != page);

        auto *second = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        QTRY_COMPARE_WITH_TIMEOUT(second->view(), DetailsView::Error, 20000);
        w.keys({Qt::Key_Left, Qt::Key_Return});
        QTRY_VERIFY(w.nav->currentPage() != second);
    }

    // The favourite twice leaves the favourites as they were; the heart follows changes made
    // elsewhere.
    void movieFavourite()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_vod_info/55"), movieReply(w));
        auto *page = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Page, 20000);
        w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
        QCOMPARE(w.favourites()->state()->movies.size(), 1);
        QVERIFY(page->isFavourite());
        QCOMPARE(page->favouriteButton()->iconStyle(), FaIcon::Style::Solid);
        w.key(Qt::Key_Return);
        QVERIFY(w.favourites()->state()->movies.isEmpty());
        QCOMPARE(page->favouriteButton()->iconStyle(), FaIcon::Style::Regular);
        w.favourites()->addMovie(catalogueMovie(), true);
        QVERIFY(page->isFavourite());
        QCOMPARE(page->favouriteButton()->iconStyle(), FaIcon::Style::Solid);
    }

    // Keys go on from the focus model after a late reply, a tap, the trailer dialog closing and the
    // window losing and regaining activation.
    void movieKeysAfterTapReplyDialogAndActivation()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_vod_info/55"), {IptvStandIn::Reply{200, movieReply(w), 800}});
        auto *page = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        w.key(Qt::Key_Up);
        QVERIFY(page->loadingView()->backArrow()->isFocused());
        // The late reply: the page takes over, play lit, the keys still with the page.
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Page, 20000);
        QVERIFY(page->hasFocus());
        QCOMPARE(page->focus().focusIndex, 0);
        w.key(Qt::Key_Right);
        QCOMPARE(page->focus().focusIndex, 1);

        // A tap on the favourite is its OK; the keys go on from there.
        tap(page->favouriteButton());
        QCOMPARE(page->focus().focusIndex, 2);
        QCOMPARE(w.favourites()->state()->movies.size(), 1);
        QVERIFY(page->hasFocus());
        w.key(Qt::Key_Left);
        QCOMPARE(page->focus().focusIndex, 1);

        // The trailer dialog: the page's keys stop while it is open and go on after it closed.
        w.key(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<DialogTrailerYoutube *>(w.nav->topDialog()));
        auto *dialog = qobject_cast<DialogTrailerYoutube *>(w.nav->topDialog());
        QCOMPARE(dialog->videoId(), QStringLiteral("dQw4w9WgXcQ"));
        QCOMPARE(dialog->title(), QStringLiteral("The Lion Cub"));
        w.key(Qt::Key_Right);
        QCOMPARE(page->focus().focusIndex, 1);
        w.key(Qt::Key_Escape);
        QTRY_VERIFY(!w.nav->topDialog());
        QTRY_VERIFY(page->hasFocus());
        w.key(Qt::Key_Left);
        QCOMPARE(page->focus().focusIndex, 0);

        w.awayAndBack();
        QTRY_VERIFY(page->hasFocus());
        w.key(Qt::Key_Right);
        QCOMPARE(page->focus().focusIndex, 1);
        w.key(Qt::Key_Up);
        QVERIFY(page->focus().backFocused);
    }

    // Without a stored IPTV user the details cannot be asked for (the error view, at once); with
    // one stored but not loaded into the holder the buttons do nothing.
    void movieWithoutUser()
    {
        World w(false, false);
        QVERIFY(std::holds_alternative<AuthFailed>(*w.holders.get<AuthBloc>()->state()));
        w.iptv.answer(QStringLiteral("get_vod_info/55"), movieReply(w));
        auto *failed = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        QTRY_COMPARE_WITH_TIMEOUT(failed->view(), DetailsView::Error, 20000);
        w.key(Qt::Key_Back);
        QTRY_VERIFY(w.nav->currentPage() != failed);
        w.saveUser();
        auto *page = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Page, 20000);
        w.key(Qt::Key_Return);
        w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
        QTest::qWait(50);
        QCOMPARE(w.made, 0);
        QVERIFY(w.favourites()->state()->movies.isEmpty());
    }

    // Seasons in the reply's order, their episodes, the season pictures, the card texts, and
    // screenshots of the page in both languages.
    void seriesPage_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("arabic") << true;
        QTest::newRow("english") << false;
    }
    void seriesPage()
    {
        QFETCH(bool, rtl);
        World w(rtl);
        w.iptv.answer(QStringLiteral("get_series_info/305"), {IptvStandIn::Reply{200, seriesReply(w, true), 300}});
        w.server.script("GET", QStringLiteral("/api/tmdb/credits"),
                        ScriptReply::json(QByteArray(kCredits).replace("IMG", w.img(3).toUtf8())));
        auto *page = w.open(new SerieContent(QStringLiteral("305"), catalogueSerie()));
        QCOMPARE(page->view(), DetailsView::Loading);
        QCOMPARE(page->loadingView()->titleLabel()->text(), QStringLiteral("Number Town"));
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Page, 20000);
        QCOMPARE(page->seasonKeys(), (QStringList{"2", "1"}));
        QStringList chips;
        for (SeasonChip *chip : page->seasonChips()) chips << chip->label();
        const QString season = i18n::tr(QStringLiteral("season"));
        QCOMPARE(chips, (QStringList{season + " 2", season + " 1"}));
        if (!rtl) QCOMPARE(chips, (QStringList{"Season 2", "Season 1"}));
        // Season "1" has a record with number 1 and its own cover; season "2" takes the series cover.
        QCOMPARE(page->seasonChips().at(1)->picture()->address(), w.img(3));
        QCOMPARE(page->seasonChips().at(0)->picture()->address(), w.img(0));
        // The first key's episodes, the first card selected.
        QCOMPARE(page->episodes().size(), 3);
        QCOMPARE(page->episodes().first().id, QStringLiteral("801"));
        QList<EpisodeCard *> cards = page->episodeCards();
        QCOMPARE(cards.size(), 3);
        QVERIFY(cards.at(0)->isSelected());
        QCOMPARE(cards.at(1)->numberText(), QStringLiteral("E2"));
        QCOMPARE(cards.at(1)->title(), i18n::tr(QStringLiteral("episode")) + QStringLiteral(" 2"));
        QCOMPARE(cards.at(0)->picture()->address(), w.img(2));
        QCOMPARE(cards.at(1)->picture()->address(), w.img(0)); // no picture of its own: the series cover
        // The buttons: trailer 1 lit first, favourite 2.
        QCOMPARE(page->focus().buttonIndex, 1);
        QVERIFY(page->trailerButton()->isFocused());
        QCOMPARE(page->favouriteIndex(), 2);
        QStringList values;
        for (DetailsInfoRow *row : page->infoRows()) values << row->value();
        QCOMPARE(values, (QStringList{"Sami Harbi", "2016-05-07", "Learning"}));
        QTRY_COMPARE_WITH_TIMEOUT(w.castQueries().size(), 1, 20000);
        QCOMPARE(w.castQueries().first().queryItemValue(QStringLiteral("type")), QStringLiteral("tv"));
        QCOMPARE(w.castQueries().first().queryItemValue(QStringLiteral("year")), QStringLiteral("2016"));
        QTRY_VERIFY_WITH_TIMEOUT(page->castSection()->isVisible(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(page->poster()->hasPicture() && cards.at(0)->picture()->hasPicture(), 20000);

        // Down to the chips (past the end of the page), forward to season 1: its episodes, first
        // selected; back to season 2: its first episode again.
        for (int i = 0; i < 12 && page->focus().zone == 0; ++i) {
            w.key(Qt::Key_Down);
            page->finishAnimations();
        }
        QCOMPARE(page->focus().zone, 1);
        QVERIFY(page->seasonChips().at(0)->isFocused());
        QCOMPARE(page->focus().buttonIndex, -1);
        w.key(Qt::Key_Down);
        w.key(rtl ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(page->focus().episodeIndex, 1);
        w.key(Qt::Key_Up);
        w.key(rtl ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(page->focus().seasonIndex, 1);
        QCOMPARE(page->episodes().first().id, QStringLiteral("701"));
        QCOMPARE(page->focus().episodeIndex, 0);
        QCOMPARE(page->episodeCards().size(), 2);
        QVERIFY(page->episodeCards().at(0)->isSelected());
        w.key(rtl ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(page->focus().seasonIndex, 0);
        QCOMPARE(page->episodes().first().id, QStringLiteral("801"));
        QCOMPARE(page->focus().episodeIndex, 0);
        w.key(Qt::Key_Down);
        page->finishAnimations();
        QTRY_VERIFY_WITH_TIMEOUT(page->episodeCards().at(0)->picture()->hasPicture(), 20000);
        Screenshot::save(&w.window, rtl ? QStringLiteral("series-details-ar") : QStringLiteral("series-details-en"));
        // Up, Up: the favourite.
        w.keys({Qt::Key_Up, Qt::Key_Up});
        QCOMPARE(page->focus().zone, 0);
        QCOMPARE(page->focus().buttonIndex, 2);
        page->finishAnimations();
        Screenshot::save(&w.window, rtl ? QStringLiteral("series-details-top-ar") : QStringLiteral("series-details-top-en"));
    }

    // The mend: while no details are shown, Right, Right, OK changes no favourite (loading and
    // error view); in the error view that OK is the retry.
    void seriesNoDetailsNoFavourite()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_series_info/305"),
                      {IptvStandIn::Reply{200, "{\"info\":{}}", 500}, IptvStandIn::Reply{200, "{\"info\":{}}", 500}});
        auto *page = w.open(new SerieContent(QStringLiteral("305"), catalogueSerie()));
        QCOMPARE(page->view(), DetailsView::Loading);
        w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
        w.keys({Qt::Key_Up, Qt::Key_Down, Qt::Key_Return});
        QVERIFY(w.favourites()->state()->series.isEmpty());
        QCOMPARE(w.nav->currentPage(), page);
        // A reply without "episodes" breaks the record: the error view.
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Error, 20000);
        w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
        QCOMPARE(page->view(), DetailsView::Loading);
        QVERIFY(w.favourites()->state()->series.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Error, 20000);
        QCOMPARE(w.iptv.count(QStringLiteral("get_series_info/305")), 2);
        w.keys({Qt::Key_Up, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right});
        QVERIFY(w.favourites()->state()->series.isEmpty());
        QVERIFY(page->errorView()->tryAgainButton()->isFocused());
    }

    // The mend: texts the reply left out show nothing (never "null"), and a series without a name
    // is not looked up. A reply without "info" shows the catalogue entry's name and is looked up by
    // it. Empty episodes: no seasons section; Down at the end enters the season zone, Up returns.
    void seriesMissingTexts()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_series_info/305"), QByteArray("{\"info\":{\"cover\":null},\"episodes\":{}}"));
        auto *page = w.open(new SerieContent(QStringLiteral("305"), catalogueSerie()));
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Page, 20000);
        QCOMPARE(page->titleLabel()->text(), QString());
        QCOMPARE(page->plotLabel()->text(), QString());
        for (DetailsInfoRow *row : page->infoRows()) QCOMPARE(row->value(), QString());
        QVERIFY(page->poster()->showsFallback());
        QVERIFY(!page->seasonList());
        QCOMPARE(page->favouriteIndex(), 1);
        for (int i = 0; i < 4 && page->focus().zone == 0; ++i) w.key(Qt::Key_Down);
        QCOMPARE(page->focus().zone, 1);
        w.key(Qt::Key_Up);
        QCOMPARE(page->focus().zone, 0);
        QCOMPARE(page->focus().buttonIndex, 1);
        QTest::qWait(200);
        QVERIFY(w.castQueries().isEmpty());

        World v;
        v.iptv.answer(QStringLiteral("get_series_info/305"), QByteArray("{\"episodes\":{\"1\":[]}}"));
        auto *other = v.open(new SerieContent(QStringLiteral("305"), catalogueSerie()));
        QTRY_COMPARE_WITH_TIMEOUT(other->view(), DetailsView::Page, 20000);
        QCOMPARE(other->titleLabel()->text(), QStringLiteral("Number Town"));
        QVERIFY(other->noEpisodesLabel()->isVisibleTo(other));
        QCOMPARE(other->noEpisodesLabel()->text(), i18n::tr(QStringLiteral("no_episodes_available")));
        QTRY_COMPARE_WITH_TIMEOUT(v.castQueries().size(), 1, 20000);
        QCOMPARE(v.castQueries().first().queryItemValue(QStringLiteral("title")), QStringLiteral("Number Town"));
        QVERIFY(!v.castQueries().first().hasQueryItem(QStringLiteral("year")));
    }

    // An episode with saved progress asks the resume question; the player gets the whole season,
    // the chosen position in it and the answer.
    void seriesPlayEpisode()
    {
        World w;
        w.watching()->addSerie(saved(QStringLiteral("802"), 120));
        w.iptv.answer(QStringLiteral("get_series_info/305"), seriesReply(w));
        auto *page = w.open(new SerieContent(QStringLiteral("305"), catalogueSerie()));
        QTRY_COMPARE_WITH_TIMEOUT(page->view(), DetailsView::Page, 20000);
        QVERIFY(!page->trailerButton());
        // A tap on the second card plays it.
        tap(page->episodeCards().at(1));
        QCOMPARE(page->focus().zone, 2);
        QCOMPARE(page->focus().episodeIndex, 1);
        QTRY_VERIFY(qobject_cast<ResumeChoiceDialog *>(w.nav->topDialog()));
        w.key(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<SeriesPlayerScreen *>(w.nav->currentPage()));
        auto *player = qobject_cast<SeriesPlayerScreen *>(w.nav->currentPage());
        QCOMPARE(player->episodes().size(), 3);
        QCOMPARE(player->episodeIndex(), 1);
        QCOMPARE(player->currentAddress(), w.iptv.baseUrl().toString() + QStringLiteral("/series/u/p/802.mp4"));
        QCOMPARE(w.fake->startPosition(), std::optional<AppVideoValue::Duration>(120s));
        QTRY_VERIFY(player->hasFocus());
        w.key(Qt::Key_Escape);
        QTRY_COMPARE(w.nav->currentPage(), page);
        QTRY_VERIFY(page->hasFocus());
        // At once the same episode again: the question again (start over this time).
        w.key(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<ResumeChoiceDialog *>(w.nav->topDialog()));
        w.keys({Qt::Key_Right, Qt::Key_Return});
        QTRY_VERIFY(qobject_cast<SeriesPlayerScreen *>(w.nav->currentPage()));
        QCOMPARE(w.fake->startPosition(), std::nullopt);
        QTRY_VERIFY(w.nav->currentPage()->hasFocus());
        w.key(Qt::Key_Escape);
        QTRY_COMPARE(w.nav->currentPage(), page);
        QTRY_VERIFY(page->hasFocus());
        // The keys go on in the episode zone.
        w.key(Qt::Key_Right);
        QCOMPARE(page->focus().episodeIndex, 2);
        // The favourite by tap, then the keys from there.
        tap(page->favouriteButton());
        QCOMPARE(w.favourites()->state()->series.size(), 1);
        QCOMPARE(page->favouriteButton()->iconStyle(), FaIcon::Style::Solid);
        QCOMPARE(page->focus().zone, 0);
        w.key(Qt::Key_Up);
        QVERIFY(page->focus().backFocused);
        w.awayAndBack();
        QTRY_VERIFY(page->hasFocus());
        w.key(Qt::Key_Down);
        QCOMPARE(page->focus().buttonIndex, 1);
        w.key(Qt::Key_Return);
        QVERIFY(w.favourites()->state()->series.isEmpty());
    }

    // Each view of both pages (the loading view, the error view and the page with its trailer,
    // and for the series its seasons and episodes) tried with each key of the remote from every
    // place; the resume question (a saved movie) and the trailer dialog that OK opens are closed
    // by the walk, and the keys must go on on the page.
    void keyWalk_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("series");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("places");
        for (const char *language : {"ar_SA", "en_US"}) {
            for (const bool series : {false, true}) {
                const char *kind = series ? "series" : "movie";
                QTest::addRow("%s %s loading", kind, language) << QString::fromLatin1(language) << series
                                                               << int(DetailsView::Loading) << 2;
                QTest::addRow("%s %s error", kind, language) << QString::fromLatin1(language) << series
                                                             << int(DetailsView::Error) << 3;
                // Movie: the back arrow, play, trailer, favourite. Series: the back arrow, trailer,
                // favourite, two season chips and the cards of each (three and two).
                QTest::addRow("%s %s page", kind, language) << QString::fromLatin1(language) << series
                                                            << int(DetailsView::Page) << (series ? 10 : 4);
            }
        }
    }
    void keyWalk()
    {
        QFETCH(QString, language);
        QFETCH(bool, series);
        QFETCH(int, view);
        QFETCH(int, places);
        World w(language.startsWith(QStringLiteral("ar")));
        const QString key = series ? QStringLiteral("get_series_info/305") : QStringLiteral("get_vod_info/55");
        if (view == int(DetailsView::Loading)) {
            // A server that holds the details request until the test ends.
            UserModel u = *LocaleApi::getUser();
            u.serverInfo->serverUrl = w.server.baseUrl().toString();
            LocaleApi::saveUser(u);
            w.server.script("GET", QStringLiteral("/player_api.php"), ScriptReply{200, "{}", "application/json", 600000});
        } else if (view == int(DetailsView::Error)) {
            w.iptv.answer(key, {IptvStandIn::Reply{500, "oops"}});
        } else {
            w.iptv.answer(key, series ? seriesReply(w, true) : movieReply(w));
            // Play asks the resume question first.
            w.watching()->addMovie(saved(QStringLiteral("55"), 120));
        }

        QPointer<MovieContent> movie;
        QPointer<SerieContent> serie;
        const auto shown = [&] {
            const DetailsView now = movie ? movie->view() : serie ? serie->view() : DetailsView::Loading;
            return now == DetailsView(view);
        };
        KeyWalk walk;
        walk.nav = w.nav;
        walk.start = [&] {
            backToStart(w);
            if (series) serie = w.open(new SerieContent(QStringLiteral("305"), catalogueSerie()));
            else movie = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
            [[maybe_unused]] bool ok = QTest::qWaitFor(shown, 20000);
        };
        // A retry from the error view answers over the network: the walk goes on once it has.
        // The page's scroll motions end at once, so a key meets the page where they lead.
        walk.settle = [&] {
            runPosted();
            if (view == int(DetailsView::Error) && (movie || serie))
                [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return !(movie || serie) || shown(); }, 20000);
            if (movie) movie->finishAnimations();
            if (serie) serie->finishAnimations();
        };
        // Down and Up on the buttons depend on how far the body is scrolled.
        const auto scrolled = [](QScrollArea *body) {
            const int offset = body ? body->verticalScrollBar()->value() : 0;
            return offset > 0 ? QStringLiteral(", body at %1").arg(offset) : QString();
        };
        walk.position = [&]() -> QString {
            const DetailsStatusFocus::Model status =
                movie ? DetailsStatusFocus::Model{movie->view(), movie->focus().backFocused, movie->focus().errorButton}
                : serie ? DetailsStatusFocus::Model{serie->view(), serie->focus().backFocused, serie->focus().errorButton}
                        : DetailsStatusFocus::Model{};
            if (!movie && !serie) return QString();
            if (status.backFocused) return QStringLiteral("back arrow");
            if (status.view == DetailsView::Loading) return QStringLiteral("loading");
            if (status.view == DetailsView::Error)
                return status.button == DetailsStatusFocus::kTryAgain ? QStringLiteral("try again") : QStringLiteral("go back");
            if (movie) return QStringLiteral("button %1").arg(movie->focus().focusIndex) + scrolled(movie->body());
            const SeriesDetailsFocus::Model &f = serie->focus();
            if (f.zone == SeriesDetailsFocus::kButtons)
                return QStringLiteral("button %1").arg(f.buttonIndex) + scrolled(serie->body());
            if (f.zone == SeriesDetailsFocus::kSeasons) return QStringLiteral("season %1").arg(f.seasonIndex);
            return QStringLiteral("episode %1 of season %2").arg(f.episodeIndex).arg(f.seasonIndex);
        };
        // The pages take every arrow, OK and back in every view and place.
        walk.passesOn = [](const QString &, int) { return false; };
        const QStringList problems = walk.run();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QSet<QString> reached;
        for (const QString &at : std::as_const(walk.visited)) reached << at.section(QLatin1Char(','), 0, 0);
        QVERIFY2(reached.size() == places, qPrintable(walk.visited.join(QStringLiteral("; "))));
    }

    // The resume question and the trailer dialog, which the movie page opens by OK, tried with
    // each key of the remote on each of their two choices.
    void dialogKeyWalk_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("trailer");
        for (const char *language : {"ar_SA", "en_US"}) {
            QTest::addRow("resume %s", language) << QString::fromLatin1(language) << false;
            QTest::addRow("trailer %s", language) << QString::fromLatin1(language) << true;
        }
    }
    void dialogKeyWalk()
    {
        QFETCH(QString, language);
        QFETCH(bool, trailer);
        const bool rtl = language.startsWith(QStringLiteral("ar"));
        World w(rtl);
        w.iptv.answer(QStringLiteral("get_vod_info/55"), movieReply(w));
        w.watching()->addMovie(saved(QStringLiteral("55"), 120));
        KeyWalk walk;
        walk.nav = w.nav;
        walk.dialog = true;
        walk.start = [&] {
            backToStart(w);
            auto *page = w.open(new MovieContent(QStringLiteral("55"), catalogueMovie()));
            [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return page->view() == DetailsView::Page; }, 20000);
            // OK on play asks the question; forward and OK open the trailer.
            if (trailer) w.key(rtl ? Qt::Key_Left : Qt::Key_Right);
            w.key(Qt::Key_Return);
            ok = QTest::qWaitFor([&] { return w.nav->topDialog() != nullptr; }, 20000);
        };
        walk.position = [&]() -> QString {
            if (auto *d = qobject_cast<DialogTrailerYoutube *>(w.nav->topDialog()))
                return d->focusedButton() == 0 ? QStringLiteral("play") : QStringLiteral("close");
            if (auto *d = qobject_cast<ResumeChoiceDialog *>(w.nav->topDialog()))
                return d->focusedChoice() == ResumeChoiceDialog::kContinue ? QStringLiteral("continue")
                                                                           : QStringLiteral("start over");
            return QString();
        };
        // Both take the arrows along their row and OK; up and down travel on. The question lets
        // back travel on too (only an answer closes it); the trailer closes on it.
        walk.passesOn = [trailer](const QString &, int key) {
            if (key == Qt::Key_Up || key == Qt::Key_Down) return true;
            return key == Qt::Key_Back && !trailer;
        };
        const QStringList problems = walk.run();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(walk.visited.size(), 2);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    tst_DetailsPages test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_DetailsPages.moc"
