/*
 * Tests the series player screen: episode switching, focus moves over its three button rows,
 * saving continue-watching entries, and watch events sent to a server. Each test builds a Rig. The
 * Rig scripts a loopback backend to accept watch-event posts, stores a device token and a user
 * whose credentials appear in every episode address, sets up the holders, and pushes the player
 * over a first page with a fake video controller. Tests send keys or taps and feed engine changes
 * through the fake, mostly with opened. They then read back the screen's state, the fake's
 * recorded calls, the holder's entries, the stored entries and the reported titles. Reports are
 * not awaited, so they are compared as a multiset once they settle.
 */
#include "logic/cubits/WatchingCubit.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/screens/player/FsBtn.h"
#include "presentation/screens/player/PlayerIcons.h"
#include "presentation/screens/player/PlayerPositionRow.h"
#include "presentation/screens/player/SeriesPlayerScreen.h"
#include "presentation/theme/MyThemApp.h"
#include "repository/locale/LocaleApi.h"
#include "repository/locale/WatchingLocale.h"
#include "repository/models/UserModel.h"
#include "support/AppHolders.h"
#include "support/LoopbackBackend.h"
#include "support/ui/FakeVideoController.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PlayerTestSupport.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/StandInPage.h"
#include "support/ui/TestWindow.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

using namespace std::chrono_literals;
using Changes = AppVideoValue::Changes;
using Panel = PlayerScreenBase::Panel;

namespace {

// kServer is the base of every episode address and the server passed to the screen.
const QString kWatchPath = QStringLiteral("/api/iptv/watch-events");
const QString kServer = QStringLiteral("http://iptv.test:8080");
const QString kCover = QStringLiteral("http://img.test/series-cover.jpg");

// A season of n episodes: ids 5001.., titles "Kite 1".., episode numbers that differ from the
// positions (11..), so a title made from the position can be told apart.
QList<Episode> season(int n)
{
    QList<Episode> list;
    for (int i = 0; i < n; ++i) {
        Episode e;
        e.id = QString::number(5001 + i);
        e.episodeNum = QString::number(11 + i);
        e.title = QStringLiteral("Kite ") + QString::number(i + 1);
        // The extension becomes the last part of the episode address.
        e.containerExtension = QStringLiteral("mkv");
        list.append(e);
    }
    return list;
}

QString address(const QString &id) { return kServer + QStringLiteral("/series/kid1/pw1/") + id + QStringLiteral(".mkv"); }

// By default: ten episodes, start at the first, the shared cover, no start position, left to
// right.
struct Options {
    QList<Episode> episodes = season(10);
    int index = 0;
    QString cover = kCover;
    std::optional<double> startSeconds = std::nullopt;
    bool rtl = false;
};

// One test's world: a fresh store with a device token and an IPTV user, a backend on loopback
// that records the watch events, the real continue-watching holder, and a 1280 × 720 window with
// a navigator on which the series player is pushed over a first page, with a fake controller.
struct Rig : LoopbackBackend {
    KeyValueStore *favorites = temp.awaitOpen(QStringLiteral("favorites"));
    AppHolders holders;
    QWidget window;
    Navigator *nav = nullptr;
    SeriesPlayerScreen *screen = nullptr;
    std::shared_ptr<FakeVideoController> fake;
    // Counts the controllers the installed factory has made. Tests expect 1 for the screen's whole
    // life.
    int made = 0;
    // Filled when the pushed screen closes; done and value are read by the tests.
    std::shared_ptr<PageResult> result = std::make_shared<PageResult>();

