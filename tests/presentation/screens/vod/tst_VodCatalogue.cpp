// The movie and series catalogues against a local IPTV stand-in (which also serves the posters)
// and the loopback backend: the focus model, loading and its order, the shared whole-catalogue
// load, late answers, keys (with repeats), the search, opening the details, the virtual grid
// and the keys after taps, late replies and window switches.
#include "helpers/Translator.h"
#include "logic/blocs/ChannelsBloc.h"
#include "logic/blocs/MovieCatyBloc.h"
#include "logic/blocs/SeriesCatyBloc.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/Routes.h"
#include "presentation/screens/details/MovieContent.h"
#include "presentation/screens/details/SerieContent.h"
#include "presentation/screens/vod/MovieCategoriesScreen.h"
#include "presentation/kit/PosterTile.h"
#include "presentation/kit/TileView.h"
#include "presentation/screens/vod/SeriesCategoriesScreen.h"
#include "presentation/screens/vod/VodCatalogueFocus.h"
#include "presentation/screens/vod/VodCatalogueLayout.h"
#include "presentation/screens/vod/VodGridPanel.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationClock.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/KidIptvListItem.h"
#include "presentation/widgets/KidIptvPanel.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/AppHolders.h"
#include "support/IptvStandIn.h"
#include "support/LoopbackBackend.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PngBytes.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

using Model = VodCatalogueFocus::Model;
using Action = VodCatalogueFocus::Action;

namespace {

QByteArray list(const QList<QByteArray> &items) { return "[" + items.join(',') + "]"; }

// `added` is put in as given: a JSON number, a quoted text, or nothing for an absent key.
QByteArray movie(int id, const QString &name, const QByteArray &added, const QString &icon = {},
                 const QString &category = QStringLiteral("1"))
{
    QByteArray out = "{\"num\":" + QByteArray::number(id) + ",\"name\":\"" + name.toUtf8()
        + "\",\"stream_type\":\"movie\",\"stream_id\":" + QByteArray::number(id) + ",\"stream_icon\":\""
        + icon.toUtf8() + "\",\"rating\":\"7\",\"rating_5based\":3.5";
    if (!added.isEmpty()) out += ",\"added\":" + added;
    return out + ",\"is_adult\":\"0\",\"category_id\":\"" + category.toUtf8()
        + "\",\"container_extension\":\"mkv\",\"custom_sid\":\"\",\"direct_source\":\"\"}";
}

QByteArray serie(int id, const QString &name, const QByteArray &lastModified, const QString &cover = {},
                 const QString &category = QStringLiteral("1"))
{
    QByteArray out = "{\"num\":" + QByteArray::number(id) + ",\"name\":\"" + name.toUtf8() + "\",\"series_id\":"
        + QByteArray::number(id) + ",\"cover\":\"" + cover.toUtf8()
        + "\",\"plot\":\"\",\"rating\":\"8\",\"rating_5based\":\"4\",\"category_id\":\"" + category.toUtf8() + "\"";
    if (!lastModified.isEmpty()) out += ",\"last_modified\":" + lastModified;
    return out + "}";
}

QByteArray category(const QString &id, const QString &name)
{
    return QStringLiteral("{\"category_id\":\"%1\",\"category_name\":\"%2\",\"parent_id\":0}").arg(id, name).toUtf8();
}

QByteArray quoted(qint64 v) { return "\"" + QByteArray::number(v) + "\""; }

// A poster: a colour field with a light shape, so a loaded one shows in a screenshot.
QByteArray poster(int seed)
{
    QImage image(240, 340, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((seed * 53) % 360, 150, 190));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(60, 70 + (seed % 4) * 15, 120, 120));
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(40, 220, 160, 40), 12, 12);
    p.end();
    return pngBytes(image);
}

QStringList names(const QList<ChannelMovie> &movies)
{
    QStringList out;
    for (const ChannelMovie &m : movies) out << m.name.value_or(QString());
    return out;
}

QStringList names(const QList<ChannelSerie> &series)
{
    QStringList out;
    for (const ChannelSerie &s : series) out << s.name;
    return out;
}

// One test's world: a store with a device token and an IPTV user on the stand-in, the real
// holders and a 1280 × 720 window with a navigator.
struct World : LoopbackBackend {
    IptvStandIn iptv;
    AppHolders holders;
    QWidget window;
    Navigator *nav = nullptr;

    explicit World(bool rtl = false, bool withUser = true)
    {
        LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
        if (withUser) {
            UserModel u;
            UserInfo info;
            info.username = QStringLiteral("kid");
            info.password = QStringLiteral("kid-pass");
            u.userInfo = info;
            ServerInfo s;
            s.serverUrl = iptv.baseUrl().toString();
            u.serverInfo = s;
            LocaleApi::saveUser(u);
        }
        IpTvApi::clearCatalogueMemo();
        server.script("POST", QStringLiteral("/api/family-members/12/usage-sessions"), ScriptReply::json("{}"));
        iptv.answer(QStringLiteral("get_vod_categories"),
                    list({category("1", "Cartoons"), category("2", "Science"), category("3", "Songs")}));
        iptv.answer(QStringLiteral("get_series_categories"), list({category("1", "Adventures"), category("2", "Puppets")}));
        nav = TestWindow::withNavigator(window, rtl);
        Routes::registerAll(*nav);
        [[maybe_unused]] auto first = nav->push(new Page);
        window.activateWindow();
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(&window);
    }
    ~World() { Units::setWindow(nullptr); }

