// The continue-watching screen over the real holders: the key walk with four columns, every
// key-down taken, scrolling by whole rows of their real height, the progress bar's share, resume
// from the saved position and the position saved after playing, and the sections a child may not
// reach; screenshots in both languages.
#include "helpers/Translator.h"
#include "logic/cubits/HiddenFeatures.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/screens/player/MoviePlayerScreen.h"
#include "presentation/screens/player/PlayerScreenBase.h"
#include "presentation/screens/player/ResumeChoiceDialog.h"
#include "presentation/kit/SectionPosterTile.h"
#include "presentation/screens/tv/WatchHistoryScreen.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/KidIptvListItem.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/FamilyMember.h"
#include "support/AppHolders.h"
#include "support/LoopbackBackend.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PlayerTestSupport.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"

#include <QApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

using namespace std::chrono_literals;
using Changes = AppVideoValue::Changes;

namespace {

WatchingModel entry(int i, double position, double duration)
{
    WatchingModel e;
    e.streamId = QString::number(500 + i);
    e.title = QStringLiteral("Film %1").arg(i);
    e.sliderValue = position;
    e.durationStrm = duration;
    e.stream = QStringLiteral("http://iptv.test/movie/kid/pw/%1.mp4").arg(500 + i);
    return e;
}

struct World : LoopbackBackend {
    AppHolders holders;
    QWidget window;
    Navigator *nav = nullptr;
    std::shared_ptr<FakeVideoController> fake;
    int made = 0;

    explicit World(bool rtl = false)
    {
        LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
        server.script("POST", QStringLiteral("/api/iptv/watch-events"), ScriptReply::json("{}"));
        nav = TestWindow::withNavigator(window, rtl);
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
    WatchingCubit *cubit() { return holders.get<WatchingCubit>(); }
    // Movies "Film 1" first to "Film n"; series episodes after them in number.
    void fill(int movies, int series = 0)
    {
        for (int i = movies; i >= 1; --i) cubit()->addMovie(entry(i, i == 1 ? 0 : 60.0 * i, 1200));
        for (int i = series; i >= 1; --i) cubit()->addSerie(entry(100 + i, 30.0 * i, 1500));
    }
    WatchHistoryScreen *open()
    {
        auto *screen = new WatchHistoryScreen;
        [[maybe_unused]] auto pushed = nav->push(screen);
        [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return screen->hasFocus(); }, 20000);
        return screen;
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
    ResumeChoiceDialog *question() const { return qobject_cast<ResumeChoiceDialog *>(nav->topDialog()); }
    // Plays to `position` of `duration` seconds and leaves the player by its own keys.
    bool playAndLeave(int position, int duration)
    {
        auto *player = qobject_cast<MoviePlayerScreen *>(nav->currentPage());
        if (!player || !fake) return false;
        fake->update(Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false,
                             .position = std::chrono::seconds(position), .duration = std::chrono::seconds(duration)});
        for (int i = 0; i < 3 && nav->currentPage() == player; ++i) {
            QTest::keyClick(player, Qt::Key_Escape);
            QTest::qWaitFor([&] { return nav->currentPage() != player; }, 500);
        }
        return nav->currentPage() != player;
    }
};

} // namespace

class tst_WatchHistoryScreen final : public QObject {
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

