// The live catalogue against a local IPTV stand-in and the loopback backend, with players the
// test drives (FakeVideoController): loading, sorting, autoplay, keys, search, full screen, the
// mends for late answers and reports, and keys after taps, late replies and window switches.
#include "helpers/Translator.h"
#include "logic/blocs/ChannelsBloc.h"
#include "logic/blocs/LiveCatyBloc.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/Routes.h"
#include "platform/core/Clock.h"
#include "presentation/screens/live/EpgEntryView.h"
#include "presentation/screens/live/EpgPanel.h"
#include "presentation/screens/live/LiveCategoriesScreen.h"
#include "presentation/screens/live/LiveControlsFocus.h"
#include "presentation/screens/live/LiveFullscreenControls.h"
#include "presentation/screens/live/LivePlayerPanel.h"
#include "presentation/screens/player/FsBtn.h"
#include "presentation/screens/player/PlayerScreenBase.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/KidIptvListItem.h"
#include "presentation/widgets/KidIptvPanel.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/AppHolders.h"
#include "support/IptvStandIn.h"
#include "support/LoopbackBackend.h"
#include "support/ui/FakeVideoController.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PlayerTestSupport.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/TestWindow.h"

#include <QApplication>
#include <QLabel>
#include "presentation/screens/player/PlayerPositionRow.h"
#include "presentation/screens/player/PositionSlider.h"
#include "support/ui/Screenshot.h"
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

using namespace std::chrono_literals;
using Changes = AppVideoValue::Changes;
using Model = LiveCatalogueFocus::Model;
using Action = LiveCatalogueFocus::Action;

namespace {

const QString kPassword = QStringLiteral("kids-secret-2025");

QByteArray channel(int id, const QString &name, const QString &added, const QString &category = QStringLiteral("1"))
{
    return QStringLiteral("{\"num\":%1,\"name\":\"%2\",\"stream_type\":\"live\",\"stream_id\":%1,"
                          "\"stream_icon\":\"\",\"epg_channel_id\":null,\"added\":\"%3\",\"is_adult\":\"0\","
                          "\"category_id\":\"%4\",\"custom_sid\":\"\",\"tv_archive\":0,\"direct_source\":\"\","
                          "\"tv_archive_duration\":0}")
        .arg(id)
        .arg(name, added, category)
        .toUtf8();
}

QByteArray list(const QList<QByteArray> &items) { return "[" + items.join(',') + "]"; }

QByteArray category(const QString &id, const QString &name)
{
    return QStringLiteral("{\"category_id\":\"%1\",\"category_name\":\"%2\",\"parent_id\":0}").arg(id, name).toUtf8();
}

QByteArray guide(const QList<QByteArray> &entries) { return "{\"epg_listings\":" + list(entries) + "}"; }

QByteArray entry(const QString &title, const QString &start, const QString &end, const QString &description = {})
{
    return QStringLiteral("{\"id\":\"1\",\"epg_id\":\"1\",\"title\":\"%1\",\"lang\":\"en\",\"start\":\"%2\","
                          "\"end\":\"%3\",\"description\":\"%4\",\"channel_id\":\"c\",\"start_timestamp\":\"0\","
                          "\"stop_timestamp\":\"0\"}")
        .arg(title, start, end, description)
        .toUtf8();
}

QString b64(const QString &text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

// Three channels of category 1 in the whole catalogue, newest "Gamma".
const QByteArray kThree = list({channel(1, "Alpha", "100"), channel(2, "Beta", "not a number"),
                                channel(3, "Gamma", "300")});

// One test's world: a store with a device token and an IPTV user on the stand-in, the real
// holders, a 1280 × 720 window with a navigator, and fake players.
struct World : LoopbackBackend {
    IptvStandIn iptv;
    KeyValueStore *favourites = temp.awaitOpen(QStringLiteral("favorites"));
    AppHolders holders;
    QWidget window;
    Navigator *nav = nullptr;
    std::shared_ptr<FakeVideoController> fake;
    int made = 0;

    explicit World(bool rtl = false, bool withUser = true)
    {
        LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
        if (withUser) {
            UserModel u;
            UserInfo info;
            info.username = QStringLiteral("kid");
            info.password = kPassword;
            u.userInfo = info;
            ServerInfo s;
            s.serverUrl = iptv.baseUrl().toString();
            u.serverInfo = s;
            LocaleApi::saveUser(u);
        }
        IpTvApi::clearCatalogueMemo();
        server.script("POST", QStringLiteral("/api/iptv/watch-events"), ScriptReply::json("{}"));
        server.script("POST", QStringLiteral("/api/family-members/12/usage-sessions"), ScriptReply::json("{}"));
        iptv.answer(QStringLiteral("get_live_categories"), list({category("1", "Cartoons"), category("2", "Science")}));
        iptv.answer(QStringLiteral("get_live_streams"), kThree);
        nav = TestWindow::withNavigator(window, rtl);
        nav->addRoute(QString::fromLatin1(Routes::categoriesLive), [] { return new LiveCategoriesScreen; });
        [[maybe_unused]] auto first = nav->push(new Page);
        window.activateWindow();
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(&window);
        PlayerTestSupport::useFakeControllers(fake, made);
    }
    ~World()
    {
        PlayerScreenBase::setControllerFactory({});
        Units::setWindow(nullptr);
    }

    LiveCategoriesScreen *open()
    {
        [[maybe_unused]] auto pushed = nav->pushNamed(QString::fromLatin1(Routes::categoriesLive));
        auto *screen = qobject_cast<LiveCategoriesScreen *>(nav->currentPage());
        if (screen) [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return screen->hasFocus(); });
        return screen;
    }
    // Opens the screen and waits for the whole catalogue and the first play.
    LiveCategoriesScreen *openLoaded(int channels = 3, int waitMs = 20000)
    {
        LiveCategoriesScreen *screen = open();
        // Null unless the whole catalogue arrived and the first channel plays.
        if (!screen || !QTest::qWaitFor([&] { return screen->channels().size() == channels && screen->controller(); },
                                        waitMs))
            return nullptr;
        return screen;
    }
    // One key as the remote sends it: to whatever has the focus.
    void key(int k)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, Qt::Key(k));
    }
    void keys(const QList<int> &ks)
    {
        for (int k : ks) key(k);
    }
    int watchEvents() const { return int(server.requestsTo(QStringLiteral("/api/iptv/watch-events")).size()); }
    int usageSections() const
    {
        return int(server.requestsTo(QStringLiteral("/api/family-members/12/usage-sessions")).size());
    }
    void initialised() { fake->update(Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false}); }
};