    explicit Rig(const Options &o = {})
    {
        // Every watch-event post is answered with status 201 and an empty JSON object.
        server.script("POST", kWatchPath, ScriptReply::json("{}", 201));
        LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
        UserModel user;
        user.userInfo = UserInfo();
        user.userInfo->username = QStringLiteral("kid1");
        user.userInfo->password = QStringLiteral("pw1");
        user.serverInfo = ServerInfo();
        user.serverInfo->serverUrl = kServer;
        LocaleApi::saveUser(user);

        // A plain page goes under the player, so after it closes the navigator holds exactly 1
        // page.
        nav = TestWindow::withNavigator(window, o.rtl);
        auto first = nav->push(new Page);
        // Installed before the screen is built, since a controller already exists once
        // construction ends (made is 1 right after).
        PlayerTestSupport::useFakeControllers(fake, made);
        screen = new SeriesPlayerScreen(o.episodes, o.index, kServer, QStringLiteral("kid1"), QStringLiteral("pw1"),
                                        o.cover, o.startSeconds);
        // Binds the push's completion to result, so closing the screen sets result->done.
        auto pushed = capture(nav->push(screen), result);
    }
    ~Rig()
    {
        // Clears the factory so a later test does not get this Rig's fake.
        PlayerScreenBase::setControllerFactory({});
        Units::setWindow(nullptr);
    }

    // Keys go to the screen itself, not to the widget with focus.
    void key(int k) { QTest::keyClick(screen, Qt::Key(k)); }
    void keys(const QList<int> &ks)
    {
        for (int k : ks) key(k);
    }
    // Rows from the top: 0 has 3 buttons, 1 is previous and next, 2 is rewind, play/pause, forward
    // and aspect.
    FsBtn *btn(int row, int column) const { return screen->button(row, column); }
    // The engine has opened the current address and plays at that position.
    void opened(AppVideoValue::Duration pos = 0ms, AppVideoValue::Duration dur = 0ms)
    {
        // The engine is initialised, playing and not buffering, at pos with length dur; both
        // default to 0.
        fake->update(Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false, .position = pos,
                             .duration = dur});
    }
    // Next and previous from the start position (play/pause): up to the episode row.
    void next() { keys({Qt::Key_Up, Qt::Key_Right, Qt::Key_Return, Qt::Key_Down}); }
    // Left moves to previous (1, 0). The closing Down therefore lands on rewind (2, 0), not on
    // play/pause.
    void previous() { keys({Qt::Key_Up, Qt::Key_Left, Qt::Key_Return, Qt::Key_Down}); }

    // Titles of the watch events received, in order; each one must be of the type "series".
    QStringList reported() const
    {
        QStringList titles;
        for (const RecordedRequest &r : server.requestsTo(kWatchPath)) {
            // Parsing without exceptions: a body that is not valid JSON fails the object check and
            // counts as "<bad>".
            const auto body = nlohmann::json::parse(r.body.toStdString(), nullptr, false);
            if (!body.is_object() || body.value("type", "") != "series") titles.append(QStringLiteral("<bad>"));
            else titles.append(QString::fromStdString(body.value("title", "<none>")));
        }
        return titles;
    }
    // The reports settle: nothing more arrives after a pause.
    // Watch events are not awaited, so the server may receive them in any order: compared as a
    // multiset.
    bool reportsStayAt(QStringList expected) const
    {
        expected.sort();
        const auto same = [&] {
            QStringList got = reported();
            got.sort();
            return got == expected;
        };
        // Waits up to 2000 ms for a match, then 150 ms more and checks again, so a late extra
        // report still fails.
        if (!QTest::qWaitFor(same, 2000)) return false;
        QTest::qWait(150);
        return same();
    }
    // The entries held in memory by the current holder, most recent first.
    QList<WatchingModel> saved() const { return HolderRegistry::current()->get<WatchingCubit>()->state()->series; }
    QList<WatchingModel> stored()
    {
        // Flushes the store before reading, so the persisted list matches the latest save.
        temp.flush();
        return WatchingLocale().getWatchingSeries();
    }
};

// The entry as the player should save it, with the stream set to the episode's address.
WatchingModel expectedEntry(const QString &id, const QString &title, const QString &image, double pos, double dur)
{
    WatchingModel m;
    m.streamId = id;
    m.image = image;
    m.title = title;
    m.stream = address(id);
    m.sliderValue = pos;
    m.durationStrm = dur;
    return m;
}

} // namespace

