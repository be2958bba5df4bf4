// The details pages' pure rules: the focus models of the movie and series pages and of their
// loading and error views (tables with a direction column, keys as the remote sends them), the
// cast lookup's title and year, and the rating text.
#include "presentation/screens/details/CastLookup.h"
#include "presentation/screens/details/MovieDetailsFocus.h"
#include "presentation/screens/details/SeriesDetailsFocus.h"
#include "presentation/screens/details/TmdbCastSection.h"

#include <QKeyEvent>
#include <QTest>

using MA = MovieDetailsFocus::Action;
using SA = SeriesDetailsFocus::Action;
using PS = SeriesDetailsFocus::PageScroll;

namespace {

// Builds a key press with no modifiers and lets Keys::normalize turn it into the NavKey the focus
// models take, under the row's layout direction. The rows expect Left to count as forward when rtl
// is true.
NavKey navKey(int key, bool rtl)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    return Keys::normalize(&event, rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

// Short names for the raw Qt keys, so each row's key list reads as a sequence. MENU is a key
// neither model uses, so its row expects PassOn.
constexpr int L = Qt::Key_Left, R = Qt::Key_Right, U = Qt::Key_Up, D = Qt::Key_Down, OK = Qt::Key_Return,
              BACK = Qt::Key_Back, MENU = Qt::Key_Menu;

} // namespace

// Data-driven checks of the pure focus rules: each row starts a model, steps it with next() once
// per key and compares the end state. Small checks of CastLookup and TmdbCastSection::ratingText
// follow.
class tst_DetailsFocus final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row gives the start state (direction, view, trailer, scrolled body, back arrow lit, button
    // index), the keys, and the expected back flag, index, error button and action. Index -1 means
    // no page button is lit, as on the back arrow or in the loading and error views.
    void movie_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("trailer");
        QTest::addColumn<bool>("scrolledDown");
        QTest::addColumn<bool>("startBack");
        QTest::addColumn<int>("startIndex");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("errorButton");
        QTest::addColumn<int>("action"); // of the last key

        // Views and error buttons go into int columns and are cast back in movie().
        const int page = int(DetailsView::Page), loading = int(DetailsView::Loading), error = int(DetailsView::Error);
        // movie() never sets errorButton, and the first error row expects kTryAgain after OK. So a
        // fresh model starts on try again.
        const int tryAgain = DetailsStatusFocus::kTryAgain, goBack = DetailsStatusFocus::kGoBack;
        // Without a trailer the buttons are play (0) and favourite (1). Three forward presses from
        // 0 end on 1: forward stops at the last button instead of wrapping.
        QTest::newRow("no trailer: forward stops on the favourite") << false << page << false << false << false << 0
                                                                    << QList<int>{R, R, R} << false << 1 << tryAgain
                                                                    << int(MA::Handled);
        QTest::newRow("no trailer rtl: left is forward") << true << page << false << false << false << 0
                                                         << QList<int>{L, L} << false << 1 << tryAgain << int(MA::Handled);
        // With a trailer the buttons are play 0, trailer 1 and favourite 2, and R, R, R from 0
        // stops at 2.
        QTest::newRow("trailer: play, trailer, favourite") << false << page << true << false << false << 0
                                                           << QList<int>{R, R, R} << false << 2 << tryAgain << int(MA::Handled);
        QTest::newRow("trailer rtl: one forward is the trailer") << true << page << true << false << false << 0
                                                                 << QList<int>{L} << false << 1 << tryAgain << int(MA::Handled);
        // Backward stops at play: from 2, three Lefts end on 0.
        QTest::newRow("backward stops on play") << false << page << true << false << false << 2 << QList<int>{L, L, L}
                                                << false << 0 << tryAgain << int(MA::Handled);
        QTest::newRow("rtl: right is backward") << true << page << true << false << false << 2 << QList<int>{R}
                                                << false << 1 << tryAgain << int(MA::Handled);
        // Up with an unscrolled body lights the back arrow and sets index -1. With scrolledDown
        // (next row) Up returns ScrollUp and keeps the button, so a long body scrolls back before
        // the arrow is reached.
        QTest::newRow("up at the top lights the back arrow") << false << page << false << false << false << 1
                                                             << QList<int>{U} << true << -1 << tryAgain << int(MA::Handled);
        QTest::newRow("up on a scrolled body scrolls") << false << page << false << true << false << 1 << QList<int>{U}
                                                       << false << 1 << tryAgain << int(MA::ScrollUp);
        // Down on the buttons returns ScrollDown and leaves the focus index where it was.
        QTest::newRow("down scrolls the body") << false << page << false << false << false << 0 << QList<int>{D} << false
                                               << 0 << tryAgain << int(MA::ScrollDown);
        // Down from the back arrow lights play (0), here starting rtl with a trailer.
        QTest::newRow("down from the back arrow focuses play") << true << page << true << false << true << -1
                                                               << QList<int>{D} << false << 0 << tryAgain << int(MA::Handled);
        // Sideways keys on the back arrow are taken (Handled) but move nothing.
        QTest::newRow("sideways on the back arrow does nothing") << false << page << true << false << true << -1
                                                                 << QList<int>{R, L} << true << -1 << tryAgain
                                                                 << int(MA::Handled);
        // OK on the back arrow and Back on a button both give Leave. OK on a button gives Press
        // without changing the index.
        QTest::newRow("OK on the back arrow leaves") << false << page << false << false << true << -1 << QList<int>{OK}
                                                     << true << -1 << tryAgain << int(MA::Leave);
        QTest::newRow("OK presses the focused button") << false << page << false << false << false << 1
                                                       << QList<int>{OK} << false << 1 << tryAgain << int(MA::Press);
        QTest::newRow("back leaves") << false << page << false << false << false << 0 << QList<int>{BACK} << false << 0
                                     << tryAgain << int(MA::Leave);
        // Keys the model does not use come back as PassOn, so the page can let them travel on.
        QTest::newRow("other keys travel on") << false << page << false << false << false << 0 << QList<int>{MENU}
                                              << false << 0 << tryAgain << int(MA::PassOn);
        // The loading view has no buttons to move between, so the index stays -1. OK and sideways
        // keys are taken without effect; only Up to the back arrow, then OK, leaves.
        QTest::newRow("loading: OK does nothing") << false << loading << false << false << false << -1 << QList<int>{OK}
                                                  << false << -1 << tryAgain << int(MA::Handled);
        QTest::newRow("loading: sideways is taken") << true << loading << false << false << false << -1
                                                    << QList<int>{R} << false << -1 << tryAgain << int(MA::Handled);
        QTest::newRow("loading: up, then OK leaves") << false << loading << false << false << false << -1
                                                     << QList<int>{U, OK} << true << -1 << tryAgain << int(MA::Leave);
        // The error view keeps its own errorButton. On try again OK is Retry; backward moves to go
        // back, where OK is Leave. In rtl the direction flips as on the page.
        QTest::newRow("error: opens on try again, OK retries") << false << error << false << false << false << -1
                                                              << QList<int>{OK} << false << -1 << tryAgain << int(MA::Retry);
        QTest::newRow("error: backward to go back, OK leaves") << false << error << false << false << false << -1
                                                              << QList<int>{L, OK} << false << -1 << goBack << int(MA::Leave);
        QTest::newRow("error rtl: right is backward") << true << error << false << false << false << -1
                                                      << QList<int>{R} << false << -1 << goBack << int(MA::Handled);
        // In rtl, R then L goes backward to go back, then forward to try again.
        QTest::newRow("error rtl: left is forward") << true << error << false << false << false << -1
                                                    << QList<int>{R, L} << false << -1 << tryAgain << int(MA::Handled);
        QTest::newRow("error: up, then OK leaves") << false << error << false << false << false << -1
                                                   << QList<int>{U, OK} << true << -1 << tryAgain << int(MA::Leave);
        // From the back arrow, Down returns to the error buttons with try again still chosen, so
        // OK retries.
        QTest::newRow("error: up, down comes back to the retry") << false << error << false << false << false << -1
                                                                 << QList<int>{U, D, OK} << false << -1 << tryAgain
                                                                 << int(MA::Retry);
    }
    // Feeds the keys in order through MovieDetailsFocus::next, carrying each result's model into
    // the next call. Only the last key's action is kept for the comparison.
    void movie()
    {
        QFETCH(bool, rtl);
        QFETCH(int, view);
        QFETCH(bool, trailer);
        QFETCH(bool, scrolledDown);
        QFETCH(bool, startBack);
        QFETCH(int, startIndex);
        QFETCH(QList<int>, keys);
        // Fields not set below keep the Model's defaults, errorButton among them.
        MovieDetailsFocus::Model m;
        m.view = DetailsView(view);
        m.hasTrailer = trailer;
        m.scrolledDown = scrolledDown;
        m.backFocused = startBack;
        m.focusIndex = startIndex;
        // PassOn is only a starting value: every row has at least one key, so the loop overwrites
        // it.
        MA action = MA::PassOn;
        for (int k : keys) {
            const auto r = MovieDetailsFocus::next(m, navKey(k, rtl));
            m = r.model;
            action = r.action;
        }
        QTEST(m.backFocused, "back");
        QTEST(m.focusIndex, "index");
        QTEST(m.errorButton, "errorButton");
        QTEST(int(action), "action");
    }

