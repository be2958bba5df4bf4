// The favourites screen over the real holders: its focus model as a table (both directions, both
// the favourites' and continue-watching's sections), the key walk, every key-down taken, the
// keep-in-view scrolling, opening a channel, a movie and a series, the sections a child may not
// reach, no IPTV user; screenshots in both languages.
#include "helpers/Translator.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/cubits/FavoritesCubit.h"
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
#include "presentation/screens/tv/FavouriteScreen.h"
#include "presentation/screens/tv/SectionGridFocus.h"
#include "presentation/screens/tv/SectionSidebarRow.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/KidIptvListItem.h"
#include "presentation/widgets/KidIptvPanel.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/FamilyMember.h"
#include "repository/models/UserModel.h"
#include "support/AppHolders.h"
#include "support/LoopbackBackend.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PlayerTestSupport.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

using namespace std::chrono_literals;
using Model = SectionGridFocus::Model;
using Action = SectionGridFocus::Action;

namespace {

// Saved as the user's server URL; opensItems expects the live player's URL to be this followed by
// "/kid/pw/102", the saved user name, password and the second channel's stream id.
const QString kServer = QStringLiteral("http://iptv.test:8080");

// Encodes a 140 by 200 image filled with one colour as PNG bytes, for the loopback server to serve
// as a poster; a different colour gives different bytes, so each scripted poster is its own
// picture.
QByteArray picture(const QColor &colour)
{
    QImage image(140, 200, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds a family member whose hidden-feature list is the one passed in; selecting it through
// SelectedChildCubit is how hiddenSectionsLeftOut takes a catalogue away from the screen.
FamilyMember child(const QStringList &hidden)
{
    FamilyMember m;
    m.id = 12;
    m.name = QStringLiteral("Lina");
    m.hiddenFeatures = hidden;
    m.canCloseApp = true;
    return m;
}

// One test's app: the loopback backend, a favorites store, the app's holders, a window with a
// navigator under a plain bottom page, and the fake video controllers the players get. Each test
// builds its own, so no favourites or user carry over between tests.
struct World : LoopbackBackend {
    // Members are built in declaration order, so this store is opened before the holders are
    // constructed.
    KeyValueStore *favorites = temp.awaitOpen(QStringLiteral("favorites"));
    AppHolders holders;
    QWidget window;
    Navigator *nav = nullptr;
    // Starts empty and is filled through useFakeControllers once a player makes its controller;
    // opensItems waits for it before reading the URL.
    std::shared_ptr<FakeVideoController> fake;
    int made = 0;

    // rtl lays the window out right to left; withUser false saves no IPTV user, the case
    // noUserNothingShown checks.
    explicit World(bool rtl = false, bool withUser = true)
    {
        // The token and user are saved before AuthGetUser is added, so the bloc finds them when it
        // loads.
        LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
        if (withUser) {
            UserModel u;
            UserInfo info;
            info.username = QStringLiteral("kid");
            info.password = QStringLiteral("pw");
            u.userInfo = info;
            ServerInfo s;
            s.serverUrl = kServer;
            u.serverInfo = s;
            LocaleApi::saveUser(u);
        }
        holders.get<AuthBloc>()->add(AuthGetUser{});
        nav = TestWindow::withNavigator(window, rtl);
        nav->addRoute(QString::fromLatin1(Routes::favourite), [] { return new FavouriteScreen; });
        // A plain page goes first so the favourites screen always has a page beneath it; keyWalk's
        // back key and every pop in opensItems land there or on the screen.
        [[maybe_unused]] auto first = nav->push(new Page);
        window.activateWindow();
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(&window);
        // Waits up to 20 s for the auth bloc to leave both its initial and loading states, so the
        // screen opens on a settled user or on none.
        [[maybe_unused]] bool settled = QTest::qWaitFor([&] {
            return !std::holds_alternative<AuthLoading>(*holders.get<AuthBloc>()->state())
                && !std::holds_alternative<AuthInitial>(*holders.get<AuthBloc>()->state());
        }, 20000);
        // The fake factory is installed after auth has settled; the destructor resets it to empty.
        PlayerTestSupport::useFakeControllers(fake, made);
    }
    ~World()
    {
        // The controller factory and the units window are static, so they are cleared here rather
        // than left pointing into a destroyed world.
        PlayerScreenBase::setControllerFactory({});
        Units::setWindow(nullptr);
    }
    FavoritesCubit *cubit() { return holders.get<FavoritesCubit>(); }
    // Channels, movies and series "Name 1" to "Name n"; the first movie has a picture.
    void fill(int lives, int movies, int series)
    {
        // Example: fill(3, 23, 2) gives channels 101 to 103, movies 201 to 223 and series 301 to
        // 302, with only movie 1 showing a poster.
        const QString base = server.baseUrl().toString();
        server.script("GET", QStringLiteral("/poster.png"), ScriptReply{200, picture(QColor(0x15, 0x65, 0xc0)), "image/png"});
        // Added newest first, so added in reverse to read 1, 2, 3...
        for (int i = lives; i >= 1; --i) {
            ChannelLive c;
            c.name = QStringLiteral("Channel %1").arg(i);
            // Channel 2 gets stream id 102, the id opensItems expects at the end of the player
            // URL.
            c.streamId = QString::number(100 + i);
            cubit()->addLive(c, true);
        }
        for (int i = movies; i >= 1; --i) {
            ChannelMovie m;
            m.name = QStringLiteral("Movie %1").arg(i);
            // Movie 2 gets stream id 202, the favourite opensItems removes while its details are
            // open.
            m.streamId = QString::number(200 + i);
            if (i == 1) m.streamIcon = base + QStringLiteral("/poster.png");
            cubit()->addMovie(m, true);
        }
        for (int i = series; i >= 1; --i) {
            ChannelSerie s;
            s.name = QStringLiteral("Series %1").arg(i);
            s.seriesId = QString::number(300 + i);
            cubit()->addSerie(s, true);
        }
    }
    FavouriteScreen *open()
    {
        // Pushes the favourites route and waits up to 20 s for the screen to take focus, so the
        // first key click reaches it; returns null when the top page is not a FavouriteScreen,
        // which each test checks with QVERIFY.
        [[maybe_unused]] auto pushed = nav->pushNamed(QString::fromLatin1(Routes::favourite));
        auto *screen = qobject_cast<FavouriteScreen *>(nav->currentPage());
        if (screen) [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return screen->hasFocus(); }, 20000);
        return screen;
    }
    void key(int k)
    {
        // Clicks go to whatever holds focus, the screen or a player or details page pushed over
        // it, and only fall back to the window when nothing does.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, Qt::Key(k));
    }
    void keys(const QList<int> &ks)
    {
        for (int k : ks) key(k);
    }
};

// Null when the sidebar row at that index is not a SectionSidebarRow.
SectionSidebarRow *sectionRow(FavouriteScreen *screen, int index)
{
    return qobject_cast<SectionSidebarRow *>(screen->sidebarRow(index));
}

} // namespace

class tst_FavouriteScreen final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Qt's test mode sends the stores to test locations rather than the user's own.
        QStandardPaths::setTestModeEnabled(true);
        MyThemApp::loadFonts();
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
        // A 60 s hide delay for the players, put back to its default by passing nullopt in
        // cleanupTestCase.
        PlayerScreenBase::setHideDelay(60s);
    }
    void cleanupTestCase()
    {
        PlayerScreenBase::setHideDelay(std::nullopt);
        SystemInterface::setBackend(nullptr);
    }

    // The walk of both screens: favourites (3 sections; 1 or 5 columns) and continue-watching
    // (2 sections, 4 columns), physical keys under both directions.
    void focusModel_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<Model>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<Model>("expected");
        QTest::addColumn<int>("lastAction");
        // Shorthands for the rows: B is the remote's back key, X a key the walk gives no meaning
        // to.
        const int U = Qt::Key_Up, D = Qt::Key_Down, L = Qt::Key_Left, R = Qt::Key_Right, OK = Qt::Key_Return,
                  E = Qt::Key_Escape, B = Qt::Key_Back, X = Qt::Key_A;
        // The sidebar (zone 1) on the first of three sections, one column and four items; every
        // row starts from this or from grid and changes only the fields it names.
        const Model side{.zone = 1, .section = 0, .sectionCount = 3, .columns = 1, .count = 4};
        // Copies the model, applies f to the copy and returns it, so side itself never changes.
        auto with = [](Model m, auto f) {
            f(m);
            return m;
        };
        // Content zone 2 of section 1 with the item stored in index[1], that section's own slot;
        // five columns unless given. Example: grid(7, 12) is item 7 of 12, row 1 column 2.
        auto grid = [&](int index, int count, int columns = 5) {
            return with(side, [&](Model &m) {
                m.zone = 2;
                m.section = 1;
                m.columns = columns;
                m.count = count;
                m.index[1] = index;
            });
        };
        QTest::newRow("up from the first section lights back") << false << side << QList<int>{U}
            << with(side, [](Model &m) { m.appBarFocused = true; }) << int(Action::Handled);
        QTest::newRow("down returns from the header to the sidebar") << false << side << QList<int>{U, D} << side
                                                                     << int(Action::Handled);
        QTest::newRow("header: sideways and up do nothing") << true << side << QList<int>{U, L, R, U}
            << with(side, [](Model &m) { m.appBarFocused = true; }) << int(Action::Handled);
        QTest::newRow("header OK leaves") << false << side << QList<int>{U, OK}
            << with(side, [](Model &m) { m.appBarFocused = true; }) << int(Action::Back);
        QTest::newRow("down walks the sections and stops") << false << side << QList<int>{D, D, D}
            << with(side, [](Model &m) { m.section = 2; }) << int(Action::Handled);
        QTest::newRow("two sections stop at the second") << false << with(side, [](Model &m) { m.sectionCount = 2; })
            << QList<int>{D, D} << with(side, [](Model &m) { m.sectionCount = 2; m.section = 1; })
            << int(Action::Handled);
        QTest::newRow("up walks back the sections") << false << with(side, [](Model &m) { m.section = 2; })
            << QList<int>{U} << with(side, [](Model &m) { m.section = 1; }) << int(Action::Handled);
        QTest::newRow("forward enters the content, ltr") << false << side << QList<int>{R}
            << with(side, [](Model &m) { m.zone = 2; }) << int(Action::EnteredContent);
        QTest::newRow("forward enters the content, rtl") << true << side << QList<int>{L}
            << with(side, [](Model &m) { m.zone = 2; }) << int(Action::EnteredContent);
        QTest::newRow("OK enters the content") << false << side << QList<int>{OK}
            << with(side, [](Model &m) { m.zone = 2; }) << int(Action::EnteredContent);
        QTest::newRow("backward in the sidebar does nothing") << false << side << QList<int>{L} << side
                                                              << int(Action::Handled);
        // index[0] is the channel list's slot; returning to the sidebar keeps it, so the expected
        // model still holds 2.
        QTest::newRow("channel list: backward returns to the sidebar")
            << false << with(side, [](Model &m) { m.zone = 2; m.index[0] = 2; }) << QList<int>{L}
            << with(side, [](Model &m) { m.index[0] = 2; }) << int(Action::Handled);
        QTest::newRow("channel list: forward does nothing")
            << false << with(side, [](Model &m) { m.zone = 2; }) << QList<int>{R}
            << with(side, [](Model &m) { m.zone = 2; }) << int(Action::Handled);
        QTest::newRow("channel list: down walks") << false << with(side, [](Model &m) { m.zone = 2; })
            << QList<int>{D, D} << with(side, [](Model &m) { m.zone = 2; m.index[0] = 2; })
            << int(Action::ContentMoved);
        // Item 4 is the fifth column, the last of its row, so forward has nowhere to go.
        QTest::newRow("grid: forward from the fifth column does nothing") << false << grid(4, 12) << QList<int>{R}
                                                                          << grid(4, 12) << int(Action::Handled);
        QTest::newRow("grid: forward from the fifth column, rtl") << true << grid(4, 12) << QList<int>{L}
                                                                  << grid(4, 12) << int(Action::Handled);
        // Item 10 of 11 is the last; forward would need item 11, which does not exist.
        QTest::newRow("grid: forward stops at the last item") << false << grid(10, 11) << QList<int>{R}
                                                              << grid(10, 11) << int(Action::Handled);
        // Item 5 is column 0 of row 1; backward goes to the sidebar and keeps 5 in the section's
        // slot.
        QTest::newRow("grid: backward from the first column returns to the sidebar")
            << false << grid(5, 12) << QList<int>{L}
            << with(grid(5, 12), [](Model &m) { m.zone = 1; }) << int(Action::Handled);
        // Under right to left, Right is backward: item 7 becomes 6.
        QTest::newRow("grid: backward moves, rtl") << true << grid(7, 12) << QList<int>{R} << grid(6, 12)
                                                   << int(Action::ContentMoved);
        QTest::newRow("grid: up from the first row returns to the sidebar, not the header")
            << false << grid(3, 12) << QList<int>{U} << with(grid(3, 12), [](Model &m) { m.zone = 1; })
            << int(Action::Handled);
        // One row up is five items back: 7 - 5 = 2.
        QTest::newRow("grid: up and down by rows") << false << grid(7, 12) << QList<int>{U} << grid(2, 12)
                                                   << int(Action::ContentMoved);
        // 8 + 5 = 13 is past the last item, 11, so down stays put and reports only Handled.
        QTest::newRow("grid: down to a shorter row with nothing below") << false << grid(8, 12) << QList<int>{D}
                                                                        << grid(8, 12) << int(Action::Handled);
        // 6 + 5 = 11 is the last item, so the move is made.
        QTest::newRow("grid: down where the item exists") << false << grid(6, 12) << QList<int>{D} << grid(11, 12)
                                                          << int(Action::ContentMoved);
        QTest::newRow("four columns: forward from the fourth does nothing") << false << grid(3, 12, 4)
            << QList<int>{R} << grid(3, 12, 4) << int(Action::Handled);
        // With four columns a row is four items: 1 + 4 = 5.
        QTest::newRow("four columns: down by four") << false << grid(1, 12, 4) << QList<int>{D} << grid(5, 12, 4)
                                                    << int(Action::ContentMoved);
        // Select comes back even with no items; the screen must then open nothing, as the
        // beyond-the-end case in opensItems shows.
        QTest::newRow("empty section: OK selects nothing but is allowed") << false << grid(0, 0) << QList<int>{OK}
                                                                          << grid(0, 0) << int(Action::Select);
        QTest::newRow("grid OK selects") << false << grid(2, 12) << QList<int>{OK} << grid(2, 12)
                                         << int(Action::Select);
        QTest::newRow("escape leaves from the content") << false << grid(2, 12) << QList<int>{E} << grid(2, 12)
                                                        << int(Action::Back);
        QTest::newRow("back key leaves from the sidebar") << false << side << QList<int>{B} << side
                                                          << int(Action::Back);
        QTest::newRow("other keys are taken and do nothing") << false << grid(2, 12) << QList<int>{X} << grid(2, 12)
                                                             << int(Action::Handled);
    }
    // Runs each key through Keys::normalize for the row's direction and then
    // SectionGridFocus::next, carrying the model along and keeping only the last action; QCOMPARE
    // on Model needs its equality operator.
    void focusModel()
    {
        QFETCH(bool, rtl);
        QFETCH(Model, start);
        QFETCH(QList<int>, keys);
        QFETCH(Model, expected);
        QFETCH(int, lastAction);
        Model m = start;
        Action last = Action::Handled;
        for (int k : keys) {
            QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
            // normalize turns physical keys into directions, which is why Left is forward under
            // right to left.
            const auto r = SectionGridFocus::next(m, Keys::normalize(&event, rtl ? Qt::RightToLeft : Qt::LeftToRight));
            m = r.model;
            last = r.action;
        }
        QCOMPARE(m, expected);
        QCOMPARE(int(last), lastAction);
    }

    // The screen by keys: header, sections, the grid; switching sections keeps each one's item;
    // the grid scrolls to keep the item in view; every key-down is taken.
    void keyWalk()
    {
        World w;
        w.fill(3, 23, 2);
        FavouriteScreen *screen = w.open();
        QVERIFY(screen);
        // Three sections, channels first, the sidebar's first row focused and the channel list
        // shown.
        QCOMPARE(screen->sections().size(), 3);
        QCOMPARE(screen->currentSectionId(), int(FavouriteScreen::channels));
        QCOMPARE(screen->contentShown(), QStringLiteral("items"));
        QVERIFY(sectionRow(screen, 0)->isFocused());
        QCOMPARE(screen->appBar()->titleShown(), i18n::tr(QStringLiteral("favourites")).toUpper());

        w.key(Qt::Key_Up);
        QCOMPARE(screen->appBar()->focusedIndex(), std::optional<int>(0));
        QVERIFY(!sectionRow(screen, 0)->isFocused());
        w.key(Qt::Key_Down);
        QCOMPARE(screen->appBar()->focusedIndex(), std::nullopt);
        QVERIFY(sectionRow(screen, 0)->isFocused());

        // Down to movies, then Right enters the grid at item 0.
        w.keys({Qt::Key_Down, Qt::Key_Right});
        QCOMPARE(screen->currentSectionId(), int(FavouriteScreen::movies));
        QCOMPARE(screen->focus().zone, 2);
        QVERIFY(screen->itemsView()->isFocused());
        QCOMPARE(screen->itemsView()->columns(), 5);
        QCOMPARE(screen->itemsView()->count(), 23);
        // Down three rows: the grid has scrolled so the fourth row is in view.
        w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
        QCOMPARE(screen->currentIndex(), 17);
        screen->finishAnimations();
        TileView *view = screen->itemsView();
        const QRectF tile = view->tileRect(17);
        QVERIFY(view->offset() > 0);
        // The tile must sit wholly inside the view with 8 px below it; the 0.5 allows for
        // rounding.
        QVERIFY(tile.top() >= view->offset() - 0.5);
        QVERIFY(tile.bottom() + 8 <= view->offset() + view->height() + 0.5);
        // Down to the shorter last row where the item exists; below it nothing does.
        w.key(Qt::Key_Down);
        QCOMPARE(screen->currentIndex(), 22);
        w.key(Qt::Key_Down);
        QCOMPARE(screen->currentIndex(), 22);
        // Back up to the first row: the view follows to the top.
        w.keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up});
        screen->finishAnimations();
        QCOMPARE(screen->currentIndex(), 2);
        // The first row's top with its 8 px to spare, under the 10 px padding.
        QCOMPARE(view->offset(), qreal(SectionPosterDelegate::kPadding - 8));
        // Down takes 2 to 7, Right to 8.
        w.keys({Qt::Key_Down, Qt::Key_Right});
        QCOMPARE(screen->currentIndex(), 8);

        // Backward along the row to the sidebar, to series and back: movies keep item 5.
        w.keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
        QCOMPARE(screen->focus().zone, 1);
        w.key(Qt::Key_Down);
        QCOMPARE(screen->currentSectionId(), int(FavouriteScreen::series));
        // Series were never entered, so they start at item 0.
        w.key(Qt::Key_Right);
        QCOMPARE(screen->currentIndex(), 0);
        // Left to the sidebar, Up to movies, Right enters at the remembered item 5.
        w.keys({Qt::Key_Left, Qt::Key_Up, Qt::Key_Right});
        QCOMPARE(screen->currentSectionId(), int(FavouriteScreen::movies));
        QCOMPARE(screen->currentIndex(), 5);

        // Keys the walk does not use are taken all the same.
        for (int k : {int(Qt::Key_A), int(Qt::Key_Tab), int(Qt::Key_F5), int(Qt::Key_Space)}) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
            QVERIFY(QApplication::sendEvent(screen, &press));
            QVERIFY(press.isAccepted());
        }
        QCOMPARE(screen->currentIndex(), 5);
        QCOMPARE(w.nav->currentPage(), screen);
        // The back key leaves for the page below.
        w.key(Qt::Key_Back);
        QTRY_VERIFY(w.nav->currentPage() != screen);
    }

    void remoteKeyWalk_data()
    {
        // One row per language, the rows KeyWalk itself provides.
        KeyWalk::languageRows();
    }
    // Every place of the header, the sidebar and the three sections tried with each key of the
    // remote: none travels on; what OK opens (the live player, a details page) is closed again and
    // the keys go on where they were.
    void remoteKeyWalk()
    {
        QFETCH(QString, language);
        // Arabic languages run the walk right to left.
        World w(language.startsWith(QLatin1String("ar")));
        w.fill(2, 3, 2);
        QPointer<FavouriteScreen> screen;
        KeyWalk walk;
        walk.nav = w.nav;
        // KeyWalk opens the screen through start and names each focus place through position; the
        // QPointer goes null if the screen is destroyed, and position then answers with an empty
        // string.
        walk.start = [&] { screen = w.open(); };
        walk.position = [&] {
            if (!screen) return QString();
            const SectionGridFocus::Model f = screen->focus();
            if (f.appBarFocused) return QStringLiteral("header");
            if (f.zone == 1) return QStringLiteral("sidebar %1").arg(f.section);
            // Example: the third movie reads "section 1 item 2".
            return QStringLiteral("section %1 item %2").arg(f.section).arg(f.current());
        };
        walk.passesOn = [](const QString &, int) { return false; };
        const QStringList problems = walk.run();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // The header's back button, three sidebar rows and every item of the three sections.
        QCOMPARE(walk.visited.size(), 1 + 3 + 2 + 3 + 2);
    }

    // OK opens: a channel in the live player with server/user/password/id, a movie and a series
    // in their details; back returns to the same place and the keys go on from there.
    void opensItems()
    {
        World w;
        w.fill(2, 2, 2);
        FavouriteScreen *screen = w.open();
        QVERIFY(screen);
        // Right enters the channels at 0, Down moves to channel 2 (id 102), Return opens it in the
        // live player.
        w.keys({Qt::Key_Right, Qt::Key_Down, Qt::Key_Return});
        QTRY_VERIFY(qobject_cast<LivePlayerScreen *>(w.nav->currentPage()));
        QTRY_VERIFY(w.fake);
        QCOMPARE(w.fake->url(), kServer + QStringLiteral("/kid/pw/102"));
        w.nav->pop();
        QTRY_VERIFY(screen->hasFocus());
        // After the pop the screen takes focus back still on item 1.
        QCOMPARE(screen->currentIndex(), 1);
        // Left to the sidebar, Down to movies, Right enters at 0, Right again to movie 2 (id 202),
        // Return opens its details.
        w.keys({Qt::Key_Left, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
        QTRY_VERIFY(qobject_cast<MovieContent *>(w.nav->currentPage()));
        // A favourite removed meanwhile is gone on return; the current item beyond the end opens nothing.
        ChannelMovie gone;
        gone.streamId = QStringLiteral("202");
        // addMovie with false and stream id 202 removes that favourite while its details page is
        // still open.
        w.cubit()->addMovie(gone, false);
        w.nav->pop();
        QTRY_VERIFY(screen->hasFocus());
        // One movie is left, yet the current index stays 1, past its end.
        QCOMPARE(screen->itemsView()->count(), 1);
        QCOMPARE(screen->currentIndex(), 1);
        Page *before = w.nav->currentPage();
        // OK on an index past the end yields a Select that opens nothing; the page is unchanged
        // after 50 ms.
        w.key(Qt::Key_Return);
        QTest::qWait(50);
        QCOMPARE(w.nav->currentPage(), before);
        // From column 1 two Lefts reach the sidebar, Down goes to series, Right enters at 0 and
        // Return opens series 1.
        w.keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return});
        QCOMPARE(screen->currentSectionId(), int(FavouriteScreen::series));
        QTRY_VERIFY(qobject_cast<SerieContent *>(w.nav->currentPage()));
        w.nav->pop();
        QTRY_VERIFY(screen->hasFocus());
        // A tap on a sidebar row enters that section's content.
        const QPoint centre = screen->sidebarRow(0)->rect().center();
        QTest::mouseClick(screen->sidebarRow(0), Qt::LeftButton, {}, centre);
        QCOMPARE(screen->currentSectionId(), int(FavouriteScreen::channels));
        QCOMPARE(screen->focus().zone, 2);
        // A tap on an item opens it; keys go on from it after.
        const QRectF tile = screen->itemsView()->tileRect(0);
        QTest::mouseClick(screen->itemsView(), Qt::LeftButton, {}, tile.center().toPoint());
        QTRY_VERIFY(qobject_cast<LivePlayerScreen *>(w.nav->currentPage()));
        w.nav->pop();
        QTRY_VERIFY(screen->hasFocus());
        // Keys go on from the tapped item 0: Down in the one-column channel list moves to 1.
        w.key(Qt::Key_Down);
        QCOMPARE(screen->currentIndex(), 1);
    }

    // Without a loaded IPTV user the content is empty and OK does nothing.
    // Scrolled through many more posters than its picture cache holds, each a distinct picture
    // from the local server, the grid keeps no more than the cache's bound: what scrolled away is
    // dropped, the rows in view all show.
    void picturesStayBounded()
    {
        World w;
        // 260 movies, each with its own poster path and colour; the hue steps by 37 degrees, so
        // movie 1 is hue 37 at value 61.
        constexpr int kMovies = 260;
        const QString base = w.server.baseUrl().toString();
        // Added from 260 down so the grid reads movie 1 first.
        for (int i = kMovies; i >= 1; --i) {
            const QString path = QStringLiteral("/poster-%1.png").arg(i);
            w.server.script("GET", path,
                            ScriptReply{200, picture(QColor::fromHsv(i * 37 % 360, 160, 60 + i % 180)), "image/png"});
            ChannelMovie m;
            m.name = QStringLiteral("Movie %1").arg(i);
            m.streamId = QString::number(2000 + i);
            m.streamIcon = base + path;
            w.cubit()->addMovie(m, true);
        }
        FavouriteScreen *screen = w.open();
        QVERIFY(screen);
        // Down to movies, Right enters at item 0.
        w.keys({Qt::Key_Down, Qt::Key_Right});
        QCOMPARE(screen->currentSectionId(), int(FavouriteScreen::movies));
        TileView *view = screen->itemsView();
        const PictureCache &cache = view->pictures();
        int seen = 0;
        // One row per step: Down moves by the column count, so the current item is always the
        // row's first. With five columns that is 0, 5, up to 255, 52 rows.
        for (int first = 0; first < kMovies; first += view->columns()) {
            if (first > 0) w.key(Qt::Key_Down);
            screen->finishAnimations();
            QCOMPARE(screen->currentIndex(), first);
            // Every poster of the row in view must reach ready within 20 s; min clips the last row
            // at the final movie.
            for (int i = first; i < std::min(first + view->columns(), kMovies); ++i) {
                QTRY_VERIFY_WITH_TIMEOUT(view->pictureState(i) == PictureCache::State::ready, 20000);
                ++seen;
            }
            // After each row the cache's held size must stay within its bound.
            QVERIFY2(cache.heldKilobytes() <= cache.maxKilobytes(),
                     qPrintable(QStringLiteral("%1 KiB held").arg(cache.heldKilobytes())));
        }
        QCOMPARE(seen, kMovies);
        // The bound, not the walk's end, is what stopped it growing.
        QVERIFY2(cache.count() < kMovies / 2, qPrintable(QStringLiteral("%1 pictures held").arg(cache.count())));
        QVERIFY(cache.heldKilobytes() > cache.maxKilobytes() / 2);
    }

    void noUserNothingShown()
    {
        // Left to right, with no saved IPTV user.
        World w(false, false);
        // Two channel favourites exist, yet the content shown must be "none".
        w.fill(2, 0, 0);
        FavouriteScreen *screen = w.open();
        QVERIFY(screen);
        QCOMPARE(screen->contentShown(), QStringLiteral("none"));
        // Entering and pressing OK open nothing; after 50 ms the screen is still the top page.
        w.keys({Qt::Key_Right, Qt::Key_Return});
        QTest::qWait(50);
        QCOMPARE(w.nav->currentPage(), screen);
    }

    // The catalogues the child may not reach have no section.
    void hiddenSectionsLeftOut()
    {
        World w;
        w.fill(2, 2, 2);
        // The child is selected before the screen opens, so the movies section is never built.
        w.holders.get<SelectedChildCubit>()->select(child({HiddenFeatures::movies}));
        FavouriteScreen *screen = w.open();
        QVERIFY(screen);
        QCOMPARE(screen->sections().size(), 2);
        QCOMPARE(screen->sections().at(1).id, int(FavouriteScreen::series));
        // With channels and series left, two Downs stop on series, the second and last section.
        w.keys({Qt::Key_Down, Qt::Key_Down});
        QCOMPARE(screen->currentSectionId(), int(FavouriteScreen::series));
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
        w.fill(4, 12, 0);
        FavouriteScreen *screen = w.open();
        QVERIFY(screen);
        // Forward and backward as physical keys for the language's direction.
        const int forward = rtl ? Qt::Key_Left : Qt::Key_Right;
        const int backward = rtl ? Qt::Key_Right : Qt::Key_Left;
        // Enters the channel list and moves to its second item before the capture.
        w.keys({forward, Qt::Key_Down});
        QTest::qWait(300);
        Screenshot::save(&w.window, QStringLiteral("favourites-channels-") + lang);
        Screenshot::saveFullHd(&w.window, QStringLiteral("favourites-channels-") + lang);
        // The sections' own rows, and a heading kept off the window's edges.
        QCOMPARE(sectionRow(screen, 0)->rowRect().height(), SectionSidebarRow::kHeight);
        // The heading's rectangle in window coordinates, from its top-left corner mapped to the
        // window plus its size.
        const QRect heading(screen->sidebar()->titleLabel()->mapTo(&w.window, QPoint(0, 0)),
                            screen->sidebar()->titleLabel()->size());
        QVERIFY2(heading.left() >= 10 && heading.right() < w.window.width() - 10, qPrintable(QStringLiteral("heading at %1..%2").arg(heading.left()).arg(heading.right())));
        // Back to the sidebar, Down to movies, forward enters at 0 and forward again reaches item
        // 1.
        w.keys({backward, Qt::Key_Down, forward, forward});
        QCOMPARE(screen->currentIndex(), 1);
        // Movie 1 is the only one with a poster; the capture waits up to 20 s for it to be ready.
        QTRY_VERIFY_WITH_TIMEOUT(screen->itemsView()->pictureState(0) == PictureCache::State::ready, 20000);
        QTest::qWait(200);
        QTest::qWait(300);
        Screenshot::save(&w.window, QStringLiteral("favourites-movies-") + lang);
        Screenshot::saveFullHd(&w.window, QStringLiteral("favourites-movies-") + lang);
        // From column 1, two backward keys reach the sidebar, and Down goes to series, which fill
        // left with none, so the empty text shows.
        w.keys({backward, backward, Qt::Key_Down});
        QCOMPARE(screen->contentShown(), QStringLiteral("empty"));
        QCOMPARE(screen->emptyText(), i18n::tr(QStringLiteral("no_favourite_series")));
        QTest::qWait(300);
        Screenshot::save(&w.window, QStringLiteral("favourites-empty-") + lang);
    }
};

QTEST_MAIN(tst_FavouriteScreen)
#include "tst_FavouriteScreen.moc"