QString liveAddress(const World &w, int id)
{
    return w.iptv.baseUrl().toString() + QStringLiteral("/kid/") + kPassword + QStringLiteral("/%1").arg(id);
}

QStringList names(const QList<ChannelLive> &channels)
{
    QStringList out;
    for (const ChannelLive &c : channels) out << c.name;
    return out;
}

void tap(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

class tst_LiveCategories final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        MyThemApp::loadFonts();
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
        PlayerScreenBase::setHideDelay(60s);
    }
    void cleanupTestCase()
    {
        PlayerScreenBase::setHideDelay(std::nullopt);
        SystemInterface::setBackend(nullptr);
    }

    // Newest first by `added`; a text that is not a number counts as 0.
    void sortsNewestFirst_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("large, text, larger") << QStringList{"1700000000", "abc", "1800000000"}
                                             << QStringList{"1800000000", "1700000000", "abc"};
        QTest::newRow("empty and negative") << QStringList{"", "-5", "3"} << QStringList{"3", "", "-5"};
        QTest::newRow("decimal is not an integer") << QStringList{"2.5", "1"} << QStringList{"1", "2.5"};
    }
    void sortsNewestFirst()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        QList<ChannelLive> in;
        for (const QString &a : added) {
            ChannelLive c;
            c.added = a;
            in << c;
        }
        QStringList out;
        for (const ChannelLive &c : LiveCategoriesScreen::sortedNewestFirst(in)) out << c.added;
        QCOMPARE(out, expected);
    }

    // The focus model as a table: physical keys under both directions.
    void focusModel_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<Model>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<Model>("expected");
        QTest::addColumn<int>("lastAction");
        const int U = Qt::Key_Up, D = Qt::Key_Down, L = Qt::Key_Left, R = Qt::Key_Right, OK = Qt::Key_Return,
                  E = Qt::Key_Escape;
        const Model base{.zone = 1, .categoryIndex = 0, .channelIndex = 0, .categoryCount = 3, .channelCount = 4};
        auto with = [](Model m, auto f) {
            f(m);
            return m;
        };
        QTest::newRow("down moves the channel cursor") << false << base << QList<int>{D, D}
                                                        << with(base, [](Model &m) { m.channelIndex = 2; })
                                                        << int(Action::CursorMoved);
        QTest::newRow("down stops at the end") << false << with(base, [](Model &m) { m.channelIndex = 3; })
                                               << QList<int>{D} << with(base, [](Model &m) { m.channelIndex = 3; })
                                               << int(Action::Handled);
        QTest::newRow("left goes to categories, ltr") << false << base << QList<int>{L}
                                                       << with(base, [](Model &m) { m.zone = 0; })
                                                       << int(Action::Handled);
        QTest::newRow("right goes to categories, rtl") << true << base << QList<int>{R}
                                                        << with(base, [](Model &m) { m.zone = 0; })
                                                        << int(Action::Handled);
        QTest::newRow("forward stops at channels, rtl") << true << base << QList<int>{L} << base
                                                         << int(Action::Handled);
        QTest::newRow("up at the top lights back") << false << base << QList<int>{U}
                                                   << with(base, [](Model &m) { m.appBarFocused = true; })
                                                   << int(Action::Handled);
        QTest::newRow("down from the bar returns") << false << with(base, [](Model &m) { m.channelIndex = 2; })
                                                   << QList<int>{U, U, U, D}
                                                   << with(base, [](Model &m) { m.channelIndex = 0; })
                                                   << int(Action::Handled);
        // The walk inside the bar is tst_IptvAppBarFocus's; here how the model enters and uses it.
        QTest::newRow("ok on the bar") << false << with(base, [](Model &m) { m.appBarFocused = true; })
                                       << QList<int>{OK} << with(base, [](Model &m) { m.appBarFocused = true; })
                                       << int(Action::AppBarSelect);
        QTest::newRow("back on the bar leaves") << false << with(base, [](Model &m) { m.appBarFocused = true; })
                                                << QList<int>{E} << with(base, [](Model &m) { m.appBarFocused = true; })
                                                << int(Action::Back);
        QTest::newRow("back in a panel travels on") << false << base << QList<int>{E} << base << int(Action::PassOn);
        QTest::newRow("ok selects") << false << base << QList<int>{OK} << base << int(Action::Select);
        QTest::newRow("categories cursor") << false << with(base, [](Model &m) { m.zone = 0; }) << QList<int>{D, D, D}
                                           << with(base, [](Model &m) {
                                                  m.zone = 0;
                                                  m.categoryIndex = 2;
                                              })
                                           << int(Action::Handled);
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
            QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
            const auto r = LiveCatalogueFocus::next(m, Keys::normalize(&event, rtl ? Qt::RightToLeft : Qt::LeftToRight));
            m = r.model;
            last = r.action;
        }
        QCOMPARE(m, expected);
        QCOMPARE(int(last), lastAction);
    }

    // The full-screen controls' rules as a table: physical keys under both directions.
    void controlsFocus_data()
    {
        using C = LiveControlsFocus;
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<C::Model>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<C::Model>("expected");
        QTest::addColumn<int>("lastAction");
        const int U = Qt::Key_Up, D = Qt::Key_Down, L = Qt::Key_Left, R = Qt::Key_Right, OK = Qt::Key_Return,
                  E = Qt::Key_Escape, B = Qt::Key_Back, X = Qt::Key_X;
        const C::Model live{.row = 1, .column = 0};
        const C::Model seekable{.row = 1, .column = 0, .seekable = true};
        auto at = [](C::Model m, int row, int column) {
            m.row = row;
            m.column = column;
            return m;
        };
        QTest::newRow("down from audio lands on aspect (live)")
            << false << at(live, 0, 2) << QList<int>{D} << at(live, 1, 2) << int(C::Action::RestartTimer);
        QTest::newRow("up from aspect lands on audio (seekable)")
            << false << at(seekable, 1, 3) << QList<int>{U} << at(seekable, 0, 2) << int(C::Action::RestartTimer);
        QTest::newRow("forward stops at 2 live") << false << live << QList<int>{R, R, R, R} << at(live, 1, 2)
                                                 << int(C::Action::RestartTimer);
        QTest::newRow("forward stops at 3 seekable, rtl") << true << seekable << QList<int>{L, L, L, L, L}
                                                           << at(seekable, 1, 3) << int(C::Action::RestartTimer);
        QTest::newRow("backward, rtl") << true << at(live, 1, 2) << QList<int>{R} << at(live, 1, 1)
                                       << int(C::Action::RestartTimer);
        QTest::newRow("up on the top row restarts the timer") << false << at(live, 0, 1) << QList<int>{U}
                                                              << at(live, 0, 1) << int(C::Action::RestartTimer);
        QTest::newRow("ok activates") << false << live << QList<int>{OK} << live << int(C::Action::Activate);
        QTest::newRow("escape exits") << false << live << QList<int>{E} << live << int(C::Action::Exit);
        QTest::newRow("go-back exits") << false << live << QList<int>{B} << live << int(C::Action::Exit);
        QTest::newRow("other key does nothing") << false << live << QList<int>{X} << live << int(C::Action::None);
        C::Model hidden = live;
        hidden.overlayShown = false;
        QTest::newRow("escape while hidden only shows") << false << hidden << QList<int>{E} << live
                                                        << int(C::Action::ShowOverlay);
        QTest::newRow("any key while hidden shows") << false << hidden << QList<int>{X} << live
                                                    << int(C::Action::ShowOverlay);
        C::Model panel = at(live, 0, 2);
        panel.panelOpen = true;
        panel.panelRows = 2;
        C::Model panelDown = panel;
        panelDown.highlight = 1;
        QTest::newRow("panel down stops at the last row") << false << panel << QList<int>{D, D} << panelDown
                                                          << int(C::Action::None);
        QTest::newRow("panel go-back does nothing") << false << panel << QList<int>{B} << panel << int(C::Action::None);
        QTest::newRow("panel right does nothing, ltr") << false << panel << QList<int>{R} << panel
                                                       << int(C::Action::None);
        C::Model closed = panel;
        closed.panelOpen = false;
        QTest::newRow("panel left closes, rtl") << true << panel << QList<int>{L} << closed
                                                << int(C::Action::ClosePanel);
        QTest::newRow("panel left closes, ltr") << false << panel << QList<int>{L} << closed
                                                << int(C::Action::ClosePanel);
        QTest::newRow("panel ok selects") << false << panel << QList<int>{OK} << panel << int(C::Action::SelectTrack);
    }
    void controlsFocus()
    {
        using C = LiveControlsFocus;
        QFETCH(bool, rtl);
        QFETCH(C::Model, start);
        QFETCH(QList<int>, keys);
        QFETCH(C::Model, expected);
        QFETCH(int, lastAction);
        C::Model m = start;
        C::Action last = C::Action::None;
        for (int k : keys) {
            QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_X ? QStringLiteral("x") : QString());
            const C::Result r = C::next(m, C::read(&event, rtl ? Qt::RightToLeft : Qt::LeftToRight));
            m = r.model;
            last = r.action;
        }
        QCOMPARE(m, expected);
        QCOMPARE(int(last), lastAction);
    }

    // Opened while the categories are still loading: nothing until they arrive, then "All" first,
    // the whole catalogue sorted newest first, its newest channel played once, with one watch
    // event; a second visit asks for no catalogue again.
    void loadsAllAndPlaysTheNewest()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_live_categories"),
                      {IptvStandIn::Reply{200, list({category("1", "Cartoons")}), 400}});
        w.holders.get<LiveCatyBloc>()->add(GetLiveCategories{});
        LiveCategoriesScreen *screen = w.open();
        QVERIFY(screen);
        QVERIFY(screen->categories().isEmpty());
        QCOMPARE(screen->categoriesPanel()->bodyShown(), QStringLiteral("spinner"));
        QTRY_COMPARE_WITH_TIMEOUT(screen->channels().size(), 3, 20000);
        QCOMPARE(screen->categories().first().categoryId, QStringLiteral("__all__"));
        QCOMPARE(screen->categories().first().categoryName, QStringLiteral("All"));
        QCOMPARE(names(screen->channels()), (QStringList{"Gamma", "Alpha", "Beta"}));
        QCOMPARE(screen->focus().zone, 1);
        QCOMPARE(screen->guideStreamId(), std::optional<QString>("3"));
        QTRY_VERIFY_WITH_TIMEOUT(screen->controller(), 20000);
        QCOMPARE(w.made, 1);
        QCOMPARE(w.fake->url(), liveAddress(w, 3));
        QCOMPARE(screen->playingChannel()->name, QStringLiteral("Gamma"));
        QVERIFY(!screen->isAutoPlayPending());
        QTRY_COMPARE(w.watchEvents(), 1);
        QVERIFY(w.server.requestsTo("/api/iptv/watch-events").first().body.contains("\"Gamma\""));
        // No child selected: no usage section.
        QCOMPARE(w.usageSections(), 0);
        QCOMPARE(w.iptv.count(QStringLiteral("get_live_streams")), 1);

        w.nav->pop();
        w.iptv.clear();
        LiveCategoriesScreen *again = w.openLoaded();
        QVERIFY(again);
        QCOMPARE(w.iptv.count(QStringLiteral("get_live_streams")), 0);
        QCOMPARE(names(again->channels()), (QStringList{"Gamma", "Alpha", "Beta"}));
    }

    // An empty bulk reply falls back to the categories and one request per category (asked
    // twice when empty); the result is remembered: a second visit sends none.
    void emptyBulkFallsBackToCategories()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_live_streams"), QByteArray("[]"));
        w.iptv.answer(QStringLiteral("get_live_streams/1"), list({channel(5, "Five", "5", "1")}));
        w.iptv.answer(QStringLiteral("get_live_streams/2"), list({channel(6, "Six", "6", "2")}));
        LiveCategoriesScreen *screen = w.openLoaded(2);
        QVERIFY(screen);
        QCOMPARE(names(screen->channels()), (QStringList{"Six", "Five"}));
        QCOMPARE(w.iptv.count(QStringLiteral("get_live_streams/1")), 1);
        QCOMPARE(w.iptv.count(QStringLiteral("get_live_streams/2")), 1);
        w.nav->pop();
        w.iptv.clear();
        QVERIFY(w.openLoaded(2));
        QCOMPARE(w.iptv.keys().filter(QStringLiteral("get_live_streams")), QStringList{});
    }

    // Mend: a holder that already holds a success (here an empty one, a failure) starts the screen
    // at once instead of leaving the spinner up.
    void existingEmptySuccessStarts()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_live_categories"), QByteArray("[]"));
        LiveCatyBloc *bloc = w.holders.get<LiveCatyBloc>();
        bloc->add(GetLiveCategories{});
        QTRY_VERIFY(std::holds_alternative<LiveCatySuccess>(*bloc->state()));
        LiveCategoriesScreen *screen = w.openLoaded();
        QVERIFY(screen);
        QCOMPARE(screen->categories().size(), 1);
        QCOMPARE(screen->categoriesPanel()->bodyShown(), QStringLiteral("list"));
    }

    // A category's list comes from ChannelsBloc in its name order; moving the category cursor
    // renames the channels panel but keeps the list; the category chosen last wins even when an
    // earlier one answers later (mend).
    void categoriesAndLateAnswers()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_live_streams/1"),
                      {IptvStandIn::Reply{200, list({channel(11, "Slow", "1", "1")}), 1500}});
        w.iptv.answer(QStringLiteral("get_live_streams/2"), list({channel(21, "Quick", "1", "2")}));
        LiveCategoriesScreen *screen = w.openLoaded();
        QVERIFY(screen);
        w.keys({Qt::Key_Left, Qt::Key_Down});
        QCOMPARE(screen->focus().zone, 0);
        QCOMPARE(screen->focus().categoryIndex, 1);
        QCOMPARE(screen->channelsPanel()->title(), QStringLiteral("CARTOONS"));
        QCOMPARE(screen->channels().size(), 3);
        w.key(Qt::Key_Return); // Cartoons: slow
        QVERIFY(screen->isChannelsLoading());
        QCOMPARE(screen->channelsPanel()->bodyShown(), QStringLiteral("spinner"));
        w.keys({Qt::Key_Down, Qt::Key_Return}); // Science: quick
        QTRY_COMPARE_WITH_TIMEOUT(names(screen->channels()), QStringList{"Quick"}, 20000);
        QCOMPARE(screen->focus().zone, 1);
        // The slow answer for Cartoons arrives and is dropped.
        QTRY_COMPARE_WITH_TIMEOUT(w.iptv.count(QStringLiteral("get_live_streams/1")), 1, 20000);
        QTest::qWait(1800);
        QCOMPARE(names(screen->channels()), QStringList{"Quick"});
        // Gamma still plays: a category's first list does not play again.
        QCOMPARE(w.made, 1);
        QCOMPARE(screen->playingChannel()->name, QStringLiteral("Gamma"));
    }

    // OK on another channel plays it on the same controller; OK on the playing one goes full
    // screen; Escape with the controls hidden only shows them; a second Escape comes back; a
    // system back request in full screen leaves full screen and keeps the screen.
    void playAndFullScreen()
    {
        World w;
        LiveCategoriesScreen *screen = w.openLoaded();
        QVERIFY(screen);
        w.initialised();
        w.key(Qt::Key_Down);
        QCOMPARE(screen->focusedChannel()->name, QStringLiteral("Alpha"));
        QCOMPARE(screen->playingChannel()->name, QStringLiteral("Gamma"));
        QCOMPARE(screen->channelRow(1)->isSelected(), true);
        w.key(Qt::Key_Return);
        QTRY_COMPARE(screen->playingChannel()->name, QStringLiteral("Alpha"));
        QCOMPARE(w.made, 1);
        QCOMPARE(w.fake->argumentsOf("setMediaFromNetwork"), QVariantList{liveAddress(w, 1)});
        QTRY_COMPARE(w.watchEvents(), 2);

        w.initialised();
        w.key(Qt::Key_Return);
        QVERIFY(screen->isFullscreen());
        LiveFullscreenControls *controls = screen->fullscreenControls();
        QVERIFY(controls);
        QTRY_VERIFY(controls->hasFocus());
        QCOMPARE(SystemInterface::requests().last(), SystemInterface::Request::UiModeImmersiveSticky);
        // Hide the controls by a tap on an empty spot, then Escape only shows them.
        QTest::mouseClick(controls, Qt::LeftButton, {}, controls->rect().center());
        QVERIFY(!controls->isOverlayShown());
        w.key(Qt::Key_Escape);
        QVERIFY(controls->isOverlayShown());
        QVERIFY(screen->isFullscreen());
        w.key(Qt::Key_Escape);
        QVERIFY(!screen->isFullscreen());
        QTRY_VERIFY(screen->hasFocus());
        QCOMPARE(SystemInterface::requests().last(), SystemInterface::Request::UiModeEdgeToEdge);
        // Keys go on from the channel cursor.
        w.key(Qt::Key_Down);
        QCOMPARE(screen->focus().channelIndex, 2);

        w.keys({Qt::Key_Up, Qt::Key_Return});
        QVERIFY(screen->isFullscreen());
        QVERIFY(!w.nav->maybePop());
        QVERIFY(!screen->isFullscreen());
        QCOMPARE(w.nav->currentPage(), screen);
        QTRY_VERIFY(screen->hasFocus());
    }

    // A failing reuse replaces the controller; the old one is released after the views let go.
    void failedReuseMakesANewPlayer()
    {
        World w;
        LiveCategoriesScreen *screen = w.openLoaded();
        QVERIFY(screen);
        w.initialised();
        std::shared_ptr<FakeVideoController> first = w.fake;
        first->setCommandResult(false);
        w.keys({Qt::Key_Down, Qt::Key_Return});
        QTRY_COMPARE(w.made, 2);
        QCOMPARE(w.fake->url(), liveAddress(w, 1));
        QCOMPARE(screen->controller(), w.fake.get());
        QTRY_VERIFY(first->isDisposed());
        QCOMPARE(first->listenerCount(), 0);
    }

    // Mend: with no stored IPTV user nothing is reported and nothing opens.
    void noUserReportsNothing()
    {
        World w(false, false);
        w.holders.get<SelectedChildCubit>()->select([] {
            FamilyMember m;
            m.id = 12;
            return m;
        }());
        LiveCategoriesScreen *screen = w.open();
        QVERIFY(screen);
        QTRY_VERIFY(!screen->categories().isEmpty());
        QTRY_COMPARE(screen->channelsPanel()->bodyShown(), QStringLiteral("empty"));
        QTest::qWait(200);
        QCOMPARE(w.made, 0);
        QCOMPARE(w.watchEvents(), 0);
        QCOMPARE(w.usageSections(), 0);
    }

    // With a child selected the usage section names the channel.
    void usageSectionForTheChild()
    {
        World w;
        FamilyMember m;
        m.id = 12;
        w.holders.get<SelectedChildCubit>()->select(m);
        QVERIFY(w.openLoaded());
        QTRY_COMPARE(w.usageSections(), 1);
        const QByteArray body = w.server.requestsTo("/api/family-members/12/usage-sessions").first().body;
        QVERIFY2(body.contains("\"section\":\"tv\""), body);
        QVERIFY2(body.contains((i18n::tr(QStringLiteral("live_tv")) + QStringLiteral(" \u2014 Gamma")).toUtf8()), body);
    }

    // Typing filters by the lower-cased name; the cursor goes back to the first row and the
    // guide follows the highlighted row of the filtered list (mend); leaving the field by a tap
    // keeps the filter; the cross restores the whole list.
    void searchFilters()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_live_streams"),
                      list({channel(1, "Alpha One", "5"), channel(2, "Beta", "4"), channel(3, "alpha two", "3"),
                            channel(4, "Delta", "2")}));
        LiveCategoriesScreen *screen = w.openLoaded(4);
        QVERIFY(screen);
        w.keys({Qt::Key_Up, Qt::Key_Right, Qt::Key_Return});
        QVERIFY(screen->isSearchMode());
        QCOMPARE(screen->appBar()->focusedIndex(), std::optional<int>(1));
        w.key(Qt::Key_Return);
        QLineEdit *field = screen->appBar()->searchField();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("ALPHA"));
        QCOMPARE(screen->filter(), QStringLiteral("alpha"));
        QCOMPARE(names(screen->filteredChannels()), (QStringList{"Alpha One", "alpha two"}));
        QCOMPARE(screen->focus().channelIndex, 0);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(screen->hasFocus());
        QVERIFY(screen->isSearchMode());
        w.key(Qt::Key_Down);
        QCOMPARE(screen->focusedChannel()->name, QStringLiteral("alpha two"));
        QCOMPARE(screen->guideStreamId(), std::optional<QString>("3"));
        QCOMPARE(screen->playerPanel()->guide()->streamId(), std::optional<QString>("3"));

        // Into the field again and out by a tap on a row: the filter stays.
        w.keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Return});
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(screen->filter(), QStringLiteral("alph"));
        tap(screen->channelRow(1));
        QTRY_VERIFY(screen->hasFocus());
        QVERIFY(!screen->isSearchMode());
        QCOMPARE(names(screen->filteredChannels()), (QStringList{"Alpha One", "alpha two"}));

        // The cross restores the list.
        w.keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Return});
        QVERIFY(screen->isSearchMode());
        w.keys({Qt::Key_Right, Qt::Key_Return});
        QVERIFY(!screen->isSearchMode());
        QCOMPARE(screen->filter(), QString());
        QCOMPARE(screen->filteredCount(), 4);
        QVERIFY(!screen->focus().appBarFocused);
        QVERIFY(screen->hasFocus());
    }

    void filterKeptAcrossCategories_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("guided"); // "" for no guide
        QTest::newRow("a match further down") << "beta" << QStringList{"Tom Beta"} << "12";
        QTest::newRow("no match") << "gamma" << QStringList() << "";
    }
    // A filter submitted, then another category loaded: the list stays filtered, and the guide
    // follows the first row as shown (or nothing), never a channel the list hides.
    void filterKeptAcrossCategories()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, guided);
        World w;
        w.iptv.answer(QStringLiteral("get_live_streams/1"),
                      list({channel(11, "Alpha kids", "1"), channel(12, "Tom Beta", "1"), channel(13, "Yak", "1")}));
        LiveCategoriesScreen *screen = w.openLoaded();
        QVERIFY(screen);
        w.keys({Qt::Key_Up, Qt::Key_Right, Qt::Key_Return, Qt::Key_Return});
        QLineEdit *field = screen->appBar()->searchField();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(screen->hasFocus());
        // Cartoons from the categories panel.
        w.keys({Qt::Key_Left, Qt::Key_Down, Qt::Key_Return});
        QTRY_COMPARE_WITH_TIMEOUT(names(screen->channels()), (QStringList{"Alpha kids", "Tom Beta", "Yak"}), 20000);
        QCOMPARE(screen->filter(), typed);
        QCOMPARE(names(screen->filteredChannels()), shown);
        QCOMPARE(screen->focus().channelIndex, 0);
        const std::optional<QString> expected = guided.isEmpty() ? std::nullopt : std::optional<QString>(guided);
        QCOMPARE(screen->guideStreamId(), expected);
        QCOMPARE(screen->focusedChannel() ? std::optional<QString>(screen->focusedChannel()->streamId) : std::nullopt,
                 expected);
        QCOMPARE(screen->playerPanel()->guide()->streamId(), expected);
    }

    // Mend: the guide is asked for once per channel under the cursor, not on each redraw, and an
    // answer for a channel the cursor has left is dropped.
    void guideOncePerChannel()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_short_epg/3"),
                      {IptvStandIn::Reply{200, guide({entry(b64("Late"), "2025-01-01 10:00:00", "2025-01-01 11:00:00")}),
                                          1200}});
        w.iptv.answer(QStringLiteral("get_short_epg/1"),
                      guide({entry(b64("Alpha show"), "2025-01-01 10:00:00", "2025-01-01 11:00:00")}));
        w.iptv.answer(QStringLiteral("get_short_epg/2"), guide({}));
        LiveCategoriesScreen *screen = w.openLoaded();
        QVERIFY(screen);
        EpgPanel *guidePanel = screen->playerPanel()->guide();
        QCOMPARE(guidePanel->bodyShown(), QStringLiteral("spinner"));
        w.key(Qt::Key_Down); // Alpha, before Gamma's slow answer
        QTRY_COMPARE_WITH_TIMEOUT(guidePanel->bodyShown(), QStringLiteral("list"), 20000);
        QCOMPARE(guidePanel->entries().size(), 1);
        QCOMPARE(guidePanel->entries().first()->shownTitle(), QStringLiteral("Alpha show"));
        // Redraws (a play, a zone move) do not ask again.
        w.initialised();
        w.keys({Qt::Key_Left, Qt::Key_Right});
        QTest::qWait(1500);
        QCOMPARE(guidePanel->entries().first()->shownTitle(), QStringLiteral("Alpha show"));
        QCOMPARE(w.iptv.count(QStringLiteral("get_short_epg/1")), 1);
        QCOMPARE(w.iptv.count(QStringLiteral("get_short_epg/3")), 1);
        w.key(Qt::Key_Down);
        QTRY_COMPARE(guidePanel->bodyShown(), QStringLiteral("empty"));
        // The video and header keep the playing channel.
        QCOMPARE(screen->playerPanel()->headerName(), QStringLiteral("Gamma"));
    }

    // One guide entry: the NOW badge strictly between start and end, the time text, and the
    // decoding rule (a title that does not decode empties the description too).
    void guideEntries_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("now");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("shownDescription");
        const QString s = QStringLiteral("2025-03-05 14:05:00"), e = QStringLiteral("2025-03-05 15:00:00");
        const QString t = QStringLiteral("14:05 PM \u2013 15:00 PM");
        QTest::newRow("running") << b64("News") << b64(u"أخبار"_qs) << s << e << true << t << "News" << u"أخبار"_qs;
        QTest::newRow("starts now exactly") << b64("News") << "" << "2025-03-05 14:30:00" << e << false
                                            << "14:30 PM \u2013 15:00 PM" << "News" << "";
        QTest::newRow("over") << b64("News") << "" << "2025-03-05 13:00:00" << "2025-03-05 14:30:00" << false
                              << "13:00 PM \u2013 14:30 PM" << "News" << "";
        QTest::newRow("bad title empties both") << "%%%" << b64("Desc") << s << e << true << t << "" << "";
        QTest::newRow("bad description") << b64("News") << "not*base64" << s << e << true << t << "News" << "";
        QTest::newRow("title not utf-8") << QString::fromLatin1(QByteArray("\xff\xfe").toBase64()) << b64("Desc") << s
                                         << e << true << t << "" << "";
        QTest::newRow("unreadable times") << b64("News") << "" << "soon" << "later" << false << " \u2013 " << "News"
                                          << "";
    }
    void guideEntries()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, now);
        QFETCH(QString, time);
        QFETCH(QString, shownTitle);
        QFETCH(QString, shownDescription);
        Clock::setInstance(std::make_shared<ManualClock>(
            QDateTime::fromString(QStringLiteral("2025-03-05 14:30:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        EpgModel m;
        m.title = title;
        m.description = description;
        m.start = start;
        m.end = end;
        EpgEntryView view(m);
        Clock::setInstance(nullptr);
        QCOMPARE(view.isNow(), now);
        QCOMPARE(view.badge() != nullptr, now);
        QCOMPARE(view.shownTime(), time);
        QCOMPARE(view.shownTitle(), shownTitle);
        QCOMPARE(view.shownDescription(), shownDescription);
    }

    // The heart toggles the stored favourites (favorites.gs changes; the password is never in it).
    void favouriteHeart()
    {
        World w;
        LiveCategoriesScreen *screen = w.openLoaded();
        QVERIFY(screen);
        w.fake->update(Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false, .duration = 0ms});
        w.key(Qt::Key_Return);
        LiveFullscreenControls *controls = screen->fullscreenControls();
        QVERIFY(controls);
        QTRY_VERIFY(controls->hasFocus());
        QVERIFY(!controls->isSeekable());
        QCOMPARE(controls->columnCount(1), 3);
        QVERIFY(!controls->isFavourite());
        QCOMPARE(controls->button(1, 1)->iconStyle(), FaIcon::Style::Regular);
        w.keys({Qt::Key_Right, Qt::Key_Return});
        QVERIFY(controls->isFavourite());
        QCOMPARE(controls->button(1, 1)->iconStyle(), FaIcon::Style::Solid);
        w.temp.flush();
        const QByteArray stored = w.temp.readFile(QStringLiteral("favorites.gs"));
        QVERIFY2(stored.contains("kid-fav-lives"), stored);
        QVERIFY2(stored.contains("Gamma"), stored);
        QVERIFY(!stored.contains(kPassword.toUtf8()));
        w.key(Qt::Key_Return);
        QVERIFY(!controls->isFavourite());
        QCOMPARE(controls->button(1, 1)->iconStyle(), FaIcon::Style::Regular);
        QVERIFY(w.holders.get<FavoritesCubit>()->state()->lives.isEmpty());
        w.temp.flush();
        QVERIFY(!w.temp.readFile(QStringLiteral("favorites.gs")).contains("Gamma"));
    }

    // Full-screen rows: 4.9 s is live (three buttons below, no slider), 5.0 s seekable (four and
    // the slider); Down from audio lands on aspect (live), Up from aspect on audio (seekable);
    // stepping back at 10 s seeks to zero.
    void fullScreenRows()
    {
        World w;
        LiveCategoriesScreen *screen = w.openLoaded();
        QVERIFY(screen);
        w.fake->update(Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false, .duration = 4900ms});
        w.key(Qt::Key_Return);
        LiveFullscreenControls *c = screen->fullscreenControls();
        QVERIFY(c);
        QTRY_VERIFY(c->hasFocus());
        QCOMPARE(c->columnCount(1), 3);
        QVERIFY(!c->positionRow());
        QCOMPARE(c->alertFill()->text(), QStringLiteral("LIVE"));
        w.keys({Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
        QCOMPARE(c->focusRow(), 0);
        QCOMPARE(c->focusColumn(), 2);
        w.key(Qt::Key_Down);
        QCOMPARE(c->focusRow(), 1);
        QCOMPARE(c->focusColumn(), 2);
        QVERIFY(c->button(1, 2)->isFocused());

        w.fake->update(Changes{.position = 10000ms, .duration = 5000ms});
        QCOMPARE(c->columnCount(1), 4);
        QVERIFY(c->positionRow());
        w.keys({Qt::Key_Right, Qt::Key_Right});
        QCOMPARE(c->focusColumn(), 3);
        w.key(Qt::Key_Up);
        QCOMPARE(c->focusRow(), 0);
        QCOMPARE(c->focusColumn(), 2);
        // Audio without tracks does nothing; then to the step back.
        w.keys({Qt::Key_Return, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
        QCOMPARE(c->openPanel(), LiveFullscreenControls::Panel::None);
        QCOMPARE(c->focusColumn(), 0);
        w.fake->clearCalls();
        w.key(Qt::Key_Return);
        QCOMPARE(w.fake->argumentsOf("seekTo"), QVariantList{0});
        // Aspect: first press gives 4:3.
        w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
        QCOMPARE(c->aspectText(), QStringLiteral("4:3"));
        QCOMPARE(w.fake->videoAspectRatio(), QStringLiteral("4:3"));
    }

    // The full-screen position block of a seekable stream: the slider above a row with the
    // position time at the start and the duration time at the end.
    void fullScreenPositionBlock_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("en") << false;
        QTest::newRow("ar") << true;
    }
    void fullScreenPositionBlock()
    {
        QFETCH(bool, rtl);
        World w(rtl);
        w.iptv.answer(QStringLiteral("get_live_categories"),
                      list({category("1", rtl ? "رسوم متحركة للصغار" : "Cartoons for little ones"),
                            category("2", rtl ? "علوم" : "Science")}));
        LiveCategoriesScreen *screen = w.openLoaded();
        QVERIFY(screen);
        const QString lang = rtl ? QStringLiteral("ar") : QStringLiteral("en");
        QTest::qWait(300);
        Screenshot::save(&w.window, QStringLiteral("live-catalogue-") + lang);
        Screenshot::saveFullHd(&w.window, QStringLiteral("live-catalogue-") + lang);
        w.fake->update(Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false, .position = 65000ms,
                               .duration = 600000ms});
        w.key(Qt::Key_Return);
        LiveFullscreenControls *c = screen->fullscreenControls();
        QVERIFY(c);
        QTRY_VERIFY(c->positionRow());
        PlayerPositionRow *block = c->positionRow();
        QTRY_VERIFY(block->isVisible() && block->width() > 100);
        const QRect slider = block->slider()->geometry();
        QLabel *position = nullptr;
        QLabel *duration = nullptr;
        for (QLabel *label : block->findChildren<QLabel *>()) {
            if (label->text() == block->positionText()) position = label;
            if (label->text() == block->durationText()) duration = label;
        }
        QVERIFY(position && duration && position != duration);
        QVERIFY(position->geometry().top() >= slider.bottom());
        QVERIFY(duration->geometry().top() >= slider.bottom());
        // The position at the start side, the duration at the end.
        QCOMPARE(position->geometry().center().x() > duration->geometry().center().x(), rtl);
        QTest::qWait(300);
        Screenshot::save(&w.window, QStringLiteral("live-fullscreen-seekable-") + lang);
        Screenshot::saveFullHd(&w.window, QStringLiteral("live-fullscreen-seekable-") + lang);
    }

    // Keys go on from the focus model after a tap, a late reply and the window losing and
    // regaining activation.
    void keysAfterTapLateReplyAndActivation()
    {
        World w;
        w.iptv.answer(QStringLiteral("get_live_streams/2"), {IptvStandIn::Reply{200, list({channel(21, "Quick", "1", "2")}), 300}});
        w.iptv.answer(QStringLiteral("get_short_epg/21"), {IptvStandIn::Reply{200, guide({}), 800}});
        LiveCategoriesScreen *screen = w.openLoaded();
        QVERIFY(screen);
        // A tap on a category row loads it; the keys then move in the categories panel.
        tap(screen->categoryRow(2));
        QCOMPARE(screen->focus().zone, 0);
        QCOMPARE(screen->focus().categoryIndex, 2);
        QVERIFY(screen->hasFocus());
        // The late reply of the category (and the guide) lands; the focus model moved to the
        // channels panel, and the keys follow it.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isChannelsLoading(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(screen->playerPanel()->guide()->bodyShown(), QStringLiteral("empty"), 20000);
        QCOMPARE(screen->focus().zone, 1);
        QVERIFY(screen->hasFocus());
        w.key(Qt::Key_Left);
        QCOMPARE(screen->focus().zone, 0);
        w.key(Qt::Key_Up);
        QCOMPARE(screen->focus().categoryIndex, 1);

        // Away and back.
        QWidget other;
        other.resize(200, 200);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QTRY_VERIFY(screen->hasFocus());
        w.key(Qt::Key_Up);
        QCOMPARE(screen->focus().categoryIndex, 0);
        w.key(Qt::Key_Up);
        QVERIFY(screen->focus().appBarFocused);
        QCOMPARE(screen->appBar()->focusedIndex(), std::optional<int>(0));
        w.key(Qt::Key_Down);
        QVERIFY(!screen->focus().appBarFocused);
        QCOMPARE(screen->focus().zone, 0);

        // Typing in the field, the window goes away and comes back: still typing there.
        w.keys({Qt::Key_Up, Qt::Key_Right, Qt::Key_Return, Qt::Key_Return});
        QLineEdit *field = screen->appBar()->searchField();
        QTRY_VERIFY(field->hasFocus());
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(screen->isSearchMode());
        w.key(Qt::Key_Q);
        QCOMPARE(screen->filter(), QStringLiteral("q"));
    }

    void keyWalk_data()
    {
        KeyWalk::languageRows();
    }
    // Every place of the app bar (both layouts), both panels, the search field and the full-screen
    // controls tried with each key of the remote; back in the panels travels on and leaves.
    void keyWalk()
    {
        QFETCH(QString, language);
        World w(language.startsWith(QLatin1String("ar")));
        for (int id = 1; id <= 3; ++id) w.iptv.answer(QStringLiteral("get_short_epg/%1").arg(id), guide({}));
        QPointer<LiveCategoriesScreen> screen;
        KeyWalk walk;
        walk.nav = w.nav;
        walk.start = [&] {
            if (auto *old = qobject_cast<LiveCategoriesScreen *>(w.nav->currentPage())) w.nav->remove(old);
            screen = w.openLoaded();
            if (!screen || !w.fake) return;
            // One track of each kind, so the full-screen controls open both panels.
            w.fake->setAudioLabels({{1, QStringLiteral("Arabic")}});
            w.fake->setSpuLabels({{2, QStringLiteral("English")}});
            w.initialised();
        };
        // A category's list comes from the stand-in: the walk waits for it as the child would.
        walk.settle = [&] {
            const auto posted = [] {
                for (int i = 0; i < 3; ++i) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
                }
            };
            posted();
            [[maybe_unused]] bool loaded =
                QTest::qWaitFor([&] { return !screen || !screen->isChannelsLoading(); }, 20000);
            posted();
        };
        walk.position = [&]() -> QString {
            if (!screen) return {};
            if (screen->isFullscreen()) {
                LiveFullscreenControls *c = screen->fullscreenControls();
                if (!c) return QStringLiteral("full screen without controls");
                if (!c->isOverlayShown()) return QStringLiteral("full screen, controls hidden");
                if (c->openPanel() == LiveFullscreenControls::Panel::Audio) return QStringLiteral("full screen, audio panel");
                if (c->openPanel() == LiveFullscreenControls::Panel::Subtitles)
                    return QStringLiteral("full screen, subtitle panel");
                return QStringLiteral("full screen, row %1 column %2").arg(c->focusRow()).arg(c->focusColumn());
            }
            QLineEdit *field = screen->appBar()->searchField();
            if (field && field->hasFocus()) return QStringLiteral("search field");
            const Model f = screen->focus();
            const QString layout = screen->isSearchMode() ? QStringLiteral(", search layout") : QString();
            if (f.appBarFocused) return QStringLiteral("app bar %1").arg(f.appBarIndex) + layout;
            if (f.zone == 0) return QStringLiteral("category %1").arg(f.categoryIndex) + layout;
            return QStringLiteral("channel %1").arg(f.channelIndex) + layout;
        };
        // Full screen, the controls take every key; the app bar takes every key; the panels pass
        // back on; the search field leaves every key to the page but its own cursor moves and OK, which
        // ends the typing.
        walk.passesOn = [](const QString &at, int key) {
            if (at.startsWith(QLatin1String("full screen")) || at.startsWith(QLatin1String("app bar"))) return false;
            if (at == QLatin1String("search field")) return key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Select;
            return key == Qt::Key_Back;
        };
        PlayerScreenBase::setHideDelay(60s);
        const QStringList problems = walk.run();
        PlayerScreenBase::setHideDelay(std::nullopt);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // Both app bar layouts (two and three places), both panels' three rows in each layout, the
        // search field, the six buttons of a live stream's controls and their two panels.
        QVERIFY2(walk.visited.size() == 2 + 3 + 3 * 2 + 3 * 2 + 1 + 6 + 2, qPrintable(walk.visited.join(u'\n')));
    }

    // Leaving the screen releases the player, the keep-screen-on request and the bars.
    void leavingReleases()
    {
        World w;
        LiveCategoriesScreen *screen = w.openLoaded();
        QVERIFY(screen);
        QVERIFY(SystemInterface::isScreenKeptOn());
        std::shared_ptr<FakeVideoController> player = w.fake;
        QPointer<LiveCategoriesScreen> watched(screen);
        SystemInterface::clearRequests();
        w.nav->pop();
        QTRY_VERIFY(!watched);
        QTRY_VERIFY(player->isDisposed());
        QVERIFY(!SystemInterface::isScreenKeptOn());
        QVERIFY(SystemInterface::requests().contains(SystemInterface::Request::UiModeManual));
    }

    // 5000 channels make only the rows in view; the cursor walks the list with the remote.
    void bigCatalogueIsVirtual()
    {
        World w;
        QList<QByteArray> many;
        for (int i = 0; i < 6000; ++i) many << channel(1000 + i, QStringLiteral("Channel %1").arg(i), QString::number(i));
        w.iptv.answer(QStringLiteral("get_live_streams"), list(many));
        // The catalogue keeps the first kCatalogueCap of them; a loaded machine takes a while to
        // serve and read this many.
        LiveCategoriesScreen *screen = w.openLoaded(int(IpTvApi::kCatalogueCap), 90000);
        QVERIFY(screen);
        QVERIFY(screen->channelsPanel()->findChildren<KidIptvListItem *>().size() < 30);
        for (int i = 0; i < 40; ++i) w.key(Qt::Key_Down);
        screen->finishAnimations();
        QCOMPARE(screen->focus().channelIndex, 40);
        QVERIFY(screen->channelRow(40));
        QVERIFY(screen->channelRow(40)->isFocused());
        QVERIFY(!screen->channelRow(0));
        QTRY_VERIFY(screen->channelsPanel()->findChildren<KidIptvListItem *>().size() < 30);
    }
};

QTEST_MAIN(tst_LiveCategories)
#include "tst_LiveCategories.moc"