class tst_SeriesPlayer final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Points Qt's standard paths at its test locations for all cases.
        QStandardPaths::setTestModeEnabled(true);
        MyThemApp::loadFonts();
        // The quiet backend for SystemInterface is installed once and removed in cleanupTestCase.
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
    }
    void cleanupTestCase() { SystemInterface::setBackend(nullptr); }

    // Three rows (3, 2, 4 buttons), the focus on play/pause, the episode's address, the texts.
    void opensTheChosenEpisode()
    {
        Options o;
        // Index 2 is the third episode: id 5003, title Kite 3.
        o.index = 2;
        Rig rig(o);
        QCOMPARE(rig.made, 1);
        QCOMPARE(rig.fake->url(), address(QStringLiteral("5003")));
        QCOMPARE(rig.screen->rowCount(), 3);
        // lastColumn is the index of a row's last button: 2, 1 and 3 for rows of 3, 2 and 4
        // buttons.
        QCOMPARE(rig.screen->lastColumn(0), 2);
        QCOMPARE(rig.screen->lastColumn(1), 1);
        QCOMPARE(rig.screen->lastColumn(2), 3);
        // The focus starts on play/pause.
        QCOMPARE(rig.screen->focusRow(), 2);
        QCOMPARE(rig.screen->focusColumn(), 1);
        QVERIFY(rig.btn(2, 1)->isFocused());
        QCOMPARE(rig.btn(1, 0)->icon(), PlayerIcons::kPrevious);
        QCOMPARE(rig.btn(1, 0)->label(), QStringLiteral("Prev"));
        QCOMPARE(rig.btn(1, 1)->icon(), PlayerIcons::kNext);
        QCOMPARE(rig.btn(1, 1)->label(), QStringLiteral("Next"));
        QCOMPARE(rig.btn(2, 0)->icon(), PlayerIcons::kRewind);
        QCOMPARE(rig.btn(2, 2)->icon(), PlayerIcons::kForward);
        QCOMPARE(rig.btn(2, 3)->label(), QStringLiteral("16:9"));
        QCOMPARE(rig.screen->findChildren<PlayerPositionRow *>().size(), 1);
        QCOMPARE(rig.screen->titleText(), QStringLiteral("Kite 3"));
        // Both lines count by position in the list (3), not by the episode number 13.
        QCOMPARE(rig.screen->episodeLineText(), QStringLiteral("Episode 3 of 10"));
        QCOMPARE(rig.screen->counterText(), QStringLiteral("Episode 3 / 10"));
        // Nothing is reported before the episode has opened.
        QVERIFY(rig.reportsStayAt({}));
        // Opening the episode triggers exactly one report of its title.
        rig.opened();
        QVERIFY(rig.reportsStayAt({QStringLiteral("Kite 3")}));
    }

    // A season of one: previous and next are dimmed and neither key nor tap does anything.
    void oneEpisodeSeason()
    {
        Options o;
        o.episodes = season(1);
        Rig rig(o);
        // A real position is playing, yet nothing is saved, because no switch or close happens.
        rig.opened(42s, 600s);
        QVERIFY(rig.btn(1, 0)->isDisabled());
        QVERIFY(rig.btn(1, 1)->isDisabled());
        // Up reaches next and Left reaches previous. Focus moves onto the dimmed buttons, but
        // Return on them does nothing.
        rig.keys({Qt::Key_Up, Qt::Key_Return, Qt::Key_Left, Qt::Key_Return});
        QCOMPARE(rig.screen->focusRow(), 1);
        QCOMPARE(rig.screen->focusColumn(), 0);
        QTest::mouseClick(rig.btn(1, 0), Qt::LeftButton);
        QTest::mouseClick(rig.btn(1, 1), Qt::LeftButton);
        // No new media was requested by any key or tap.
        QVERIFY(!rig.fake->callNames().contains(QStringLiteral("setMediaFromNetwork")));
        QCOMPARE(rig.screen->episodeIndex(), 0);
        QCOMPARE(rig.screen->counterText(), QStringLiteral("Episode 1 / 1"));
        QVERIFY(rig.saved().isEmpty());
    }

    // Next from episode 3 of 10: episode 3 is saved, the counter reads 4 / 10, and episode 4 is
    // reported once, when it has opened.
    void nextSavesAndReportsTheNewEpisode_data()
    {
        QTest::addColumn<bool>("byTap");
        QTest::newRow("activate key") << false;
        QTest::newRow("tap") << true;
    }
    void nextSavesAndReportsTheNewEpisode()
    {
        QFETCH(bool, byTap);
        Options o;
        o.index = 2;
        Rig rig(o);
        // 125700 ms and 1500400 ms are saved as 125 and 1500: whole seconds, with the fraction
        // dropped.
        rig.opened(125700ms, 1500400ms);
        QVERIFY(rig.reportsStayAt({QStringLiteral("Kite 3")}));

        // Up from play/pause reaches next, so both ways activate the same button.
        if (byTap) QTest::mouseClick(rig.btn(1, 1), Qt::LeftButton);
        else rig.keys({Qt::Key_Up, Qt::Key_Return});

        const WatchingModel three = expectedEntry(QStringLiteral("5003"), QStringLiteral("Kite 3"), kCover, 125, 1500);
        QCOMPARE(rig.saved(), QList<WatchingModel>{three});
        QCOMPARE(rig.stored(), QList<WatchingModel>{three});
        QCOMPARE(rig.screen->episodeIndex(), 3);
        QCOMPARE(rig.screen->counterText(), QStringLiteral("Episode 4 / 10"));
        QCOMPARE(rig.screen->episodeLineText(), QStringLiteral("Episode 4 of 10"));
        QCOMPARE(rig.screen->titleText(), QStringLiteral("Kite 4"));
        QCOMPARE(rig.fake->argumentsOf(QStringLiteral("setMediaFromNetwork")),
                 QVariantList{address(QStringLiteral("5004"))});
        QCOMPARE(rig.made, 1); // one controller for the whole season
        // Previous is no longer dimmed once the index is above 0.
        QVERIFY(!rig.btn(1, 0)->isDisabled());

        // Not yet opened: no report.
        QVERIFY(rig.reportsStayAt({QStringLiteral("Kite 3")}));
        // Opening the new episode reports it. The later position updates must not report it again.
        rig.opened();
        rig.fake->update(Changes{.position = 3s});
        rig.fake->update(Changes{.position = 4s});
        QVERIFY(rig.reportsStayAt({QStringLiteral("Kite 3"), QStringLiteral("Kite 4")}));
    }

    // Going from episode 2 to 3 and back reports episode 2 again; each switch saves the one left.
    void returningReportsAgain()
    {
        Options o;
        o.index = 1;
        Rig rig(o);
        // Episode 2 is left at 30 s and episode 3 at 50 s; each value is saved when its episode is
        // left.
        rig.opened(30s, 900s);
        rig.next();
        rig.opened(50s, 950s);
        rig.previous();
        QCOMPARE(rig.screen->episodeIndex(), 1);
        QCOMPARE(rig.fake->argumentsOf(QStringLiteral("setMediaFromNetwork")),
                 (QVariantList{address(QStringLiteral("5003")), address(QStringLiteral("5002"))}));
        rig.opened();
        // Kite 2 is reported twice, once for each time it opened.
        QVERIFY(rig.reportsStayAt({QStringLiteral("Kite 2"), QStringLiteral("Kite 3"), QStringLiteral("Kite 2")}));
        // Most recent first.
        const QList<WatchingModel> saved = rig.saved();
        // One entry per episode: the later save of 5003 comes first.
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(0).streamId, QStringLiteral("5003"));
        QCOMPARE(saved.at(0).sliderValue, 50.0);
        QCOMPARE(saved.at(1).streamId, QStringLiteral("5002"));
        QCOMPARE(saved.at(1).sliderValue, 30.0);
    }

    // An episode without a title is shown, saved and reported by its position in the list, not by
    // its episode number.
    void untitledEpisode_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<QString>("expected");
        // Position 4 gives "Episode 5". The episode number, 15, must not appear.
        QTest::newRow("no title") << false << std::optional<QString>() << "Episode 5";
        QTest::newRow("empty title") << false << std::optional<QString>(QString()) << "Episode 5";
        QTest::newRow("arabic, no title") << true << std::optional<QString>() << u"الحلقة 5"_qs;
    }
    void untitledEpisode()
    {
        QFETCH(bool, rtl);
        QFETCH(std::optional<QString>, title);
        QFETCH(QString, expected);
        Options o;
        o.episodes = season(6);
        o.episodes[4].title = title;
        o.index = 4;
        o.rtl = rtl;
        Rig rig(o);
        QCOMPARE(rig.screen->titleText(), expected);
        rig.opened(70s, 1200s);
        QVERIFY(rig.reportsStayAt({expected}));
        // Escape closes the screen and saves; the saved title is the one shown.
        rig.key(Qt::Key_Escape);
        QTRY_VERIFY(rig.result->done);
        QCOMPARE(rig.saved().size(), 1);
        QCOMPARE(rig.saved().at(0).title, expected);
    }

    // The saved picture: the episode's own, else the series cover, else "".
    void savedImage_data()
    {
        QTest::addColumn<std::optional<InfoEpisode>>("info");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("expected");
        InfoEpisode withImage;
        withImage.movieImage = QStringLiteral("http://img.test/ep.jpg");
        InfoEpisode without;
        InfoEpisode blank;
        // An empty image string is treated like a missing one, so the cover is used.
        blank.movieImage = QString();
        QTest::newRow("episode image") << std::optional<InfoEpisode>(withImage) << kCover << "http://img.test/ep.jpg";
        QTest::newRow("info without image") << std::optional<InfoEpisode>(without) << kCover << kCover;
        QTest::newRow("no info") << std::optional<InfoEpisode>() << kCover << kCover;
        QTest::newRow("blank image") << std::optional<InfoEpisode>(blank) << kCover << kCover;
        QTest::newRow("no image, no cover") << std::optional<InfoEpisode>() << QString() << QString();
    }
    void savedImage()
    {
        QFETCH(std::optional<InfoEpisode>, info);
        QFETCH(QString, cover);
        QFETCH(QString, expected);
        Options o;
        o.episodes = season(3);
        // The info goes on the first episode, the one played by default.
        o.episodes[0].info = info;
        o.cover = cover;
        Rig rig(o);
        rig.opened(90s, 1000s);
        rig.key(Qt::Key_Escape);
        QTRY_VERIFY(rig.result->done);
        QCOMPARE(rig.saved().size(), 1);
        QCOMPARE(rig.saved().at(0).image, expected);
    }

    // Every way out saves first, once, and closes with no result, also when the navigator takes
    // the screen away (the kid home's time-up replaces all pages); under one second nothing is
    // saved, so the older entry of that episode stays.
    void backSavesThenCloses_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<double>("savedPosition");
        QTest::addColumn<double>("savedDuration");
        // After a save the episode 5002 moves to the front. With no save, the setup order stays,
        // with the entry added last (7777) first.
        const QStringList moved{QStringLiteral("5002"), QStringLiteral("7777")};
        const QStringList kept{QStringLiteral("7777"), QStringLiteral("5002")};
        // 61700 ms is saved as 61 and 1800900 ms as 1800.
        QTest::newRow("escape at 61.7 s") << "escape" << qint64(61700) << moved << 61.0 << 1800.0;
        QTest::newRow("go-back key") << "go-back" << qint64(61700) << moved << 61.0 << 1800.0;
        QTest::newRow("back button") << "button" << qint64(61700) << moved << 61.0 << 1800.0;
        QTest::newRow("system pop") << "pop" << qint64(61700) << moved << 61.0 << 1800.0;
        // 900 ms is under one second, so the older 300 s entry of 1700 s remains.
        QTest::newRow("escape at 0.9 s keeps the older entry") << "escape" << qint64(900) << kept << 300.0 << 1700.0;
        QTest::newRow("replace-all") << "replace-all" << qint64(61700) << moved << 61.0 << 1800.0;
        QTest::newRow("removed") << "remove" << qint64(61700) << moved << 61.0 << 1800.0;
        QTest::newRow("replace-all at 0.9 s keeps the older entry")
            << "replace-all" << qint64(900) << kept << 300.0 << 1700.0;
    }
    void backSavesThenCloses()
    {
        QFETCH(QString, way);
        QFETCH(qint64, positionMs);
        QFETCH(QStringList, order);
        QFETCH(double, savedPosition);
        QFETCH(double, savedDuration);
        Options o;
        o.episodes = season(3);
        o.index = 1;
        Rig rig(o);
        WatchingCubit *watching = rig.holders.get<WatchingCubit>();
        // Saved entries exist before playing: 5002 is the episode being played (index 1), and 7777
        // belongs to another series.
        watching->addSerie(expectedEntry(QStringLiteral("5002"), QStringLiteral("Kite 2"), kCover, 300, 1700));
        watching->addSerie(expectedEntry(QStringLiteral("7777"), QStringLiteral("Other"), kCover, 10, 100));
        // A named route for replaceAllNamed to go to.
        StandInPage::addRoutes(*rig.nav, {QStringLiteral("/child-selection")});
        rig.opened(std::chrono::milliseconds(positionMs), 1800900ms);
        // The spy is made after the setup's two additions, so it counts only saves caused by
        // leaving.
        QSignalSpy saves(watching, &StateHolder::stateChanged);
        if (way == QLatin1String("escape")) rig.key(Qt::Key_Escape);
        else if (way == QLatin1String("replace-all")) rig.nav->replaceAllNamed(QStringLiteral("/child-selection"));
        else if (way == QLatin1String("remove")) rig.nav->remove(rig.screen);
        else if (way == QLatin1String("go-back")) rig.key(Qt::Key_Back);
        else if (way == QLatin1String("button")) rig.keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Return});
        else QVERIFY(!rig.nav->maybePop());
        QTRY_VERIFY(rig.result->done);
        // Every way out closes the screen with no result value.
        QVERIFY(!rig.result->value.isValid());
        QCOMPARE(rig.nav->depth(), 1);
        // One state change when at least 1000 ms was played, none below.
        QCOMPARE(saves.count(), positionMs >= 1000 ? 1 : 0);
        const QList<WatchingModel> saved = rig.stored();
        QStringList ids;
        for (const WatchingModel &m : saved) ids.append(m.streamId);
        QCOMPARE(ids, order);
        // The row that records where 5002 ended up also locates it among the stored entries.
        const WatchingModel &two = saved.at(order.indexOf(QStringLiteral("5002")));
        QCOMPARE(two.sliderValue, savedPosition);
        QCOMPARE(two.durationStrm, savedDuration);
    }

    // The start position, to the nearest second with halves away from zero, is for the first
    // episode only: the episode switched to opens from its beginning without a seek.
    void startAppliesToTheFirstEpisodeOnly_data()
    {
        QTest::addColumn<std::optional<double>>("startSeconds");
        QTest::addColumn<std::optional<qint64>>("expectedMs");
        using S = std::optional<double>;
        using M = std::optional<qint64>;
        // Rounded to the nearest second with halves away from zero: 12.5 gives 13000 ms and 2.5
        // gives 3000 ms, not 2000.
        QTest::newRow("12.5 s") << S(12.5) << M(13000);
        QTest::newRow("2.5 s") << S(2.5) << M(3000);
        QTest::newRow("95.2 s") << S(95.2) << M(95000);
        // A start of 0 or below gives no start position, as does none.
        QTest::newRow("0") << S(0.0) << M();
        QTest::newRow("below 0") << S(-4.0) << M();
        QTest::newRow("none") << S() << M();
    }
    void startAppliesToTheFirstEpisodeOnly()
    {
        QFETCH(std::optional<double>, startSeconds);
        QFETCH(std::optional<qint64>, expectedMs);
        Options o;
        o.episodes = season(4);
        o.startSeconds = startSeconds;
        Rig rig(o);
        // The start position the fake was given when the first episode was opened.
        const std::optional<AppVideoValue::Duration> start = rig.fake->startPosition();
        QCOMPARE(start.has_value(), expectedMs.has_value());
        if (expectedMs) QCOMPARE(qint64(start->count()), *expectedMs);
        rig.opened(20s, 600s);
        rig.next();
        rig.opened();
        rig.previous();
        rig.opened();
        QCOMPARE(rig.made, 1);
        // A single controller, and no seek for the start or for the episodes switched to.
        QVERIFY(!rig.fake->callNames().contains(QStringLiteral("seekTo")));
    }

    // A switch empties the track maps (read again once the new episode opens), closes the panel,
    // shows the spinner and zeroes the times; the overlay, the focus and the chosen aspect stay.
    void switchResetsTheEpisodeState()
    {
        Rig rig;
        rig.fake->setAudioLabels({{0, QStringLiteral("English")}, {1, QStringLiteral("ara")}});
        rig.fake->setSpuLabels({{0, QStringLiteral("Track 1")}});
        rig.opened(200s, 1400s);
        // The badge on the audio button (0, 2) shows the number of audio tracks, 2.
        QCOMPARE(rig.btn(0, 2)->badge(), std::optional<QString>(QStringLiteral("2")));
        // From play/pause, two Rights reach aspect (2, 3); Return changes it from 16:9 to 4:3.
        rig.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}); // aspect -> 4:3
        QCOMPARE(rig.btn(2, 3)->label(), QStringLiteral("4:3"));
        // Next by tap while the audio panel is open.
        rig.keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Return});
        QCOMPARE(rig.screen->openPanel(), Panel::Audio);
        QTest::mouseClick(rig.btn(1, 1), Qt::LeftButton);
        QCOMPARE(rig.screen->episodeIndex(), 1);
        QCOMPARE(rig.screen->openPanel(), Panel::None);
        QVERIFY(rig.screen->audioLabels().isEmpty());
        QVERIFY(rig.screen->spuLabels().isEmpty());
        QVERIFY(rig.btn(0, 2)->isDisabled());
        QVERIFY(!rig.btn(0, 2)->badge().has_value());
        QVERIFY(rig.screen->isBufferingShown());
        QCOMPARE(rig.screen->position(), 0ms);
        QCOMPARE(rig.screen->duration(), 0ms);
        QVERIFY(rig.screen->isOverlayShown());
        QVERIFY(rig.screen->isHideTimerActive());
        // The focus stays on the audio button even though it is now dimmed.
        QCOMPARE(rig.screen->focusRow(), 0);
        QCOMPARE(rig.screen->focusColumn(), 2);
        QCOMPARE(rig.btn(2, 3)->label(), QStringLiteral("4:3"));
        // The chosen aspect is also the one the controller holds for the new episode.
        QCOMPARE(rig.fake->videoAspectRatio(), QStringLiteral("4:3"));

        rig.fake->setAudioLabels({{0, QStringLiteral("Français")}});
        rig.fake->setSpuLabels({});
        rig.opened();
        QCOMPARE(rig.screen->audioLabels(), (QMap<int, QString>{{0, QStringLiteral("Français")}}));
        // The badge is filled again from the new episode's single track. The subtitle button (0,
        // 1) is dimmed because there are no subtitle tracks.
        QCOMPARE(rig.btn(0, 2)->badge(), std::optional<QString>(QStringLiteral("1")));
        QVERIFY(rig.btn(0, 1)->isDisabled());
        QVERIFY(!rig.screen->isBufferingShown());
    }

    // A failed open leaves the spinner on; previous, next and back still work.
    void failedOpenKeepsTheControls()
    {
        Options o;
        o.episodes = season(3);
        Rig rig(o);
        rig.opened(40s, 700s);
        // From here on the fake's commands fail, so the next episode never opens.
        rig.fake->setCommandResult(false);
        rig.next();
        QCOMPARE(rig.screen->episodeIndex(), 1);
        // The spinner stays on because the failed open never reports the episode as playing.
        QVERIFY(rig.screen->isBufferingShown());
        QVERIFY(rig.screen->spinner()->isVisible());
        QVERIFY(rig.screen->isHideTimerActive());
        rig.next();
        QCOMPARE(rig.screen->episodeIndex(), 2);
        // At the last of 3 episodes, next is dimmed.
        QVERIFY(rig.btn(1, 1)->isDisabled());
        rig.previous();
        QCOMPARE(rig.screen->episodeIndex(), 1);
        rig.key(Qt::Key_Escape);
        QTRY_VERIFY(rig.result->done);
        // Only episode 1 ever had a position.
        QCOMPARE(rig.saved().size(), 1);
        QCOMPARE(rig.saved().at(0).streamId, QStringLiteral("5001"));
        // Only Kite 1 opened, so it is the only report.
        QVERIFY(rig.reportsStayAt({QStringLiteral("Kite 1")}));
    }

    // Up and Down clamp the column to the last button of the row they reach (2, 1 and 3).
    void focusMoves_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        const int U = Qt::Key_Up, D = Qt::Key_Down, L = Qt::Key_Left, R = Qt::Key_Right;
        // Index 4 keeps both previous and next enabled. Aspect (2, 3) going up clamps to column 1,
        // the episode row's last.
        QTest::newRow("aspect up to next") << false << QList<int>{R, R, U} << 1 << 1;
        QTest::newRow("next up to subtitles") << false << QList<int>{U, U} << 0 << 1;
        QTest::newRow("audio down to next") << false << QList<int>{U, U, R, D} << 1 << 1;
        QTest::newRow("next down to play/pause") << false << QList<int>{U, D} << 2 << 1;
        QTest::newRow("previous down to rewind") << false << QList<int>{U, L, D} << 2 << 0;
        // Up on the top row changes nothing, and Right stops at column 2.
        QTest::newRow("top row stays") << false << QList<int>{U, U, U, R, R, R} << 0 << 2;
        QTest::newRow("bottom row stays") << false << QList<int>{D, L, L} << 2 << 0;
        // In right-to-left, Left moves to higher columns: two Lefts reach (2, 3), and Up clamps to
        // (1, 1).
        QTest::newRow("rtl: left goes on") << true << QList<int>{L, L, U} << 1 << 1;
        QTest::newRow("rtl: right goes back") << true << QList<int>{U, R} << 1 << 0;
    }
    void focusMoves()
    {
        QFETCH(bool, rtl);
        QFETCH(QList<int>, keys);
        QFETCH(int, row);
        QFETCH(int, column);
        Options o;
        o.rtl = rtl;
        o.index = 4;
        Rig rig(o);
        rig.keys(keys);
        QCOMPARE(rig.screen->focusRow(), row);
        QCOMPARE(rig.screen->focusColumn(), column);
        QVERIFY(rig.btn(row, column)->isFocused());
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
        Options o;
        o.rtl = rtl;
        o.index = 3;
        if (rtl)
            for (int i = 0; i < o.episodes.size(); ++i) o.episodes[i].title = u"الطائرة الورقية "_qs + QString::number(i + 1);
        Rig rig(o);
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        rig.fake->setAudioLabels({{0, QStringLiteral("English")}, {1, QStringLiteral("ara")}});
        rig.fake->setSpuLabels({{0, QStringLiteral("Track 1")}});
        rig.opened(754s, 1520s);
        rig.key(Qt::Key_Up);
        // Animations are finished first, so the screenshot shows the settled overlay.
        rig.screen->finishAnimations();
        Screenshot::save(&rig.window, rtl ? QStringLiteral("series-player-ar") : QStringLiteral("series-player-en"));
    }
    void keyWalk_data()
    {
        // Adds one data row per language to walk.
        KeyWalk::languageRows();
    }
    // Every button, the episode row included, and both track panels tried with each key of the
    // remote: every key is the player's; switching episodes keeps the keys on the player.
    void keyWalk()
    {
        QFETCH(QString, language);
        Options o;
        o.episodes = season(3);
        o.index = 1;
        // Arabic languages lay the screen out right to left.
        o.rtl = language.startsWith(QLatin1String("ar"));
        Rig rig(o);
        Navigator *nav = rig.nav;
        std::shared_ptr<FakeVideoController> &fake = rig.fake;
        // Builds a fresh screen for the walk with the same episodes and index but no start
        // position.
        const auto make = [&]() -> PlayerScreenBase * {
            return new SeriesPlayerScreen(o.episodes, o.index, kServer, QStringLiteral("kid1"), QStringLiteral("pw1"),
                                          o.cover, std::nullopt);
        };
        const PlayerTestSupport::WalkOutcome walk = PlayerTestSupport::walkEveryKey(nav, make, fake);
        // Every problem the walk found is printed, one per line, when the list is not empty.
        QVERIFY2(walk.problems.isEmpty(), qPrintable(walk.problems.join(u'\n')));
        // Three buttons on top, the two episode steps, four below, the two rows of each panel.
        QCOMPARE(walk.visited.size(), 3 + 2 + 4 + 2 + 2);
    }
};

QTEST_MAIN(tst_SeriesPlayer)
#include "tst_SeriesPlayer.moc"