    // Zone 1 holds the season chips and zone 2 the episode cards, as the rows' moves show. page is
    // the PageScroll asked for by the last key.
    void series_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("trailer");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<int>("seasons");
        QTest::addColumn<bool>("startBack");
        QTest::addColumn<int>("startZone");
        QTest::addColumn<int>("startButton");
        QTest::addColumn<int>("startSeason");
        QTest::addColumn<int>("startEpisode");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("season");
        QTest::addColumn<int>("episode");
        QTest::addColumn<int>("action"); // of the last key
        QTest::addColumn<int>("page");   // page motion of the last key

        const int page = int(DetailsView::Page), loading = int(DetailsView::Loading), error = int(DetailsView::Error);
        // none marks rows whose last key asks for no page motion.
        const int none = int(PS::None);
        // Three episodes in every season.
        QTest::newRow("no trailer: the favourite alone, sideways does nothing")
            << false << page << false << false << 2 << false << 0 << 1 << 0 << 0 << QList<int>{R, L, L} << false << 0
            << 1 << 0 << 0 << int(SA::Handled) << none;
        // The trailer is button 1 and the favourite 2. With no trailer (previous row) the
        // favourite at 1 is the only button, so sideways keys leave it.
        QTest::newRow("trailer: forward to the favourite")
            << false << page << true << false << 2 << false << 0 << 1 << 0 << 0 << QList<int>{R, R} << false << 0 << 2
            << 0 << 0 << int(SA::Handled) << none;
        // In rtl, L moves forward to 2. R, R go back to 1 and stop there.
        QTest::newRow("trailer rtl: left is forward, right back to the trailer")
            << true << page << true << false << 2 << false << 0 << 1 << 0 << 0 << QList<int>{L, R, R} << false << 0 << 1
            << 0 << 0 << int(SA::Handled) << none;
        // Up from the buttons lights the back arrow, sets buttonIndex -1 and asks PS::Top, so the
        // page scrolls up to show the arrow.
        QTest::newRow("up from the buttons: the back arrow, page to the top")
            << false << page << true << false << 2 << false << 0 << 2 << 0 << 0 << QList<int>{U} << true << 0 << -1 << 0
            << 0 << int(SA::Handled) << int(PS::Top);
        // Down from the back arrow lights the first button, index 1.
        QTest::newRow("down from the back arrow: the first button")
            << true << page << true << false << 2 << true << 0 << -1 << 0 << 0 << QList<int>{D} << false << 0 << 1 << 0
            << 0 << int(SA::Handled) << none;
        // Before atPageEnd, Down keeps the focus and asks PS::Down. Only once atPageEnd is true
        // does Down move into zone 1 (next row).
        QTest::newRow("down before the end scrolls the page")
            << false << page << false << false << 2 << false << 0 << 1 << 0 << 0 << QList<int>{D} << false << 0 << 1
            << 0 << 0 << int(SA::Handled) << int(PS::Down);
        QTest::newRow("down at the end: the season chips")
            << false << page << false << true << 2 << false << 0 << 1 << 0 << 0 << QList<int>{D} << false << 1 << -1
            << 0 << 0 << int(SA::Handled) << none;
        // With no seasons, Down at the end still enters zone 1. Up from there lands on the
        // favourite (2), not on the trailer (1) lit before, and asks PS::Top.
        QTest::newRow("no seasons: down at the end, up returns to the favourite")
            << false << page << true << true << 0 << false << 0 << 1 << 0 << 0 << QList<int>{D, U} << false << 0 << 2
            << 0 << 0 << int(SA::Handled) << int(PS::Top);
        // Forward among the chips moves seasonIndex and resets episodeIndex from 2 to 0.
        QTest::newRow("seasons: forward to the next, first episode")
            << false << page << false << true << 2 << false << 1 << -1 << 0 << 2 << QList<int>{R} << false << 1 << -1
            << 1 << 0 << int(SA::Handled) << none;
        // The season index stops at seasonCount - 1: with 2 seasons, L, L in rtl ends on 1.
        QTest::newRow("seasons rtl: left is forward, not past the last")
            << true << page << false << true << 2 << false << 1 << -1 << 0 << 0 << QList<int>{L, L} << false << 1 << -1
            << 1 << 0 << int(SA::Handled) << none;
        // OK on a season chip is taken and changes nothing.
        QTest::newRow("seasons: OK does nothing")
            << false << page << false << true << 2 << false << 1 << -1 << 1 << 0 << QList<int>{OK} << false << 1 << -1
            << 1 << 0 << int(SA::Handled) << none;
        // Down to zone 2 starts on episode 0. Three forwards stop at 2, since series() sets
        // episodeCount to 3, and OK gives PlayEpisode.
        QTest::newRow("down to the episodes, forward, OK plays")
            << false << page << false << true << 2 << false << 1 << -1 << 0 << 0 << QList<int>{D, R, R, R, OK} << false
            << 2 << -1 << 0 << 2 << int(SA::PlayEpisode) << none;
        // In rtl, Right is backward among the cards: 2 becomes 1.
        QTest::newRow("episodes rtl: right is backward")
            << true << page << false << true << 2 << false << 2 << -1 << 0 << 2 << QList<int>{R} << false << 2 << -1
            << 0 << 1 << int(SA::Handled) << none;
        // Up from the episodes to the chips keeps the season and episode indices and asks PS::End.
        QTest::newRow("up from the episodes: the seasons, page to the end")
            << false << page << false << true << 2 << false << 2 << -1 << 1 << 2 << QList<int>{U} << false << 1 << -1
            << 1 << 2 << int(SA::Handled) << int(PS::End);
        // Back gives Leave and leaves the model as it was.
        QTest::newRow("back leaves from any zone")
            << false << page << false << true << 2 << false << 2 << -1 << 1 << 2 << QList<int>{BACK} << false << 2
            << -1 << 1 << 2 << int(SA::Leave) << none;
        // No details shown: the buttons neither move nor act.
        QTest::newRow("loading: right, right, OK changes nothing")
            << false << loading << false << false << 0 << false << 0 << -1 << 0 << 0 << QList<int>{R, R, OK} << false
            << 0 << -1 << 0 << 0 << int(SA::Handled) << none;
        // In the error view R, R keep buttonIndex at -1. OK is Retry, never Press.
        QTest::newRow("error: right, right, OK retries, never presses")
            << false << error << false << false << 0 << false << 0 << -1 << 0 << 0 << QList<int>{R, R, OK} << false
            << 0 << -1 << 0 << 0 << int(SA::Retry) << none;
        // In the error view, Down from the back arrow clears backFocused but lights no page button
        // (-1).
        QTest::newRow("error: down from the back arrow lights no button")
            << false << error << false << false << 0 << true << 0 << -1 << 0 << 0 << QList<int>{D} << false << 0 << -1
            << 0 << 0 << int(SA::Handled) << none;
        // Up then OK in the error view leaves, and the back flag stays set.
        QTest::newRow("error: up, then OK leaves")
            << true << error << false << false << 0 << false << 0 << -1 << 0 << 0 << QList<int>{U, OK} << true << 0
            << -1 << 0 << 0 << int(SA::Leave) << none;
    }
    // Chains SeriesDetailsFocus::next over the keys and compares the last result's model, action
    // and page motion.
    void series()
    {
        QFETCH(bool, rtl);
        QFETCH(int, view);
        QFETCH(bool, trailer);
        QFETCH(bool, atEnd);
        QFETCH(int, seasons);
        QFETCH(bool, startBack);
        QFETCH(int, startZone);
        QFETCH(int, startButton);
        QFETCH(int, startSeason);
        QFETCH(int, startEpisode);
        QFETCH(QList<int>, keys);
        SeriesDetailsFocus::Model m;
        m.view = DetailsView(view);
        m.hasTrailer = trailer;
        m.atPageEnd = atEnd;
        m.seasonCount = seasons;
        m.episodeCount = 3;
        m.backFocused = startBack;
        m.zone = startZone;
        m.buttonIndex = startButton;
        m.seasonIndex = startSeason;
        m.episodeIndex = startEpisode;
        // The Result is brace-initialised with the start model, so the first call reads r.model as
        // every later call does.
        SeriesDetailsFocus::Result r{m};
        for (int k : keys) {
            r = SeriesDetailsFocus::next(r.model, navKey(k, rtl));
            // Checked on every key: Press may come only when the row's start view is Page.
            QVERIFY(r.action != SA::Press || m.view == DetailsView::Page);
        }
        QTEST(r.model.backFocused, "back");
        QTEST(r.model.zone, "zone");
        QTEST(r.model.buttonIndex, "button");
        QTEST(r.model.seasonIndex, "season");
        QTEST(r.model.episodeIndex, "episode");
        QTEST(int(r.action), "action");
        QTEST(int(r.page), "page");
    }

    // Checks the flags a result carries besides the model. Moving to another season sets
    // seasonChanged and scrollSeason.
    void seasonChangeLoadsAndScrolls()
    {
        SeriesDetailsFocus::Model m;
        m.view = DetailsView::Page;
        m.zone = SeriesDetailsFocus::kSeasons;
        m.seasonCount = 2;
        m.episodeCount = 3;
        auto r = SeriesDetailsFocus::next(m, NavKey::Right);
        QVERIFY(r.seasonChanged && r.scrollSeason);
        // At the last season nothing changes and nothing loads.
        r = SeriesDetailsFocus::next(r.model, NavKey::Right);
        QVERIFY(!r.seasonChanged);
        // From zone 1, Down into the episodes sets scrollEpisode and asks PS::End, as in the
        // series rows.
        r = SeriesDetailsFocus::next(r.model, NavKey::Down);
        QVERIFY(r.scrollEpisode);
        QCOMPARE(r.page, PS::End);
    }

    // The rows expect the year from the text before a dash or from a bare number. They expect none
    // for text that starts with letters, an empty or absent date, or the literal "null" that
    // stands for a left-out field.
    void castYear_data()
    {
        QTest::addColumn<std::optional<QString>>("date");
        QTest::addColumn<std::optional<int>>("year");
        QTest::newRow("year, month, day") << std::optional<QString>(QStringLiteral("2019-05-01")) << std::optional<int>(2019);
        QTest::newRow("a year alone") << std::optional<QString>(QStringLiteral("2021")) << std::optional<int>(2021);
        QTest::newRow("no digits before the dash") << std::optional<QString>(QStringLiteral("May-2019"))
                                                   << std::optional<int>();
        QTest::newRow("empty") << std::optional<QString>(QString()) << std::optional<int>();
        QTest::newRow("absent") << std::optional<QString>() << std::optional<int>();
        QTest::newRow("left out (null)") << std::optional<QString>(QStringLiteral("null")) << std::optional<int>();
    }
    // QTEST compares the optionals whole, so both presence and value must match.
    void castYear()
    {
        QFETCH(std::optional<QString>, date);
        QTEST(CastLookup::yearOf(date), "year");
    }

    // movieTitle prefers the details' movie_data name to the catalogue entry's, and gives an empty
    // string when both are unset.
    void castTitles()
    {
        MovieDetail details;
        ChannelMovie movie;
        movie.name = QStringLiteral("Catalogue Name");
        QCOMPARE(CastLookup::movieTitle(details, movie), QStringLiteral("Catalogue Name"));
        // Once movieData carries a name, it overrides the catalogue name used just above.
        details.movieData = MovieData();
        details.movieData->name = QStringLiteral("Details Name");
        QCOMPARE(CastLookup::movieTitle(details, movie), QStringLiteral("Details Name"));
        // With both names reset the title is empty, not a placeholder.
        details.movieData->name.reset();
        movie.name.reset();
        QCOMPARE(CastLookup::movieTitle(details, movie), QString());

        SerieDetails serie;
        ChannelSerie entry;
        entry.name = QStringLiteral("Entry");
        // seriesTitle uses the catalogue entry only while info is absent.
        QCOMPARE(CastLookup::seriesTitle(serie, entry), QStringLiteral("Entry"));
        serie.info = InfoSerie();
        serie.info->name = QStringLiteral("null"); // the reply left the name out
        // A present info whose name is "null" gives an empty title rather than falling back to the
        // entry's name.
        QCOMPARE(CastLookup::seriesTitle(serie, entry), QString());
        serie.info->name = QStringLiteral("Named");
        QCOMPARE(CastLookup::seriesTitle(serie, entry), QStringLiteral("Named"));
    }

    // The rows expect one decimal, rounded and kept even for whole numbers: 7.26 becomes "7.3",
    // 8.0 "8.0", 0.0 "0.0".
    void ratingText_data()
    {
        QTest::addColumn<double>("rating");
        QTest::addColumn<QString>("text");
        QTest::newRow("rounded") << 7.26 << "7.3";
        QTest::newRow("whole") << 8.0 << "8.0";
        QTest::newRow("zero") << 0.0 << "0.0";
    }
    void ratingText()
    {
        QFETCH(double, rating);
        // ratingText is called on the class, so no section object is built.
        QTEST(TmdbCastSection::ratingText(rating), "text");
    }
};

// Runs the tests under a core application with no GUI; nothing here opens a window.
QTEST_GUILESS_MAIN(tst_DetailsFocus)
#include "tst_DetailsFocus.moc"