    // Posters at "/p/<n>.png" of the loopback server, which counts the requests.
    QString posterUrl(int n, bool served = true)
    {
        const QString path = QStringLiteral("/p/%1.png").arg(n);
        if (served) server.script("GET", path, ScriptReply{200, poster(n), "image/png"});
        return server.baseUrl().toString() + path;
    }
    int posterRequests() const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            if (r.path.startsWith(QStringLiteral("/p/"))) ++n;
        return n;
    }

    template <class Screen>
    Screen *open(const char *route)
    {
        [[maybe_unused]] auto pushed = nav->pushNamed(QString::fromLatin1(route));
        auto *screen = qobject_cast<Screen *>(nav->currentPage());
        if (screen) [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return screen->hasFocus(); });
        return screen;
    }
    MovieCategoriesScreen *openMovies(int expected)
    {
        auto *screen = open<MovieCategoriesScreen>(Routes::categoriesMovie);
        if (screen)
            [[maybe_unused]] bool ok = QTest::qWaitFor(
                [&] { return !screen->isLoading() && screen->movies().size() == expected; }, 20000);
        return screen;
    }
    SeriesCategoriesScreen *openSeries(int expected)
    {
        auto *screen = open<SeriesCategoriesScreen>(Routes::categoriesSeries);
        if (screen)
            [[maybe_unused]] bool ok = QTest::qWaitFor(
                [&] { return !screen->isLoading() && screen->series().size() == expected; }, 20000);
        return screen;
    }
    // One key as the remote sends it: to whatever has the focus.
    // With `repeat`, the key is held: its press is followed by one auto-repeat.
    void key(int k, bool repeat = false)
    {
        auto target = [this]() -> QWidget * {
            QWidget *f = QApplication::focusWidget();
            return f ? f : &window;
        };
        QTest::keyPress(target(), Qt::Key(k));
        if (repeat) {
            QKeyEvent again(QEvent::KeyPress, k, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(target(), &again);
        }
        QTest::keyRelease(target(), Qt::Key(k));
    }
    void keys(const QList<int> &ks)
    {
        for (int k : ks) key(k);
    }
    int usageSections() const
    {
        return int(server.requestsTo(QStringLiteral("/api/family-members/12/usage-sessions")).size());
    }
};

// `n` movies named "Movie 0".. with falling `added`, so the grid keeps that order.
QByteArray movies(int n, bool withPosters = false, World *w = nullptr)
{
    QList<QByteArray> items;
    for (int i = 0; i < n; ++i)
        items << movie(100 + i, QStringLiteral("Movie %1").arg(i), quoted(2000000 - i),
                       withPosters && w ? w->posterUrl(i % 40) : QString());
    return list(items);
}

void tapTile(VodCatalogueScreen *screen, int index)
{
    TileView *grid = screen->grid();
    const QPointF centre = grid->tileRect(index).center() - QPointF(0, grid->offset());
    QTest::mouseClick(grid, Qt::LeftButton, {}, centre.toPoint());
}