    // The watched share is position over duration (not the same half for everything past 100 s).
    void progressShare_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("share");
        QTest::newRow("a quarter of a long film") << 1800.0 << 7200.0 << 0.25;
        QTest::newRow("most of a short clip") << 45.0 << 50.0 << 0.9;
        QTest::newRow("past the end") << 130.0 << 120.0 << 1.0;
        QTest::newRow("no duration") << 30.0 << 0.0 << 0.0;
        QTest::newRow("at the start") << 0.0 << 600.0 << 0.0;
    }
    void progressShare()
    {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(double, share);
        QCOMPARE(SectionPosterTile::watchedFraction(position, duration), share);
    }

    // The walk: sidebar, four columns, up from the first row back to the sidebar, up from the
    // movies row to the header; the section switch does not scroll, moves scroll by whole rows.
    void keyWalk()
    {
        World w;
        w.fill(14, 2);
        WatchHistoryScreen *screen = w.open();
        QVERIFY(screen);
        QCOMPARE(screen->appBar()->titleShown(), i18n::tr(QStringLiteral("catch_up")).toUpper());
        QCOMPARE(screen->currentSectionId(), int(WatchHistoryScreen::movies));
        QVERIFY(qobject_cast<KidIptvListItem *>(screen->sidebarRow(0))->isFocused());
        QCOMPARE(screen->itemsView()->columns(), 4);
        QCOMPARE(screen->shownEntries().at(1).progress, std::make_optional(std::make_pair(120.0, 1200.0)));
        w.key(Qt::Key_Up);
        QCOMPARE(screen->appBar()->focusedIndex(), std::optional<int>(0));
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Right);
        QCOMPARE(screen->focus().zone, 2);
        QCOMPARE(screen->itemsView()->offset(), 0.0);
        w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
        QCOMPARE(screen->currentIndex(), 3);
        w.keys({Qt::Key_Down, Qt::Key_Down});
        QCOMPARE(screen->currentIndex(), 11);
        QVERIFY(screen->itemsView()->isScrolling());
        screen->finishAnimations();
        // Two whole rows by their real height, as far as the end allows.
        TileView *view = screen->itemsView();
        QCOMPARE(view->offset(), std::min(2 * view->rowExtent(), view->maxOffset()));
        QVERIFY(view->rowExtent() > 190);
        w.key(Qt::Key_Down);
        QCOMPARE(screen->currentIndex(), 11);
        w.keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Up});
        QCOMPARE(screen->focus().zone, 1);
        // To series and back: no scroll on entering; each section keeps its entry.
        w.keys({Qt::Key_Down, Qt::Key_Right});
        QCOMPARE(screen->currentSectionId(), int(WatchHistoryScreen::series));
        QCOMPARE(screen->currentIndex(), 0);
        QVERIFY(!view->isScrolling());
        w.keys({Qt::Key_Left, Qt::Key_Up, Qt::Key_Right});
        QCOMPARE(screen->currentIndex(), 3);
        // A lit entry further down is in view again after a section switch and back.
        w.keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
        QCOMPARE(screen->focus().zone, 1);
        w.keys({Qt::Key_Down, Qt::Key_Up, Qt::Key_Right});
        screen->finishAnimations();
        QCOMPARE(screen->currentSectionId(), int(WatchHistoryScreen::movies));
        QCOMPARE(screen->currentIndex(), 8);
        const QRectF lit = view->tileRect(8);
        QVERIFY2(lit.top() >= view->offset() - 0.5 && lit.bottom() <= view->offset() + view->height() + 0.5,
                 qPrintable(QStringLiteral("tile %1..%2, view %3..%4").arg(lit.top()).arg(lit.bottom())
                                .arg(view->offset()).arg(view->offset() + view->height())));
        // Every key-down is taken, also unused ones.
        for (int k : {int(Qt::Key_A), int(Qt::Key_Tab), int(Qt::Key_F5)}) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
            QVERIFY(QApplication::sendEvent(screen, &press));
        }
        w.key(Qt::Key_Escape);
        QTRY_VERIFY(w.nav->currentPage() != screen);
    }

    void remoteKeyWalk_data()
    {
        KeyWalk::languageRows();
    }
    // Every place of the header, the sidebar and both sections tried with each key of the remote:
    // none travels on; the resume question and the player OK opens are closed again and the keys
    // go on where they were.
    void remoteKeyWalk()
    {
        QFETCH(QString, language);
        World w(language.startsWith(QLatin1String("ar")));
        w.fill(5, 2);
        QPointer<WatchHistoryScreen> screen;
        KeyWalk walk;
        walk.nav = w.nav;
        walk.start = [&] { screen = w.open(); };
        walk.position = [&] {
            if (!screen) return QString();
            const SectionGridFocus::Model f = screen->focus();
            if (f.appBarFocused) return QStringLiteral("header");
            if (f.zone == 1) return QStringLiteral("sidebar %1").arg(f.section);
            return QStringLiteral("section %1 item %2").arg(f.section).arg(f.current());
        };
        walk.passesOn = [](const QString &, int) { return false; };
        const QStringList problems = walk.run();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // The header's back button, two sidebar rows, five movies over two rows and two episodes.
        QCOMPARE(walk.visited.size(), 1 + 2 + 5 + 2);
    }

    // Position 0 plays from the start without a question; closing without playing changes nothing.
    void noPositionNoQuestion()
    {
        World w;
        w.fill(3);
        WatchHistoryScreen *screen = w.open();
        w.keys({Qt::Key_Right, Qt::Key_Return});
        QTRY_VERIFY(qobject_cast<MoviePlayerScreen *>(w.nav->currentPage()));
        QVERIFY(!w.question());
        QTRY_VERIFY(w.fake);
        QCOMPARE(w.fake->url(), QStringLiteral("http://iptv.test/movie/kid/pw/501.mp4"));
        QVERIFY(!w.fake->startPosition() || *w.fake->startPosition() == 0ms);
        const QList<WatchingModel> before = w.cubit()->state()->movies;
        QVERIFY(w.playAndLeave(0, 1200));
        QTRY_VERIFY(screen->hasFocus());
        QCOMPARE(w.cubit()->state()->movies, before);
    }

    // Continue starts at the saved position; start over at 0; the new position is saved in front,
    // the duration kept; the lit tile keeps its number.
    void resumeAndResave_data()
    {
        QTest::addColumn<bool>("resume");
        QTest::newRow("continue") << true;
        QTest::newRow("start over") << false;
    }
    void resumeAndResave()
    {
        QFETCH(bool, resume);
        World w;
        w.fill(3);
        WatchHistoryScreen *screen = w.open();
        w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
        QTRY_VERIFY(w.question());
        if (!resume) w.key(Qt::Key_Right);
        w.key(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<MoviePlayerScreen *>(w.nav->currentPage()));
        QTRY_VERIFY(w.fake);
        if (resume) QCOMPARE(w.fake->startPosition(), std::make_optional<AppVideoValue::Duration>(120s));
        else QVERIFY(!w.fake->startPosition() || *w.fake->startPosition() == 0ms);
        QVERIFY(w.playAndLeave(400, 1190));
        QTRY_COMPARE(w.cubit()->state()->movies.first().streamId, QStringLiteral("502"));
        const WatchingModel saved = w.cubit()->state()->movies.first();
        QCOMPARE(saved.sliderValue, 400.0);
        QCOMPARE(saved.durationStrm, 1200.0);
        QCOMPARE(w.cubit()->state()->movies.size(), 3);
        QTRY_VERIFY(screen->hasFocus());
        QCOMPARE(screen->currentIndex(), 1);
        QCOMPARE(screen->shownEntries().at(1).title, QStringLiteral("Film 1"));
    }

    // A series entry plays in the movie player and stays in the series list.
    void seriesEntryStaysInSeries()
    {
        World w;
        w.fill(1, 2);
        WatchHistoryScreen *screen = w.open();
        w.keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
        QTRY_VERIFY(w.question());
        w.key(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<MoviePlayerScreen *>(w.nav->currentPage()));
        QVERIFY(w.playAndLeave(90, 1500));
        QTRY_COMPARE(w.cubit()->state()->series.first().streamId, QStringLiteral("602"));
        QCOMPARE(w.cubit()->state()->series.first().sliderValue, 90.0);
        QCOMPARE(w.cubit()->state()->movies.size(), 1);
        QTRY_VERIFY(screen->hasFocus());
    }

    // Leaving while the question is open drops the answer: no player.
    void goneWhileAsking()
    {
        World w;
        w.fill(2);
        QPointer<WatchHistoryScreen> screen = w.open();
        w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
        QTRY_VERIFY(w.question());
        w.nav->replace(new Page);
        QTRY_VERIFY(!screen);
        QTest::qWait(50);
        QVERIFY(!qobject_cast<MoviePlayerScreen *>(w.nav->currentPage()));
        QCOMPARE(w.made, 0);
    }

    void hiddenSectionsLeftOut()
    {
        World w;
        w.fill(2, 2);
        FamilyMember m;
        m.id = 12;
        m.hiddenFeatures = {HiddenFeatures::series};
        w.holders.get<SelectedChildCubit>()->select(m);
        WatchHistoryScreen *screen = w.open();
        QCOMPARE(screen->sections().size(), 1);
        w.key(Qt::Key_Down);
        QCOMPARE(screen->currentSectionId(), int(WatchHistoryScreen::movies));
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
        w.fill(6);
        WatchHistoryScreen *screen = w.open();
        w.keys({rtl ? Qt::Key_Left : Qt::Key_Right, rtl ? Qt::Key_Left : Qt::Key_Right});
        QTest::qWait(200);
        QTest::qWait(300);
        Screenshot::save(&w.window, QStringLiteral("continue-watching-") + lang);
        w.keys({rtl ? Qt::Key_Right : Qt::Key_Left, rtl ? Qt::Key_Right : Qt::Key_Left, Qt::Key_Down});
        QCOMPARE(screen->contentShown(), QStringLiteral("empty"));
        QCOMPARE(screen->emptyText(), i18n::tr(QStringLiteral("no_series_in_progress")));
        QTest::qWait(300);
        Screenshot::save(&w.window, QStringLiteral("continue-watching-empty-") + lang);
    }
};

QTEST_MAIN(tst_WatchHistoryScreen)
#include "tst_WatchHistoryScreen.moc"