void tap(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

class tst_VodCatalogue final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Posters fetched by an earlier run must not stand in for the requests counted here.
        QDir(NetworkImageLoader::diskCacheFolder()).removeRecursively();
        MyThemApp::loadFonts();
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
    }
    void init() { NetworkImageLoader::instance().clearMemoryCache(); }
    void cleanupTestCase() { SystemInterface::setBackend(nullptr); }

    // The focus model as a table: physical keys under both directions.
    void focusModel_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<Model>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<Model>("expected");
        QTest::addColumn<int>("lastAction");
        const int U = Qt::Key_Up, D = Qt::Key_Down, L = Qt::Key_Left, R = Qt::Key_Right, OK = Qt::Key_Return,
                  E = Qt::Key_Escape, B = Qt::Key_Back, X = Qt::Key_X;
        const Model twelve{.zone = 1, .categoryCount = 3, .itemCount = 12, .columns = 5};
        const Model five{.zone = 1, .categoryCount = 3, .itemCount = 5, .columns = 5};
        const Model panel{.zone = 0, .categoryCount = 3, .itemCount = 12, .columns = 5};
        auto with = [](Model m, auto f) {
            f(m);
            return m;
        };
        auto at = [](Model m, int index) {
            m.gridIndex = index;
            return m;
        };
        auto bar = [](Model m, int index, bool search = false) {
            m.appBarFocused = true;
            m.appBarIndex = index;
            m.searchMode = search;
            return m;
        };
        QTest::newRow("12: down from 6 to 11") << false << at(twelve, 6) << QList<int>{D} << at(twelve, 11)
                                               << int(Action::TileMoved);
        QTest::newRow("12: down from 7 stays") << false << at(twelve, 7) << QList<int>{D} << at(twelve, 7)
                                               << int(Action::Handled);
        QTest::newRow("12: right from 4 runs on to 5") << false << at(twelve, 4) << QList<int>{R} << at(twelve, 5)
                                                       << int(Action::Handled);
        QTest::newRow("12: left from 5 to the panel") << false << at(twelve, 5) << QList<int>{L}
                                                      << with(at(twelve, 5), [](Model &m) { m.zone = 0; })
                                                      << int(Action::Handled);
        QTest::newRow("12: left from 6 to 5") << false << at(twelve, 6) << QList<int>{L} << at(twelve, 5)
                                              << int(Action::Handled);
        QTest::newRow("12: up from 11 to 6") << false << at(twelve, 11) << QList<int>{U} << at(twelve, 6)
                                             << int(Action::TileMoved);
        QTest::newRow("12: right stops at the last") << false << at(twelve, 11) << QList<int>{R} << at(twelve, 11)
                                                     << int(Action::Handled);
        QTest::newRow("5: up from any tile to the bar") << false << at(five, 3) << QList<int>{U} << bar(at(five, 3), 0)
                                                        << int(Action::Handled);
        QTest::newRow("5: down does nothing") << false << at(five, 2) << QList<int>{D} << at(five, 2)
                                              << int(Action::Handled);
        QTest::newRow("5: right from the fifth does nothing") << false << at(five, 4) << QList<int>{R}
                                                              << at(five, 4) << int(Action::Handled);
        QTest::newRow("rtl: left moves forward along the grid") << true << at(twelve, 1) << QList<int>{L, L}
                                                                << at(twelve, 3) << int(Action::Handled);
        QTest::newRow("rtl: right from the first column to the panel")
            << true << at(twelve, 5) << QList<int>{R} << with(at(twelve, 5), [](Model &m) { m.zone = 0; })
            << int(Action::Handled);
        QTest::newRow("rtl: left from the panel into the grid, index kept")
            << true << at(panel, 7) << QList<int>{L} << at(twelve, 7) << int(Action::Handled);
        QTest::newRow("panel: backward is consumed") << false << panel << QList<int>{L} << panel
                                                     << int(Action::Handled);
        QTest::newRow("panel: down, down, down stops at the last")
            << false << panel << QList<int>{D, D, D} << with(panel, [](Model &m) { m.categoryIndex = 2; })
            << int(Action::Handled);
        QTest::newRow("panel: up from the top to the bar") << false << panel << QList<int>{U} << bar(panel, 0)
                                                           << int(Action::Handled);
        QTest::newRow("panel: up moves the cursor") << false << with(panel, [](Model &m) { m.categoryIndex = 2; })
                                                    << QList<int>{U}
                                                    << with(panel, [](Model &m) { m.categoryIndex = 1; })
                                                    << int(Action::CategoryMoved);
        QTest::newRow("panel: ok selects") << false << panel << QList<int>{OK} << panel << int(Action::Select);
        QTest::newRow("grid: ok selects") << false << at(twelve, 3) << QList<int>{OK} << at(twelve, 3)
                                          << int(Action::Select);
        QTest::newRow("grid: back travels on") << false << at(twelve, 3) << QList<int>{B} << at(twelve, 3)
                                               << int(Action::PassOn);
        QTest::newRow("panel: escape travels on") << false << panel << QList<int>{E} << panel << int(Action::PassOn);
        QTest::newRow("grid: a letter travels on") << false << twelve << QList<int>{X} << twelve
                                                   << int(Action::PassOn);
        // The walk inside the bar is tst_IptvAppBarFocus's; here how the model enters and uses it.
        QTest::newRow("bar: down returns to the zone and tile") << false << bar(at(twelve, 3), 1) << QList<int>{D}
                                                                << with(at(twelve, 3), [](Model &m) { m.appBarIndex = 1; })
                                                                << int(Action::Handled);
        QTest::newRow("bar: ok") << false << bar(twelve, 1) << QList<int>{OK} << bar(twelve, 1)
                                 << int(Action::AppBarSelect);
        QTest::newRow("bar: back leaves") << false << bar(twelve, 1) << QList<int>{B} << bar(twelve, 1)
                                          << int(Action::Back);
        const Model series{.zone = 1, .categoryCount = 2, .itemCount = 7, .columns = 3};
        QTest::newRow("3 columns: down from 3 to 6") << false << at(series, 3) << QList<int>{D} << at(series, 6)
                                                     << int(Action::TileMoved);
        QTest::newRow("3 columns: down from 4 stays") << false << at(series, 4) << QList<int>{D} << at(series, 4)
                                                      << int(Action::Handled);
        QTest::newRow("3 columns: left from 3 to the panel") << false << at(series, 3) << QList<int>{L}
                                                             << with(at(series, 3), [](Model &m) { m.zone = 0; })
                                                             << int(Action::Handled);
        // The filter narrowed the list under the cursor: it stays until moved.
        QTest::newRow("past the end: up still moves") << false << at(five, 9) << QList<int>{U} << at(five, 4)
                                                      << int(Action::TileMoved);
    }
    void focusModel()
    {
        QFETCH(bool, rtl);
        QFETCH(Model, start);
        QFETCH(QList<int>, keys);
        QFETCH(Model, expected);
        QFETCH(int, lastAction);
        Model m = start;
        Action last = Action::PassOn;
        for (int k : keys) {
            QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_X ? QStringLiteral("x") : QString());
            const auto r = VodCatalogueFocus::next(m, Keys::normalize(&event, rtl ? Qt::RightToLeft : Qt::LeftToRight, true));
            m = r.model;
            last = r.action;
        }
        QCOMPARE(m, expected);
        QCOMPARE(int(last), lastAction);
    }

    // The parts from the start side: panel, divider, grid; mirrored under right-to-left.
    void layout_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<int>("panelWidth");
        QTest::addColumn<QRect>("panel");
        QTest::addColumn<QRect>("divider");
        QTest::addColumn<QRect>("grid");
        QTest::newRow("movies, ltr") << false << 210 << QRect(10, 66, 190, 644) << QRect(210, 56, 1, 664)
                                     << QRect(211, 56, 1069, 664);
        QTest::newRow("movies, rtl") << true << 210 << QRect(1080, 66, 190, 644) << QRect(1069, 56, 1, 664)
                                     << QRect(0, 56, 1069, 664);
        QTest::newRow("series, rtl") << true << 300 << QRect(990, 66, 280, 644) << QRect(979, 56, 1, 664)
                                     << QRect(0, 56, 979, 664);
    }
    void layout()
    {
        QFETCH(bool, rtl);
        QFETCH(int, panelWidth);
        const VodCatalogueLayout l =
            VodCatalogueLayout::place(QSize(1280, 720), 56, panelWidth, rtl ? Qt::RightToLeft : Qt::LeftToRight);
        QTEST(l.panel, "panel");
        QTEST(l.divider, "divider");
        QTEST(l.grid, "grid");
        QCOMPARE(l.bar, QRect(10, 0, 1260, 56));
    }

    // The whole catalogue newest first by `added` read as a number: the number 1700000500 beats
    // the text "1700000300"; a missing key and "abc" count as 0, after every positive key. Both
    // routes are registered and open their screens; the grid shows the first tile selected.
    void moviesNewestFirst()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_vod_streams"),
                      list({movie(1, "Text older", "\"1700000300\""), movie(2, "Letters", "\"abc\""),
                            movie(3, "Number newer", "1700000500"), movie(4, "No key", ""),
                            movie(5, "Oldest", "\"100\"")}));
        MovieCategoriesScreen *screen = w.openMovies(5);
        QVERIFY(screen);
        QCOMPARE(names(screen->movies()).mid(0, 3), (QStringList{"Number newer", "Text older", "Oldest"}));
        QCOMPARE((QSet<QString>{names(screen->movies()).at(3), names(screen->movies()).at(4)}),
                 (QSet<QString>{"Letters", "No key"}));
        QCOMPARE(screen->categories().size(), 4);
        QCOMPARE(screen->categories().first().categoryId, QStringLiteral("__all__"));
        QCOMPARE(screen->categories().first().categoryName, QStringLiteral("All"));
        QCOMPARE(screen->categories().at(1).categoryName, QStringLiteral("Cartoons"));
        QCOMPARE(screen->gridPanel()->bodyShown(), QStringLiteral("grid"));
        QCOMPARE(screen->grid()->columns(), 5);
        QCOMPARE(screen->grid()->current(), 0);
        QCOMPARE(screen->appBar()->titleShown(), QStringLiteral("MOVIES"));
        QCOMPARE(screen->appBar()->searchField()->placeholderText(), QStringLiteral("Search movies..."));
        QCOMPARE(w.iptv.count(QStringLiteral("get_vod_streams")), 1);
    }

    void seriesNewestFirst()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_series"),
                      list({serie(1, "Text older", "\"1700000300\""), serie(2, "Letters", "\"abc\""),
                            serie(3, "Number newer", "1700000500"), serie(4, "Oldest", "\"7\"")}));
        SeriesCategoriesScreen *screen = w.openSeries(4);
        QVERIFY(screen);
        QCOMPARE(names(screen->series()), (QStringList{"Number newer", "Text older", "Oldest", "Letters"}));
        QCOMPARE(screen->grid()->columns(), 3);
        QCOMPARE(screen->appBar()->titleShown(), QStringLiteral("SERIES"));
        QCOMPARE(screen->categories().size(), 3);
    }

    // One bulk request per process: a second visit and OK on "All" again send none.
    void oneBulkRequestPerProcess()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_vod_streams"), movies(12));
        MovieCategoriesScreen *screen = w.openMovies(12);
        QVERIFY(screen);
        w.keys({Qt::Key_Left, Qt::Key_Return});
        QTRY_COMPARE_WITH_TIMEOUT(screen->movies().size(), 12, 20000);
        QCOMPARE(screen->focus().zone, 1);
        w.nav->pop();
        QVERIFY(w.openMovies(12));
        QCOMPARE(w.iptv.count(QStringLiteral("get_vod_streams")), 1);
    }

    // An empty bulk reply falls back to the categories and one request each; a second visit
    // sends none.
    void emptyBulkFallsBackToCategories()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_series"), QByteArray("[]"));
        w.iptv.answer(QStringLiteral("get_series/1"), list({serie(5, "Five", "\"5\"", {}, "1")}));
        w.iptv.answer(QStringLiteral("get_series/2"), list({serie(6, "Six", "\"6\"", {}, "2")}));
        SeriesCategoriesScreen *screen = w.openSeries(2);
        QVERIFY(screen);
        QCOMPARE(names(screen->series()), (QStringList{"Six", "Five"}));
        QCOMPARE(w.iptv.count(QStringLiteral("get_series/1")), 1);
        QCOMPARE(w.iptv.count(QStringLiteral("get_series/2")), 1);
        w.nav->pop();
        w.iptv.clear();
        QVERIFY(w.openSeries(2));
        QCOMPARE(w.iptv.keys().filter(QStringLiteral("get_series")), QStringList{});
    }

    // While the categories are still on their way the panel shows its spinner; a failed category
    // request (an empty success) leaves "All" alone, and a failed whole catalogue the grid's
    // empty text. A holder that already holds an empty success starts the screen as well (mend:
    // the spinner would otherwise stay for good).
    void emptyCataloguesAndSpinner()
    {
        {
            World w;
            w.iptv.answer(QStringLiteral("get_vod_categories"), {IptvStandIn::Reply{500, "[]", 300}});
            auto *screen = w.open<MovieCategoriesScreen>(Routes::categoriesMovie);
            QVERIFY(screen);
            QCOMPARE(screen->categoriesPanel()->bodyShown(), QStringLiteral("spinner"));
            QTRY_COMPARE_WITH_TIMEOUT(screen->categories().size(), 1, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(screen->gridPanel()->bodyShown(), QStringLiteral("empty"), 20000);
            QCOMPARE(screen->categoriesPanel()->bodyShown(), QStringLiteral("list"));
            QCOMPARE(screen->gridPanel()->emptyText(), QStringLiteral("No movies found"));
        }
        {
            World w;
            w.iptv.answer(QStringLiteral("get_series_categories"), QByteArray("[]"));
            w.iptv.answer(QStringLiteral("get_series"), list({serie(1, "Only", "\"1\"")}));
            SeriesCatyBloc *bloc = w.holders.get<SeriesCatyBloc>();
            bloc->add(GetSeriesCategories{});
            QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<SeriesCatySuccess>(*bloc->state()), 20000);
            SeriesCategoriesScreen *screen = w.openSeries(1);
            QVERIFY(screen);
            QCOMPARE(screen->categories().size(), 1);
            QCOMPARE(screen->categoriesPanel()->bodyShown(), QStringLiteral("list"));
            QCOMPARE(screen->gridPanel()->emptyText(), QStringLiteral("No series found"));
        }
    }

    // Mend: an answer for a category that is no longer chosen is dropped, the slow category's
    // and the slow whole catalogue's alike. OK on a category moves the focus to the grid at once,
    // while it shows its spinner.
    void staleAnswersDropped()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_vod_streams"), {IptvStandIn::Reply{200, movies(3), 1200}});
        w.iptv.answer(QStringLiteral("get_vod_streams/1"),
                      {IptvStandIn::Reply{200, list({movie(11, "Slow", "\"1\"", {}, "1")}), 1200}});
        w.iptv.answer(QStringLiteral("get_vod_streams/2"), list({movie(21, "Quick", "\"1\"", {}, "2")}));
        auto *screen = w.open<MovieCategoriesScreen>(Routes::categoriesMovie);
        QVERIFY(screen);
        QTRY_COMPARE_WITH_TIMEOUT(screen->categories().size(), 4, 20000);
        QVERIFY(screen->isLoading());
        QCOMPARE(screen->gridPanel()->bodyShown(), QStringLiteral("spinner"));

        // Cartoons (slow), then Science (quick), before "All" has answered.
        w.keys({Qt::Key_Down, Qt::Key_Return});
        QCOMPARE(screen->focus().zone, 1);
        QVERIFY(screen->isLoading());
        QCOMPARE(screen->awaitedCategory(), std::optional<QString>("1"));
        w.keys({Qt::Key_Left, Qt::Key_Down, Qt::Key_Return});
        QTRY_COMPARE_WITH_TIMEOUT(names(screen->movies()), QStringList{"Quick"}, 20000);

        // The late answers arrive (the test's own listener runs after the screen's) and change nothing.
        bool slowArrived = false;
        QObject context;
        w.holders.get<ChannelsBloc>()->listen(&context, [&](const ChannelsState &s) {
            if (const auto *m = std::get_if<ChannelsMovieSuccess>(&s); m && m->categoryId == QStringLiteral("1"))
                slowArrived = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(slowArrived, 20000);
        bool allArrived = false;
        DetachedTask::start([](bool &done) -> QCoro::Task<> {
            co_await IpTvApi().getAllMovies();
            done = true;
        }(allArrived));
        QTRY_VERIFY_WITH_TIMEOUT(allArrived, 20000);
        QCoreApplication::processEvents();
        QCOMPARE(names(screen->movies()), QStringList{"Quick"});
        QVERIFY(!screen->isLoading());
        QCOMPARE(screen->focus().categoryIndex, 2);
    }

    // A held forward key runs along the rows and on into the next ones: the lit tile stays in
    // view, in both directions.
    void heldForwardKeepsTheLitTileInView_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("en") << false;
        QTest::newRow("ar") << true;
    }
    void heldForwardKeepsTheLitTileInView()
    {
        QFETCH(bool, rtl);
        World w(rtl);
        w.iptv.answer(QStringLiteral("get_vod_streams"), movies(120));
        MovieCategoriesScreen *screen = w.openMovies(120);
        QVERIFY(screen);
        const int forward = rtl ? Qt::Key_Left : Qt::Key_Right;
        w.key(forward);
        QCOMPARE(screen->focus().zone, 1);
        TileView *grid = screen->grid();
        for (int step = 1; step <= 40; ++step) {
            w.key(forward, true);
            screen->finishAnimations();
            const int lit = screen->focus().gridIndex;
            const QRectF tile = grid->tileRect(lit).translated(0, -grid->offset());
            QVERIFY2(tile.top() >= -0.5 && tile.bottom() <= grid->height() + 0.5,
                     qPrintable(QStringLiteral("tile %1 at %2..%3 in %4").arg(lit).arg(tile.top()).arg(tile.bottom())
                                    .arg(grid->height())));
        }
        QVERIFY(screen->focus().gridIndex > 2 * grid->columns() * 3);
    }

    // Keys on the screen: held arrows repeat their move (auto-repeats are taken); the grid and
    // the category rows show the focus model's position.
    void keyWalkWithRepeats()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_vod_streams"), movies(12));
        MovieCategoriesScreen *screen = w.openMovies(12);
        QVERIFY(screen);
        QCOMPARE(screen->focus().zone, 0);
        QVERIFY(screen->categoryRow(0)->isFocused());
        // Each row has room for its margins, so neither its bottom nor the lit row's glow is cut.
        QCOMPARE(screen->categoryRow(0)->height(), KidIptvListItem::kSlot);
        QCOMPARE(screen->categoryRow(0)->rowRect().bottom(), KidIptvListItem::kSlot - KidIptvListItem::kMarginY - 1);
        w.key(Qt::Key_Down, true); // a press and its repeat
        QCOMPARE(screen->focus().categoryIndex, 2);
        QVERIFY(screen->categoryRow(2)->isFocused());
        w.key(Qt::Key_Right);
        QCOMPARE(screen->focus().zone, 1);
        QVERIFY(!screen->categoryRow(2)->isFocused());
        QVERIFY(screen->categoryRow(2)->isSelected());
        QVERIFY(screen->grid()->isFocused());
        w.key(Qt::Key_Right, true);
        w.key(Qt::Key_Right);
        w.key(Qt::Key_Right);
        w.key(Qt::Key_Down);
        QCOMPARE(screen->focus().gridIndex, 9);
        QCOMPARE(screen->grid()->current(), 9);
        w.key(Qt::Key_Down); // no twelfth-row tile under 9
        QCOMPARE(screen->focus().gridIndex, 9);
        w.keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
        QCOMPARE(screen->focus().gridIndex, 6);
        w.key(Qt::Key_Down);
        QCOMPARE(screen->focus().gridIndex, 11);
        w.keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Up});
        QVERIFY(screen->focus().appBarFocused);
        QCOMPARE(screen->appBar()->focusedIndex(), std::optional<int>(0));
        w.key(Qt::Key_Down);
        QVERIFY(!screen->focus().appBarFocused);
        QCOMPARE(screen->focus().gridIndex, 1);
        // Back in a content zone travels on: the navigator pops.
        w.key(Qt::Key_Back);
        QTRY_VERIFY(w.nav->currentPage() != screen);
    }

    // Right-to-left: Left goes from the panel into the grid and along it; the first column is at
    // the right.
    void rightToLeft()
    {
        World w(true);
        w.iptv.answer(QStringLiteral("get_vod_streams"), movies(12));
        MovieCategoriesScreen *screen = w.openMovies(12);
        QVERIFY(screen);
        QCOMPARE(screen->categories().first().categoryName, i18n::tr(QStringLiteral("all_category")));
        w.keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
        QCOMPARE(screen->focus().zone, 1);
        QCOMPARE(screen->focus().gridIndex, 2);
        QVERIFY(screen->grid()->tileRect(0).left() > screen->grid()->tileRect(1).left());
        QVERIFY(screen->categoriesPanel()->geometry().left() > screen->gridPanel()->geometry().left());
        w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
        QCOMPARE(screen->focus().zone, 0);
    }

    // The search keeps the names containing the lower-cased text; a submit keeps the filter and
    // the search layout; leaving the field any other way clears it; the cross clears it too.
    // The filter does not move the grid position.
    void searchFilters()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_vod_streams"),
                      list({movie(1, "Zoo Day", "\"9\""), movie(2, "Lion King", "\"8\""),
                            movie(3, "The ZOOkeeper", "\"7\""), movie(4, "Kazoo", "\"6\""),
                            movie(5, "Space", "\"5\""), movie(6, "Ocean", "\"4\"")}));
        MovieCategoriesScreen *screen = w.openMovies(6);
        QVERIFY(screen);
        w.keys({Qt::Key_Right, Qt::Key_Right});
        QCOMPARE(screen->focus().gridIndex, 1);
        w.keys({Qt::Key_Up, Qt::Key_Right, Qt::Key_Return});
        QVERIFY(screen->isSearchMode());
        QCOMPARE(screen->appBar()->focusedIndex(), std::optional<int>(1));
        QVERIFY(!screen->appBar()->searchField()->hasFocus());
        w.key(Qt::Key_Return);
        QLineEdit *field = screen->appBar()->searchField();
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(screen->isInputActive());
        QTest::keyClicks(field, QStringLiteral("ZoO"));
        QCOMPARE(screen->query(), QStringLiteral("zoo"));
        QCOMPARE(screen->filteredNames(), (QStringList{"Zoo Day", "The ZOOkeeper", "Kazoo"}));
        QCOMPARE(screen->grid()->count(), 3);
        QCOMPARE(screen->focus().gridIndex, 1);
        // Arrows while typing belong to the field.
        w.key(Qt::Key_Down);
        QVERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(screen->hasFocus());
        QVERIFY(screen->isSearchMode());
        QVERIFY(!screen->focus().appBarFocused);
        QCOMPARE(screen->query(), QStringLiteral("zoo"));
        w.key(Qt::Key_Right);
        QCOMPARE(screen->focus().gridIndex, 2);

        // Into the field again, and out by a tap on a category row: the search closes.
        w.keys({Qt::Key_Up, Qt::Key_Right, Qt::Key_Return});
        QTRY_VERIFY(field->hasFocus());
        tap(screen->categoryRow(0));
        QTRY_VERIFY(screen->hasFocus());
        QVERIFY(!screen->isSearchMode());
        QCOMPARE(screen->query(), QString());
        QCOMPARE(field->text(), QString());

        // Again, and the cross by keys: cleared, the bar gives the focus back.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading(), 20000);
        w.keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Return, Qt::Key_Return});
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("o"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(screen->hasFocus());
        QCOMPARE(screen->filteredCount(), 5);
        w.keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
        QCOMPARE(screen->appBar()->focusedIndex(), std::optional<int>(2));
        w.key(Qt::Key_Return);
        QVERIFY(!screen->isSearchMode());
        QVERIFY(!screen->focus().appBarFocused);
        QCOMPARE(screen->filteredCount(), 6);
        QVERIFY(screen->hasFocus());
    }

    // OK on a tile pushes the details page without a log; a tap logs the usage section for the
    // selected child first; coming back, the keys go on from the same tile. The series screen
    // opens its own page.
    void openingDetails()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_vod_streams"), movies(12));
        w.iptv.answer(QStringLiteral("get_series"), list({serie(71, "Blue Whale", "\"3\""), serie(72, "Red Fox", "\"2\"")}));
        MovieCategoriesScreen *screen = w.openMovies(12);
        QVERIFY(screen);
        w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
        QVERIFY(qobject_cast<MovieContent *>(w.nav->currentPage()));
        // No child selected and OK: nothing logged.
        w.nav->pop();
        QTRY_VERIFY(screen->hasFocus());
        QCOMPARE(screen->focus().gridIndex, 1);
        w.key(Qt::Key_Down);
        QCOMPARE(screen->focus().gridIndex, 6);

        FamilyMember child;
        child.id = 12;
        w.holders.get<SelectedChildCubit>()->select(child);
        w.key(Qt::Key_Return);
        QVERIFY(qobject_cast<MovieContent *>(w.nav->currentPage()));
        w.nav->pop();
        QTRY_VERIFY(screen->hasFocus());
        tapTile(screen, 3);
        QVERIFY(qobject_cast<MovieContent *>(w.nav->currentPage()));
        QTRY_COMPARE(w.usageSections(), 1);
        const QByteArray body = w.server.requestsTo("/api/family-members/12/usage-sessions").first().body;
        QVERIFY2(body.contains("\"section\":\"tv\""), body);
        QVERIFY2(body.contains(QStringLiteral("Movies \u2014 Movie 3").toUtf8()), body);
        w.nav->pop();
        QTRY_VERIFY(screen->hasFocus());
        // The tap moved neither the zone nor the position.
        QCOMPARE(screen->focus().gridIndex, 6);
        w.key(Qt::Key_Right);
        QCOMPARE(screen->focus().gridIndex, 7);

        w.nav->pop();
        SeriesCategoriesScreen *series = w.openSeries(2);
        QVERIFY(series);
        tapTile(series, 1);
        QVERIFY(qobject_cast<SerieContent *>(w.nav->currentPage()));
        QTRY_COMPARE(w.usageSections(), 2);
        QVERIFY(w.server.requestsTo("/api/family-members/12/usage-sessions").last().body.contains(
            QStringLiteral("Series \u2014 Red Fox").toUtf8()));
    }

    // Keys go on from the focus model after a tap on a category row, its late reply, and the
    // window losing and regaining activation (also while typing in the field).
    void keysAfterTapLateReplyAndActivation()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_vod_streams"), movies(12));
        w.iptv.answer(QStringLiteral("get_vod_streams/3"),
                      {IptvStandIn::Reply{200, list({movie(31, "Song A", "\"1\"", {}, "3"), movie(32, "Song B", "\"1\"", {}, "3")}), 400}});
        MovieCategoriesScreen *screen = w.openMovies(12);
        QVERIFY(screen);
        tap(screen->categoryRow(3));
        QCOMPARE(screen->focus().categoryIndex, 3);
        QCOMPARE(screen->focus().zone, 1);
        QVERIFY(screen->isLoading());
        QVERIFY(screen->hasFocus());
        QTRY_COMPARE_WITH_TIMEOUT(names(screen->movies()), (QStringList{"Song A", "Song B"}), 20000);
        QVERIFY(screen->hasFocus());
        w.key(Qt::Key_Right);
        QCOMPARE(screen->focus().gridIndex, 1);
        w.keys({Qt::Key_Left, Qt::Key_Left});
        QCOMPARE(screen->focus().zone, 0);
        w.key(Qt::Key_Up);
        QCOMPARE(screen->focus().categoryIndex, 2);

        QWidget other;
        other.resize(200, 200);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QTRY_VERIFY(screen->hasFocus());
        w.key(Qt::Key_Up);
        QCOMPARE(screen->focus().categoryIndex, 1);

        // Typing in the field, the window goes away and comes back: still typing, still searching.
        w.keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Return, Qt::Key_Return});
        QLineEdit *field = screen->appBar()->searchField();
        QTRY_VERIFY(field->hasFocus());
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(screen->isSearchMode());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
        QCOMPARE(screen->query(), QStringLiteral("s"));
    }

    // 5000 posters: the grid keeps no widget per tile, draws and asks for only the tiles in
    // view, walks with the remote (the selected tile stays in view) and shows each poster once
    // it has arrived through the shared loader, a spinner before.
    void bigGridIsVirtual()
    {
        World w;
        QList<QByteArray> items;
        // The first 200 posters are served; the others fail (404).
        for (int i = 0; i < 5000; ++i)
            items << movie(1000 + i, QStringLiteral("Movie %1").arg(i), quoted(900000 - i), w.posterUrl(i, i < 200));
        w.iptv.answer(QStringLiteral("get_vod_streams"), list(items));
        MovieCategoriesScreen *screen = w.openMovies(5000);
        QVERIFY(screen);
        TileView *grid = screen->grid();
        QVERIFY(grid->findChildren<QWidget *>().isEmpty());
        grid->repaint();
        const auto [first, last] = grid->shownRange();
        QCOMPARE(first, 0);
        QVERIFY2(last < 30, qPrintable(QString::number(last)));
        QCOMPARE(grid->pictureState(0), PictureCache::State::loading);
        QTRY_COMPARE_WITH_TIMEOUT(grid->pictureState(0), PictureCache::State::ready, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(NetworkImageLoader::instance().downloadsInFlight(), 0, 20000);
        QVERIFY2(w.posterRequests() <= last + 1, qPrintable(QString::number(w.posterRequests())));

        w.key(Qt::Key_Right);
        for (int i = 0; i < 30; ++i) w.key(Qt::Key_Down, i % 2 == 1);
        screen->finishAnimations();
        QCOMPARE(screen->focus().gridIndex, 45 * 5);
        const QRectF tile = grid->tileRect(225).translated(0, -grid->offset());
        QVERIFY(QRectF(grid->rect()).contains(tile));
        grid->repaint();
        const auto [from, to] = grid->shownRange();
        QVERIFY(from <= 225 && 225 <= to);
        QTRY_COMPARE_WITH_TIMEOUT(NetworkImageLoader::instance().downloadsInFlight(), 0, 20000);
        QVERIFY2(w.posterRequests() < 400, qPrintable(QString::number(w.posterRequests())));
        QCOMPARE(grid->pictureState(225), PictureCache::State::missing); // not served: the fallback icon
        QVERIFY(grid->findChildren<QWidget *>().isEmpty());
    }

    // The tile's name: two lines at most, cut with an ellipsis; a short one stays whole.
    void tileNames()
    {
        QCOMPARE(PosterTile::fitName(QStringLiteral("Zoo"), false, 150), QStringLiteral("Zoo"));
        const QString longName = QStringLiteral("The very long adventures of the little blue whale and her friends");
        const QString fitted = PosterTile::fitName(longName, true, 150);
        QCOMPARE(fitted.count(QLatin1Char('\n')), 1);
        QVERIFY(fitted.endsWith(QStringLiteral("…")));
        QCOMPARE(PosterTile::fitName(QString(), false, 150), QString());
    }

    // Every category row, tile and app-bar place of both catalogues, in the normal and the search
    // layout and in the search field, tried with each key of the remote.
    void keyWalk_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("seriesGrid");
        QTest::newRow("movies arabic") << QStringLiteral("ar_SA") << false;
        QTest::newRow("movies english") << QStringLiteral("en_US") << false;
        QTest::newRow("series arabic") << QStringLiteral("ar_SA") << true;
        QTest::newRow("series english") << QStringLiteral("en_US") << true;
    }
    void keyWalk()
    {
        QFETCH(QString, language);
        QFETCH(bool, seriesGrid);
        World w(language.startsWith(QStringLiteral("ar")));
        // One row and a tile more, the same items in every category, so a tile is one place
        // whichever category it was reached from.
        const int n = seriesGrid ? 4 : 6;
        QList<QByteArray> items;
        for (int i = 0; i < n; ++i)
            items << (seriesGrid ? serie(200 + i, QStringLiteral("Serie %1").arg(i), quoted(50 - i))
                                 : movie(200 + i, QStringLiteral("Movie %1").arg(i), quoted(50 - i)));
        const QString action = seriesGrid ? QStringLiteral("get_series") : QStringLiteral("get_vod_streams");
        w.iptv.answer(action, list(items));
        for (const char *c : {"1", "2", "3"}) w.iptv.answer(action + QLatin1Char('/') + QLatin1String(c), list(items));

        QPointer<VodCatalogueScreen> screen;
        KeyWalk walk;
        walk.nav = w.nav;
        walk.start = [&] {
            while (w.nav->depth() > 1) w.nav->pop();
            screen = seriesGrid ? static_cast<VodCatalogueScreen *>(w.openSeries(n)) : w.openMovies(n);
        };
        // A category chosen by OK answers over the network: the walk goes on once it is in.
        walk.settle = [&] {
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QCoreApplication::processEvents();
            }
            [[maybe_unused]] bool in = QTest::qWaitFor([&] { return !screen || !screen->isLoading(); }, 20000);
        };
        walk.position = [&] {
            if (!screen) return QString();
            if (screen->appBar()->searchField()->hasFocus()) return QStringLiteral("field");
            const Model f = screen->focus();
            const QString layout = screen->isSearchMode() ? QStringLiteral(", search layout") : QString();
            if (f.appBarFocused) return QStringLiteral("bar %1").arg(f.appBarIndex) + layout;
            return (f.zone == 0 ? QStringLiteral("category %1").arg(f.categoryIndex)
                                : QStringLiteral("tile %1").arg(f.gridIndex))
                + layout;
        };
        walk.passesOn = [](const QString &at, int key) {
            // The screen leaves every key to the field while it types; the field moves its caret
            // with the arrows along the line, OK ends the typing, and the others travel on.
            if (at == QStringLiteral("field")) return key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Select;
            // The bar takes every key; the panel and the grid let only back travel on.
            if (at.startsWith(QStringLiteral("bar"))) return false;
            return key == Qt::Key_Back;
        };
        const QStringList problems = walk.run();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // The rows and tiles in both layouts, the bar's two places and its three in the search
        // layout, and the field.
        const int categories = seriesGrid ? 3 : 4;
        QCOMPARE(walk.visited.size(), 2 * (categories + n) + 2 + 3 + 1);
    }

    // Both grids with their posters loaded, in both languages.
    void screenshots_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<bool>("seriesGrid");
        QTest::newRow("movies en") << false << false;
        QTest::newRow("movies ar") << true << false;
        QTest::newRow("series en") << false << true;
        QTest::newRow("series ar") << true << true;
    }
    void screenshots()
    {
        QFETCH(bool, rtl);
        QFETCH(bool, seriesGrid);
        World w(rtl);
        const QStringList titles{"The Moon Club", "Ocean Rangers", "Snow Day", "Number Town", "Cloud Castle",
                                 "Rainbow Choir", "Tiny Heroes", "Captain Crumbs", "Super Veggies",
                                 u"الأرنب الشجاع"_qs, u"كنز الجزيرة"_qs, "Sir Woofington and the Very Long Journey Home",
                                 "Zoo Day", "Space Pals", "Little Dragon"};
        QList<QByteArray> items;
        for (int i = 0; i < titles.size(); ++i) {
            const QString picture = i == 4 ? QString() : w.posterUrl(i);
            items << (seriesGrid ? serie(i + 1, titles.at(i), quoted(500 - i), picture)
                                 : movie(i + 1, titles.at(i), quoted(500 - i), picture));
        }
        w.iptv.answer(seriesGrid ? QStringLiteral("get_series") : QStringLiteral("get_vod_streams"), list(items));
        VodCatalogueScreen *screen = seriesGrid ? static_cast<VodCatalogueScreen *>(w.openSeries(int(titles.size())))
                                                : w.openMovies(int(titles.size()));
        QVERIFY(screen);
        screen->grid()->repaint();
        QTRY_COMPARE_WITH_TIMEOUT(NetworkImageLoader::instance().downloadsInFlight(), 0, 20000);
        QTRY_COMPARE(screen->grid()->pictureState(0), PictureCache::State::ready);
        // Into the grid, one tile on, and one down.
        w.key(rtl ? Qt::Key_Left : Qt::Key_Right);
        w.key(rtl ? Qt::Key_Left : Qt::Key_Right);
        w.key(Qt::Key_Down);
        screen->finishAnimations();
        // The rows scrolled into view ask for their posters.
        screen->grid()->repaint();
        QTRY_COMPARE_WITH_TIMEOUT(NetworkImageLoader::instance().downloadsInFlight(), 0, 20000);
        const auto [first, last] = screen->grid()->shownRange();
        for (int i = first; i <= last; ++i)
            if (i != 4) QTRY_COMPARE(screen->grid()->pictureState(i), PictureCache::State::ready);
        AnimationClock::instance()->setTime(0);
        Screenshot::save(&w.window, QStringLiteral("vod-%1-%2").arg(seriesGrid ? "series" : "movies", rtl ? "ar" : "en"));
        Screenshot::saveFullHd(&w.window, QStringLiteral("vod-%1-%2").arg(seriesGrid ? "series" : "movies", rtl ? "ar" : "en"));
        AnimationClock::instance()->resumeRealTime();
    }
};

QTEST_MAIN(tst_VodCatalogue)
#include "tst_VodCatalogue.moc"
