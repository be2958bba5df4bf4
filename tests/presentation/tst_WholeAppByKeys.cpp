// The whole application through the real shell and the demo service, by the remote's keys alone
// (letters only where a field asks for text), in Arabic (the default, right to left) and in
// English. The parent's road: pairing, the hub, live, a movie with its resume question, an
// episode, favourites, continue-watching, search, settings and sign-out. The child's road, from
// the child area's entry: child selection, the kid home, YouTube, a game, a storybook, and the end
// of the child's screen time. Each step checks the page stack and what the demo service was asked.
#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "logic/player/MpvProfile.h"
#include "logic/player/MpvVideoController.h"
#include "platform/core/Clock.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/EmbeddedYoutubePlayer.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/ToastHost.h"
#include "platform/ui/ZelkaApplication.h"
#include "presentation/MyApp.h"
#include "presentation/StartRoute.h"
#include "presentation/screens/children/ChildSelectionScreen.h"
#include "presentation/screens/comics/ComicsScreen.h"
#include "presentation/screens/comics/StorybookPager.h"
#include "presentation/screens/comics/StorybookViewer.h"
#include "presentation/screens/details/MovieContent.h"
#include "presentation/screens/details/SerieContent.h"
#include "presentation/screens/games/GameDetailScreen.h"
#include "presentation/screens/games/GamesScreen.h"
#include "presentation/screens/games/MatchCardView.h"
#include "presentation/screens/games/MemoryMatchScreen.h"
#include "presentation/screens/live/LiveCategoriesScreen.h"
#include "presentation/screens/live/LiveFullscreenControls.h"
#include "presentation/screens/live/LivePlayerPanel.h"
#include "presentation/screens/player/FsBtn.h"
#include "presentation/screens/player/LivePlayerScreen.h"
#include "presentation/screens/player/MoviePlayerScreen.h"
#include "presentation/screens/player/PlayerScreenBase.h"
#include "presentation/screens/player/ResumeChoiceDialog.h"
#include "presentation/screens/player/SeriesPlayerScreen.h"
#include "presentation/screens/player/StreamPlayerPage.h"
#include "presentation/screens/search/GlobalSearchScreen.h"
#include "presentation/screens/settings/SettingsScreen.h"
#include "presentation/screens/start/ParentLoginScreen.h"
#include "presentation/screens/tv/FavouriteScreen.h"
#include "presentation/kit/TileView.h"
#include "presentation/kit/SectionPosterTile.h"
#include "presentation/screens/tv/TvHubScreen.h"
#include "presentation/screens/tv/WatchHistoryScreen.h"
#include "presentation/screens/vod/MovieCategoriesScreen.h"
#include "presentation/screens/vod/SeriesCategoriesScreen.h"
#include "presentation/screens/welcome/WelcomeAppBar.h"
#include "presentation/screens/welcome/WelcomePill.h"
#include "presentation/screens/welcome/WelcomeScreen.h"
#include "presentation/screens/youtube/YoutubeChannelScreen.h"
#include "presentation/screens/youtube/YoutubeChannelYearVideosScreen.h"
#include "presentation/screens/youtube/YoutubePlayerScreen.h"
#include "presentation/screens/youtube/YoutubeScreen.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "presentation/widgets/PinKeypad.h"
#include "presentation/widgets/player/AppVideoView.h"
#include "presentation/widgets/player/PlayerSurface.h"
#include "repository/api/BackendClient.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LanguageLocale.h"
#include "repository/locale/LocaleApi.h"
#include "support/DemoService.h"
#include "support/TempStore.h"
#include "support/ui/EndToEndSupport.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/YoutubeStandIn.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Anchors only the start, so whatever follows the pattern on a log line is allowed. For example,
// "GET /api/telegram/posts.* 200" matches a line that begins with that request and ends in
// anything.
QRegularExpression line(const QString &pattern) { return QRegularExpression(QStringLiteral("^") + pattern); }

// A request line of the demo's log for the player API's action.
QRegularExpression action(const char *name)
{
    // The name goes into the pattern unescaped, so it must be a plain identifier. Requiring " 200"
    // right after the name keeps one action from matching another that starts with it:
    // action("get_series") matches "...action=get_series 200" but not "...action=get_series_info
    // 200".
    return line(QStringLiteral("GET /player_api\\.php\\?action=%1 200").arg(QLatin1String(name)));
}

// Letters as a keyboard sends them: with their text and no key code of their own (a space has one).
void type(const QString &text)
{
    for (const QChar letter : text) {
        // Only a space gets its own key code. Every other character goes out as Key_unknown
        // carrying the character as event text, which is what a text field reads.
        const Qt::Key code = letter == u' ' ? Qt::Key_Space : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(letter));
        // The focus widget is looked up again for each press and each release, so if focus moves
        // partway through, the rest of the text goes to the new owner.
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
}

// The navigator's pages come to be exactly these routes, bottom first.
bool stackIs(Navigator *nav, const QStringList &routes)
{
    // Polls the stack while processing events for up to 20 seconds. The comparison is exact and
    // ordered, so an extra page or a swapped order also counts as a miss.
    const bool reached = QTest::qWaitFor([&] { return nav->stackRouteNames() == routes; }, 20000);
    // Logs only on timeout, with the stack as it actually stands (routes joined by spaces), so a
    // failing QVERIFY shows where the walk ended up.
    if (!reached) qWarning("page stack: %s", qPrintable(nav->stackRouteNames().join(u' ')));
    return reached;
}

} // namespace

// Qt Test runs initTestCase once, then each road once per row of its _data slot, calling cleanup
// after every row, and finally cleanupTestCase. Both roads share the demo, the temporary
// directories and the language state held in the fields.
class tst_WholeAppByKeys final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void parentRoad_data();
    void parentRoad();
    void childRoad_data();
    void childRoad();

private:
    // The demo service for this row, its sample data as shipped or with the first child (يوسف)
    // speaking English; the app pointed at it.
    bool startDemo(bool englishChild);
    // Forward and backward in reading order: left and right swap under right to left.
    int forward() const { return m_rtl ? Qt::Key_Left : Qt::Key_Right; }
    // Used wherever a step means "toward the next item". The Arabic rows get the physical Right
    // key for backward, and the English rows get Left.
    int backward() const { return m_rtl ? Qt::Key_Right : Qt::Key_Left; }
    // On the pairing screen: in English, the language button (up, OK) first; then the code.
    void pairByKeys(MyApp *app, bool english);
    // The hub's header button of that index, by up and the arrows from wherever the focus is.
    void toHeaderButton(TvHubScreen *hub, int index);
    // Back, until the page is no longer the player (its controls may take the first back).
    void backFromPlayer(Navigator *nav, Page *player);
    // Waits for a request of the demo's log; on failure the log says what came instead.
    bool asked(const QRegularExpression &request, int timeoutMs = 20000);
    // Requests the demo answered with an error since the last clearRequests().
    QStringList refusals() const;
    // Saves a picture of the window named after the row's language and the step. It doesn't check
    // anything.
    void shot(QWidget *window, const QString &step);

    // A fresh demo service is created by startDemo for each row and destroyed in cleanup. The
    // helpers that read its request log must only run while it exists.
    std::unique_ptr<DemoService> m_demo;
    // Directory handed to the player profile as its cache. It lasts for the whole test case.
    QTemporaryDir m_cache;
    // Holds the variant sample data built in initTestCase: links to the shipped files plus a
    // rewritten family.json.
    QTemporaryDir m_data;
    // The row's language code, set at the start of each road. shot uses its first two letters and
    // pairByKeys compares the stored parent language to it.
    QString m_language;
    // Starts as true because the app starts right to left. pairByKeys updates it from the app's
    // actual direction once the language step is done.
    bool m_rtl = true;
};

void tst_WholeAppByKeys::initTestCase()
{
    // A missing demo binary fails the test when the build is meant to include the service, and
    // only skips it otherwise.
    const QString binary = DemoService::binary();
    if (!QFileInfo::exists(binary)) {
        const QString missing = QStringLiteral("demo service not built (%1)").arg(binary);
        if (DemoService::partOfTheBuild()) QFAIL(qPrintable(missing));
        QSKIP(qPrintable(missing));
    }
    // Installed once for the whole case and removed in cleanupTestCase, so every shell built by
    // both roads talks to the same system backend.
    SystemInterface::setBackend(std::make_unique<QuietBackend>());
    // A one-minute delay for the player screens, reset to the default (nullopt) in
    // cleanupTestCase.
    PlayerScreenBase::setHideDelay(std::chrono::milliseconds(60000));
    // The same engine settings with a null sound output: a test host has no sound device.
    const QString cache = m_cache.path();
    // The cache path is captured by value, so the factory doesn't depend on the lambda's caller.
    // Every player screen built after this gets a controller from this profile with sound output
    // set to null.
    PlayerScreenBase::setControllerFactory([cache](const QString &url, std::optional<AppVideoValue::Duration> s) {
        MpvProfile profile = MpvProfile::iptv(cache);
        profile.set("ao", "null");
        return std::shared_ptr<AppVideoController>(MpvVideoController::create(url, s, profile));
    });

    // The sample data with يوسف's interface in English: links to the shipped files but the family.
    const QDir source(DemoService::dataDir());
    QVERIFY(source.exists());
    // Every entry except family.json becomes a link, so the variant directory follows the shipped
    // data without copying it. If any link can't be made, the case stops here.
    for (const QString &name : source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name == QLatin1String("family.json")) continue;
        QVERIFY(QFile::link(source.filePath(name), m_data.filePath(name)));
    }
    QFile family(source.filePath(QStringLiteral("family.json")));
    QVERIFY(family.open(QIODevice::ReadOnly));
    QByteArray text = family.readAll();
    const QByteArray arabic("\"ui_language\": \"ar_SA\"");
    // Requiring exactly one occurrence means the replace below changes exactly that one field. If
    // the shipped file ever spells it differently or carries it twice, the test fails here and
    // doesn't run on unchanged data.
    QCOMPARE(text.count(arabic), 1);
    text.replace(arabic, "\"ui_language\": \"en_US\"");
    QFile variant(m_data.filePath(QStringLiteral("family.json")));
    QVERIFY(variant.open(QIODevice::WriteOnly));
    // write returns the byte count actually written, so a short write fails instead of leaving a
    // truncated family file for the English child row.
    QCOMPARE(variant.write(text), qint64(text.size()));
}

// Runs after every row, including a failed one, so the next row starts with the real clock, the
// default start route, the default backend address and no demo process.
void tst_WholeAppByKeys::cleanup()
{
    Clock::setInstance(nullptr);
    StartRoute::reset();
    BackendClient::restoreBaseUrl();
    // Destroying the demo service ends this row's process. A later row's startDemo builds a new
    // one.
    m_demo.reset();
}

void tst_WholeAppByKeys::cleanupTestCase()
{
    PlayerScreenBase::setControllerFactory({});
    PlayerScreenBase::setHideDelay(std::nullopt);
    SystemInterface::setBackend(nullptr);
}

// Only the English child row passes the variant directory. Every other row starts the demo on its
// shipped data.
bool tst_WholeAppByKeys::startDemo(bool englishChild)
{
    m_demo = std::make_unique<DemoService>();
    QString error;
    if (!m_demo->start(&error, englishChild ? m_data.path() : QString())) {
        qWarning("demo service: %s", qPrintable(error));
        return false;
    }
    // Points the app's backend client at this demo's address. cleanup restores the previous
    // address.
    BackendClient::setBaseUrl(m_demo->baseUrl().toString());
    // Each row's demo is a new service, so images cached in memory by an earlier row are dropped
    // rather than reused.
    NetworkImageLoader::instance().clearMemoryCache();
    return true;
}

// Pairing must start from a stack holding only the login page with the code field focused, and the
// app must still be right to left at that point. The English choice flips it to left to right
// before any code is typed.
void tst_WholeAppByKeys::pairByKeys(MyApp *app, bool english)
{
    Navigator *nav = app->navigator();
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/parent-login")}, 20000);
    auto *login = qobject_cast<ParentLoginScreen *>(nav->currentPage());
    QVERIFY(login);
    QTRY_VERIFY(login->codeFieldHasFocus());
    QCOMPARE(app->layoutDirection(), Qt::RightToLeft);
    if (english) {
        // Up moves from the code field to the language button. OK on that button switches the
        // direction, and Down returns to the code field, which must have focus again before
        // typing.
        remote(app, Qt::Key_Up);
        QVERIFY(login->languageButtonHasFocus());
        remote(app, Qt::Key_Select);
        QTRY_COMPARE(app->layoutDirection(), Qt::LeftToRight);
        remote(app, Qt::Key_Down);
        QTRY_VERIFY(login->codeFieldHasFocus());
    }
    // Read from the app rather than from the row, so forward and backward follow whatever
    // direction the pairing screen actually left.
    m_rtl = app->layoutDirection() == Qt::RightToLeft;
    shot(app, QStringLiteral("pairing"));
    // Iterates the six characters of the literal (the terminator is not part of the byte array),
    // clicking each one into whatever widget has focus.
    for (const char c : QByteArray("ZELKA1")) QTest::keyClick(QApplication::focusWidget(), c);
    // A successful pairing replaces the whole stack with the hub, so the login page must be gone
    // and "/tv" alone must remain.
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/tv")}, 20000);
    QVERIFY(asked(line(QStringLiteral("POST /api/devices/pair 201"))));
    QVERIFY(asked(line(QStringLiteral("GET /player_api\\.php \\(login\\) 200"))));
    // The language shown during pairing must be stored as the parent's language under this key:
    // Arabic untouched, or English as chosen.
    QCOMPARE(KeyValueStore::app()->readText(QStringLiteral("parent_language_code")),
             std::optional<QString>(m_language));
}

void tst_WholeAppByKeys::toHeaderButton(TvHubScreen *hub, int index)
{
    // Goes up only when the focus is outside the header, so calling this while already in the
    // header doesn't move the focus out of it.
    if (!hub->focusModel().inHeader()) remote(hub->window(), Qt::Key_Up);
    QVERIFY(hub->focusModel().inHeader());
    // Each loop is capped at eight presses, so a header shorter than the index ends at the
    // QCOMPARE rather than looping forever. For example, from button 0 to index 4 this sends four
    // forward presses.
    for (int i = 0; i < 8 && hub->focusModel().topIndex < index; ++i) remote(hub->window(), forward());
    for (int i = 0; i < 8 && hub->focusModel().topIndex > index; ++i) remote(hub->window(), backward());
    QCOMPARE(hub->focusModel().topIndex, index);
}

void tst_WholeAppByKeys::backFromPlayer(Navigator *nav, Page *player)
{
    // At most three backs, each followed by up to two seconds of waiting. The result of the wait
    // is discarded because the loop condition checks the page again.
    for (int i = 0; i < 3 && nav->currentPage() == player; ++i) {
        remote(nav->window(), Qt::Key_Back);
        (void)QTest::qWaitFor([&] { return nav->currentPage() != player; }, 2000);
    }
    // Fails only if three backs still leave the player on top.
    QVERIFY(nav->currentPage() != player);
}

bool tst_WholeAppByKeys::asked(const QRegularExpression &request, int timeoutMs)
{
    // On timeout, the warning lists every request logged since the last clearRequests, so the
    // failure shows what was asked instead.
    if (m_demo->waitForRequest(request, timeoutMs)) return true;
    qWarning("no request %s among:\n%s", qPrintable(request.pattern()), qPrintable(m_demo->requests().join(u'\n')));
    return false;
}

QStringList tst_WholeAppByKeys::refusals() const
{
    // Matches a 4xx or 5xx status preceded by a space and followed by a space or the line's end.
    // "GET /x 404" matches, but " 4000" inside other text doesn't, because a fourth digit follows.
    return m_demo->requestsMatching(QRegularExpression(QStringLiteral(" [45]\\d\\d( |$)")));
}

void tst_WholeAppByKeys::shot(QWidget *window, const QString &step)
{
    // For example, the Arabic row's hub step is saved as "whole-app-ar-hub".
    Screenshot::save(window, QStringLiteral("whole-app-%1-%2").arg(m_language.left(2), step));
}

void tst_WholeAppByKeys::parentRoad_data()
{
    // query is what the search field receives. found is the exact name the first result and its
    // details page must carry.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("found");
    // Each row's query is written differently from the expected name, so the row checks that the
    // search still finds the title under that spelling.
    QTest::newRow("arabic") << QStringLiteral("ar_SA") << QStringLiteral("مغامرات الفضاء")
                            << QStringLiteral("مُغَامَرَاتُ الفَضَاءِ");
    QTest::newRow("english") << QStringLiteral("en_US") << QStringLiteral("owl school") << QStringLiteral("Owl School");
}

// Arabic as it comes (the default); English chosen by keys on the pairing screen, which the app
// then keeps as the parent's language.
void tst_WholeAppByKeys::parentRoad()
{
    QFETCH(QString, language);
    QFETCH(QString, query);
    QFETCH(QString, found);
    m_language = language;
    // Timed only for the qInfo line at the end of the road.
    QElapsedTimer road;
    road.start();
    // Kept for the whole row, so everything the shell stores during the road shares one store
    // until the function returns.
    TempStore store;
    QVERIFY(startDemo(false));
    // The shell is destroyed when the road returns, before cleanup runs.
    std::unique_ptr<MyApp> app = startedShell();
    QVERIFY(app);
    Navigator *nav = app->navigator();
    QWidget *window = app.get();

    // Pairing, by the demo code.
    pairByKeys(app.get(), language == QLatin1String("en_US"));
    // QVERIFY inside pairByKeys only returns from that helper, so the road has to check the
    // failure itself and stop here.
    if (QTest::currentTestFailed()) return;
    QCOMPARE(getSavedLanguageCode(), language);
    auto *hub = qobject_cast<TvHubScreen *>(nav->currentPage());
    QVERIFY(hub);
    QTRY_VERIFY_WITH_TIMEOUT(hub->postsLoaded(), 20000);
    QTRY_VERIFY(hub->hasFocus());
    // The hub's posts must have come from the demo before the hub counts as ready.
    QVERIFY(asked(line(QStringLiteral("GET /api/telegram/posts.* 200"))));
    // The catalogues' categories, asked for ahead by the hub.
    QVERIFY(asked(action("get_live_categories")));
    QVERIFY(asked(action("get_vod_categories")));
    QVERIFY(asked(action("get_series_categories")));
    shot(window, QStringLiteral("hub"));
    // Checked once per section, so a refused request is reported near the step that caused it. The
    // list is built again for the failure message.
    QVERIFY2(refusals().isEmpty(), qPrintable(refusals().join(u'\n')));

    // Live: a category opened, a channel of it played to a real frame, made a favourite by its
    // full-screen heart, back to the hub. (The hub has asked for the live catalogue already.)
    QCOMPARE(hub->focusModel().circleIndex, 0);
    remote(window, Qt::Key_Select);
    QVERIFY(stackIs(nav, {QStringLiteral("/tv"), QStringLiteral("/categories-live")}));
    auto *live = qobject_cast<LiveCategoriesScreen *>(nav->currentPage());
    QVERIFY(live);
    QTRY_VERIFY(live->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(!live->categories().isEmpty() && !live->channels().isEmpty(), 30000);
    QVERIFY(asked(action("get_live_streams")));
    // The categories lie backwards of the channels.
    remote(window, backward());
    QCOMPARE(live->focus().zone, 0);
    remote(window, Qt::Key_Down);
    QCOMPARE(live->focus().categoryIndex, 1);
    const QString category = live->categories().at(1).categoryId;
    // Cleared before choosing the category, so the get_live_streams asked for next comes from this
    // choice and not from the screen's first load.
    m_demo->clearRequests();
    remote(window, Qt::Key_Select);
    // Waits for loading to end and for the first channel to belong to the chosen category, so the
    // old category's channels can't satisfy the check.
    QTRY_VERIFY_WITH_TIMEOUT(!live->isChannelsLoading() && !live->channels().isEmpty()
                                 && live->channels().first().categoryId == category, 20000);
    QVERIFY(asked(action("get_live_streams")));
    // Choosing a category moves the focus to the channel list, zone 1.
    QCOMPARE(live->focus().zone, 1);
    remote(window, Qt::Key_Down);
    QCOMPARE(live->focus().channelIndex, 1);
    // Taken from the filtered list before OK. Its stream id and name are compared later in the
    // player, the stream request and the favourites list.
    const ChannelLive chosen = live->filteredChannels().at(1);
    remote(window, Qt::Key_Select);
    QTRY_COMPARE_WITH_TIMEOUT(live->playingChannel()->streamId, chosen.streamId, 20000);
    // Three separate waits in turn: the chosen channel set as playing, its controller reporting
    // playing, and the video surface holding a frame.
    QTRY_VERIFY_WITH_TIMEOUT(live->controller() && live->controller()->value().isPlaying, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(live->playerPanel()->player()->videoView()
                                 && live->playerPanel()->player()->videoView()->surface()->hasFrame(), 30000);
    // The backslashes match literal asterisks in the two path segments of the log line, followed
    // by the stream id. The status may be 200 or 206.
    QVERIFY(asked(line(QStringLiteral("GET /\\*\\*\\*/\\*\\*\\*/%1 20[06]").arg(chosen.streamId)), 30000));
    // Full screen; the heart (the one hollow icon of the lower row) lies forward of play.
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(live->fullscreenControls() && live->fullscreenControls()->hasFocus());
    LiveFullscreenControls *controls = live->fullscreenControls();
    // Looks up the focused button on every call. It counts as the heart only in the lower row (row
    // 1) with the Regular icon style.
    const auto onHeart = [&] {
        FsBtn *b = controls->button(controls->focusRow(), controls->focusColumn());
        return controls->focusRow() == 1 && b && b->iconStyle() == FaIcon::Style::Regular;
    };
    // At most four steps forward. If the heart isn't reached within that, the QVERIFY below fails.
    for (int i = 0; i < 4 && !onHeart(); ++i) remote(window, forward());
    QVERIFY(onHeart());
    remote(window, Qt::Key_Select);
    // After OK the controls must report the channel as a favourite. The favourites section relies
    // on this.
    QTRY_VERIFY(controls->isFavourite());
    shot(window, QStringLiteral("live-fullscreen"));
    // The first back leaves full screen but stays on the live page. The second back leaves the
    // page.
    remote(window, Qt::Key_Back);
    QTRY_VERIFY(!live->isFullscreen());
    QTRY_VERIFY(live->hasFocus());
    QCOMPARE(nav->currentPage(), live);
    remote(window, Qt::Key_Back);
    QVERIFY(stackIs(nav, {QStringLiteral("/tv")}));
    QTRY_VERIFY(hub->hasFocus());
    // Once live is left, the screen may no longer be kept on.
    QTRY_VERIFY(!SystemInterface::isScreenKeptOn());
    QVERIFY2(refusals().isEmpty(), qPrintable(refusals().join(u'\n')));

    // Movies: the first poster's details, played to a frame, back with its position saved; the
    // next play asks, and "continue" plays on from there.
    m_demo->clearRequests();
    // One step forward from the live circle reaches circle 1, movies.
    remote(window, forward());
    QCOMPARE(hub->focusModel().circleIndex, 1);
    remote(window, Qt::Key_Select);
    QVERIFY(stackIs(nav, {QStringLiteral("/tv"), QStringLiteral("/categories-movie")}));
    auto *movies = qobject_cast<MovieCategoriesScreen *>(nav->currentPage());
    QVERIFY(movies);
    QTRY_VERIFY(movies->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(!movies->isLoading() && !movies->movies().isEmpty(), 30000);
    QVERIFY(asked(action("get_vod_streams")));
    remote(window, forward());
    QCOMPARE(movies->focus().zone, 1);
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<MovieContent *>(nav->currentPage()));
    auto *details = qobject_cast<MovieContent *>(nav->currentPage());
    // Exactly three pages at this point: the hub, the movie categories and the details.
    QVERIFY2(nav->stackRouteNames().size() == 3, qPrintable(nav->stackRouteNames().join(u',')));
    QTRY_VERIFY(details->hasFocus());
    // Waits for the details to switch to their Page view. canPlay is checked after that.
    QTRY_COMPARE_WITH_TIMEOUT(details->view(), DetailsView::Page, 30000);
    QVERIFY(asked(action("get_vod_info")));
    QVERIFY(details->canPlay());
    // Dereferenced without a check. canPlay, verified just above, is what this relies on.
    const QString movieId = *details->movie().streamId;
    const QString movieTitle = details->movie().name.value_or(QString());
    // Finishes the animations so the screenshot shows the settled page.
    details->finishAnimations();
    shot(window, QStringLiteral("movie-details"));
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<MoviePlayerScreen *>(nav->currentPage()));
    // The first play has no saved position, so no resume question may open.
    QVERIFY(!nav->topDialog());
    auto *moviePlayer = qobject_cast<MoviePlayerScreen *>(nav->currentPage());
    QVERIFY(playsToAFrame(moviePlayer));
    // The extension is left open (\w+), because only the stream id is known here.
    const QRegularExpression movieStream = line(QStringLiteral("GET /movie/\\*\\*\\*/\\*\\*\\*/%1\\.\\w+ 20[06]").arg(movieId));
    QVERIFY(asked(movieStream, 30000));
    QTRY_VERIFY(moviePlayer->hasFocus());
    backFromPlayer(nav, moviePlayer);
    QTRY_COMPARE(nav->currentPage(), details);
    // The continue-watching state is read straight from the registry so the saved position can be
    // compared with what the player does next.
    WatchingCubit *watching = HolderRegistry::current()->get<WatchingCubit>();
    QTRY_VERIFY(!watching->state()->movies.isEmpty());
    const WatchingModel saved = watching->state()->movies.first();
    QCOMPARE(saved.streamId, movieId);
    // Checked in seconds: the resume step multiplies this by 1000, so for example 3.5 means the
    // player must reach 3500 ms.
    QVERIFY2(saved.sliderValue >= 2, qPrintable(QString::number(saved.sliderValue)));
    QTRY_VERIFY(details->hasFocus());
    m_demo->clearRequests();
    // A second OK key. The saved position now makes play ask first, so the resume dialog must be
    // on top.
    remote(window, Qt::Key_Enter);
    QTRY_VERIFY(qobject_cast<ResumeChoiceDialog *>(nav->topDialog()));
    shot(window, QStringLiteral("movie-resume"));
    // OK on the dialog without moving takes the choice the road expects to continue from the saved
    // spot.
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<MoviePlayerScreen *>(nav->currentPage()));
    moviePlayer = qobject_cast<MoviePlayerScreen *>(nav->currentPage());
    // Resuming must put playback at or past the saved point. For example, a saved 4.2 requires a
    // position of at least 4200 ms within forty seconds.
    QTRY_VERIFY_WITH_TIMEOUT(moviePlayer->position() >= std::chrono::milliseconds(qint64(saved.sliderValue * 1000)), 40000);
    QVERIFY(asked(movieStream, 30000));
    QTRY_VERIFY(moviePlayer->hasFocus());
    backFromPlayer(nav, moviePlayer);
    QTRY_COMPARE(nav->currentPage(), details);
    QTRY_VERIFY(details->hasFocus());
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), movies);
    QTRY_VERIFY(movies->hasFocus());
    remote(window, Qt::Key_Back);
    QVERIFY(stackIs(nav, {QStringLiteral("/tv")}));
    QTRY_VERIFY(hub->hasFocus());
    QVERIFY2(refusals().isEmpty(), qPrintable(refusals().join(u'\n')));

    // Series: the first series' details, down to its first episode, which plays.
    m_demo->clearRequests();
    // Circle 2 is series, reached by one more forward step from movies.
    remote(window, forward());
    QCOMPARE(hub->focusModel().circleIndex, 2);
    remote(window, Qt::Key_Select);
    QVERIFY(stackIs(nav, {QStringLiteral("/tv"), QStringLiteral("/categories-series")}));
    auto *series = qobject_cast<SeriesCategoriesScreen *>(nav->currentPage());
    QVERIFY(series);
    QTRY_VERIFY(series->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(!series->isLoading() && !series->series().isEmpty(), 30000);
    QVERIFY(asked(action("get_series")));
    remote(window, forward());
    QCOMPARE(series->focus().zone, 1);
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<SerieContent *>(nav->currentPage()));
    auto *serie = qobject_cast<SerieContent *>(nav->currentPage());
    QTRY_VERIFY(serie->hasFocus());
    QTRY_COMPARE_WITH_TIMEOUT(serie->view(), DetailsView::Page, 30000);
    QVERIFY(asked(action("get_series_info")));
    QVERIFY(!serie->episodes().isEmpty());
    // Down until the focus leaves zone 0, at most twenty times, however many controls the page
    // shows above the seasons.
    for (int i = 0; i < 20 && serie->focus().zone == 0; ++i) remote(window, Qt::Key_Down);
    QCOMPARE(serie->focus().zone, 1);
    // One more Down reaches the episodes, zone 2, with the first episode focused.
    remote(window, Qt::Key_Down);
    QCOMPARE(serie->focus().zone, 2);
    QCOMPARE(serie->focus().episodeIndex, 0);
    const Episode episode = serie->episodes().first();
    serie->finishAnimations();
    shot(window, QStringLiteral("series-details"));
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<SeriesPlayerScreen *>(nav->currentPage()));
    auto *episodePlayer = qobject_cast<SeriesPlayerScreen *>(nav->currentPage());
    QCOMPARE(episodePlayer->episodeIndex(), 0);
    QVERIFY(playsToAFrame(episodePlayer));
    QVERIFY(asked(
        line(QStringLiteral("GET /series/\\*\\*\\*/\\*\\*\\*/%1\\.%2 20[06]").arg(episode.id, episode.containerExtension)), 30000));
    QTRY_VERIFY(episodePlayer->hasFocus());
    backFromPlayer(nav, episodePlayer);
    QTRY_COMPARE(nav->currentPage(), serie);
    QTRY_VERIFY(!watching->state()->series.isEmpty());
    // The episode just watched must be the newest series entry of continue-watching.
    QCOMPARE(watching->state()->series.first().streamId, episode.id);
    QTRY_VERIFY(serie->hasFocus());
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), series);
    remote(window, Qt::Key_Back);
    QVERIFY(stackIs(nav, {QStringLiteral("/tv")}));
    QTRY_VERIFY(hub->hasFocus());
    QVERIFY2(refusals().isEmpty(), qPrintable(refusals().join(u'\n')));

    // Favourites, the header's second button: the channel made a favourite above.
    remote(window, Qt::Key_Up);
    QCOMPARE(hub->focusModel().topIndex, 0);
    toHeaderButton(hub, 1);
    remote(window, Qt::Key_Select);
    QVERIFY(stackIs(nav, {QStringLiteral("/tv"), QStringLiteral("/favourite")}));
    auto *favourites = qobject_cast<FavouriteScreen *>(nav->currentPage());
    QVERIFY(favourites);
    QTRY_VERIFY(favourites->hasFocus());
    QTRY_COMPARE(favourites->contentShown(), QStringLiteral("items"));
    // Exactly one item, because the live channel is the only favourite made on this road.
    QCOMPARE(favourites->itemsView()->count(), 1);
    QCOMPARE(favourites->shownEntries().first().title, chosen.name);
    remote(window, forward());
    // One step forward moves the focus from the sidebar into the items, zone 2.
    QCOMPARE(favourites->focus().zone, 2);
    shot(window, QStringLiteral("favourites"));
    // OK plays it.
    m_demo->clearRequests();
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<LivePlayerScreen *>(nav->currentPage()));
    auto *favouritePlayer = qobject_cast<LivePlayerScreen *>(nav->currentPage());
    // Favourites play in a live player page pushed on top: the hub, favourites and the player.
    QVERIFY2(nav->stackRouteNames().size() == 3, qPrintable(nav->stackRouteNames().join(u',')));
    QTRY_VERIFY_WITH_TIMEOUT(favouritePlayer->videoView() && favouritePlayer->videoView()->surface()->hasFrame(), 30000);
    QVERIFY(asked(line(QStringLiteral("GET /\\*\\*\\*/\\*\\*\\*/%1 20[06]").arg(chosen.streamId)), 30000));
    QTRY_VERIFY(favouritePlayer->hasFocus());
    backFromPlayer(nav, favouritePlayer);
    QTRY_COMPARE(nav->currentPage(), favourites);
    QTRY_VERIFY(favourites->hasFocus());
    // Coming back must return the focus to the items it left from, not to the sidebar.
    QCOMPARE(favourites->focus().zone, 2);
    remote(window, Qt::Key_Back);
    QVERIFY(stackIs(nav, {QStringLiteral("/tv")}));
    QTRY_VERIFY(hub->hasFocus());

    // Continue-watching, the third: the movie and the episode watched above.
    toHeaderButton(hub, 2);
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<WatchHistoryScreen *>(nav->currentPage()));
    auto *history = qobject_cast<WatchHistoryScreen *>(nav->currentPage());
    // Two pages: the hub and the history screen.
    QVERIFY2(nav->stackRouteNames().size() == 2, qPrintable(nav->stackRouteNames().join(u',')));
    QTRY_VERIFY(history->hasFocus());
    QTRY_COMPARE(history->contentShown(), QStringLiteral("items"));
    const auto titlesShown = [&] {
        QStringList titles;
        for (const PosterTileData &item : history->shownEntries()) titles << item.title;
        return titles;
    };
    // The movies' section first, in the sidebar; down to the series' section.
    QCOMPARE(history->focus().zone, 1);
    QCOMPARE(history->focus().section, 0);
    // The movies' section lists only the movie played above, under its details title.
    QVERIFY2(titlesShown() == QStringList{movieTitle}, qPrintable(titlesShown().join(u',')));
    remote(window, Qt::Key_Down);
    QCOMPARE(history->focus().section, 1);
    QTRY_COMPARE(history->contentShown(), QStringLiteral("items"));
    // The episode's entry title comes from the watching state rather than from the details page,
    // since that is the title the history shows.
    const QString episodeEntry = watching->state()->series.first().title;
    QVERIFY2(titlesShown() == QStringList{episodeEntry}, qPrintable(titlesShown().join(u',')));
    shot(window, QStringLiteral("continue-watching"));
    // Into the entry, OK: the question, "continue", the episode plays on from where it was left.
    m_demo->clearRequests();
    // Read before playing, because playing from here can update the saved position.
    const double episodeAt = watching->state()->series.first().sliderValue;
    remote(window, forward());
    QCOMPARE(history->focus().zone, 2);
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<ResumeChoiceDialog *>(nav->topDialog()));
    remote(window, Qt::Key_Select);
    // Continuing an episode from the history opens the movie player page, not the series player.
    QTRY_VERIFY(qobject_cast<MoviePlayerScreen *>(nav->currentPage()));
    auto *resumed = qobject_cast<MoviePlayerScreen *>(nav->currentPage());
    QVERIFY2(nav->stackRouteNames().size() == 3, qPrintable(nav->stackRouteNames().join(u',')));
    // Same rule as the movie: the position must reach the saved seconds times 1000.
    QTRY_VERIFY_WITH_TIMEOUT(resumed->position() >= std::chrono::milliseconds(qint64(episodeAt * 1000)), 40000);
    QVERIFY(asked(
        line(QStringLiteral("GET /series/\\*\\*\\*/\\*\\*\\*/%1\\.%2 20[06]").arg(episode.id, episode.containerExtension)), 30000));
    QTRY_VERIFY(resumed->hasFocus());
    backFromPlayer(nav, resumed);
    QTRY_COMPARE(nav->currentPage(), history);
    QTRY_VERIFY(history->hasFocus());
    remote(window, Qt::Key_Back);
    QVERIFY(stackIs(nav, {QStringLiteral("/tv")}));
    QTRY_VERIFY(hub->hasFocus());

    // Search, the fifth: the query typed into the field, the search button, the first result opens.
    m_demo->clearRequests();
    // Index 4 is the fifth header button. The walk starts from wherever the hub left the focus.
    toHeaderButton(hub, 4);
    remote(window, Qt::Key_Select);
    QVERIFY(stackIs(nav, {QStringLiteral("/tv"), QStringLiteral("/global-search")}));
    auto *search = qobject_cast<GlobalSearchScreen *>(nav->currentPage());
    QVERIFY(search);
    // Opening search puts the focus straight in the search field, so typing needs no extra key.
    QTRY_VERIFY(search->appBar()->searchField()->hasFocus());
    type(query);
    // The screen's query must equal exactly what was typed.
    QCOMPARE(search->query(), query);
    // OK in the field hands the focus back to the screen, so the app bar's buttons can be reached
    // by the arrows.
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(search->hasFocus());
    remote(window, forward());
    // The search button is app-bar index 2, one step forward of the field.
    QCOMPARE(search->focus().appBarIndex, 2);
    remote(window, Qt::Key_Select);
    // Given sixty seconds because the search goes through the catalogues.
    QTRY_VERIFY_WITH_TIMEOUT(search->hasSearched(), 60000);
    QVERIFY(!search->results().isEmpty());
    QCOMPARE(search->results().first().name(), found);
    // A finished search moves the focus to the results, zone 1, so the next OK opens the first
    // result.
    QCOMPARE(search->focus().zone, 1);
    shot(window, QStringLiteral("search"));
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<MovieContent *>(nav->currentPage()));
    auto *result = qobject_cast<MovieContent *>(nav->currentPage());
    // The details opened must be for the name the row expects, not only for some first result.
    QCOMPARE(result->movie().name, std::optional<QString>(found));
    QVERIFY2(nav->stackRouteNames().size() == 3, qPrintable(nav->stackRouteNames().join(u',')));
    QVERIFY(asked(action("get_vod_info")));
    QTRY_VERIFY(result->hasFocus());
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), search);
    QTRY_VERIFY(search->hasFocus());
    remote(window, Qt::Key_Back);
    QVERIFY(stackIs(nav, {QStringLiteral("/tv")}));
    QTRY_VERIFY(hub->hasFocus());
    QVERIFY2(refusals().isEmpty(), qPrintable(refusals().join(u'\n')));

    // Settings, the first button, and sign-out, its third action; "yes" lies at the start side.
    toHeaderButton(hub, 0);
    remote(window, Qt::Key_Select);
    QVERIFY(stackIs(nav, {QStringLiteral("/tv"), QStringLiteral("/settings")}));
    auto *settings = qobject_cast<SettingsScreen *>(nav->currentPage());
    QVERIFY(settings);
    QTRY_VERIFY(settings->hasFocus());
    // Finishes the animations so the screenshot shows the settled page.
    settings->finishAnimations();
    shot(window, QStringLiteral("settings"));
    m_demo->clearRequests();
    remote(window, Qt::Key_Down);
    remote(window, Qt::Key_Down);
    // Two Downs from the first action land on index 2, the sign-out action.
    QCOMPARE(settings->focusModel().index, 2);
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(nav->isDialogOpen());
    // The physical key toward the reading start: Right under right to left, Left under left to
    // right.
    remote(window, m_rtl ? Qt::Key_Right : Qt::Key_Left);
    remote(window, Qt::Key_Select);
    // After confirming, the whole stack collapses to the login page.
    QVERIFY(stackIs(nav, {QStringLiteral("/parent-login")}));
    QVERIFY(asked(line(QStringLiteral("POST /api/devices/deactivate 200"))));
    // Sign-out must leave neither a device token nor a user behind, besides asking the demo to
    // deactivate the device.
    QVERIFY(!LocaleApi::getDeviceToken());
    QVERIFY(!LocaleApi::getUser());
    auto *login = qobject_cast<ParentLoginScreen *>(nav->currentPage());
    QVERIFY(login);
    QTRY_VERIFY(login->codeFieldHasFocus());
    // The parent's language stays for the next pairing.
    QCOMPARE(app->layoutDirection(), m_rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY2(refusals().isEmpty(), qPrintable(refusals().join(u'\n')));
    // Reports the road's wall time for each row.
    qInfo("parent road (%s): %lld ms", qPrintable(language), road.elapsed());
}

void tst_WholeAppByKeys::childRoad_data()
{
    QTest::addColumn<QString>("language");
    // Only the language varies. In the English row, startDemo runs the demo on the variant data.
    QTest::newRow("arabic") << QStringLiteral("ar_SA");
    QTest::newRow("english") << QStringLiteral("en_US");
}

// The parent pairs (choosing English by keys in the English row); the app, started again from the
// child area's entry, opens child selection. يوسف speaks the row's language (in the English row
// the demo runs on its data with his interface in English), has a PIN, all four circles and 45
// minutes. The application clock is a test clock at 06:00, before his first reminder of the day;
// it moves only where the walk moves it (a game's pair, the end of his time).
void tst_WholeAppByKeys::childRoad()
{
    QFETCH(QString, language);
    m_language = language;
    // The same flag drives both the language choice at pairing and the demo's child data.
    const bool english = language == QLatin1String("en_US");
    QElapsedTimer road;
    road.start();
    TempStore store;
    QVERIFY(startDemo(english));
    // The walk can't start until standIn reports ready. If it isn't, its error text is the failure
    // message.
    YoutubeStandIn standIn;
    QString standInError;
    QVERIFY2(standIn.isReady(&standInError), qPrintable(standInError));
    // The clock starts at 06:00 today and moves only when the road advances it. cleanup removes it
    // as the application clock.
    auto clock = std::make_shared<ManualClock>(QDateTime(QDate::currentDate(), QTime(6, 0)));
    Clock::setInstance(clock);
    // Cleared before the first shell, so pairing starts from the normal login route.
    StartRoute::reset();
    {
        // The first shell lives only inside this block and is destroyed before the second is
        // built.
        std::unique_ptr<MyApp> first = startedShell();
        QVERIFY(first);
        pairByKeys(first.get(), english);
        if (QTest::currentTestFailed()) return;
        // Flushed while the first shell still exists, so what pairing stored is written before the
        // restarted shell reads it.
        store.flush();
    }

    // Started again from the child area's entry.
    m_demo->clearRequests();
    // The road expects applying the child area's entry to return no result (std::nullopt). The
    // next shell then starts on it.
    QCOMPARE(StartRoute::applyArguments({QStringLiteral("/child-selection")}), std::nullopt);
    std::unique_ptr<MyApp> app = startedShell();
    QVERIFY(app);
    Navigator *nav = app->navigator();
    QWidget *window = app.get();
    // Right after construction the stack holds only "/". The child selection page arrives
    // afterwards.
    QCOMPARE(nav->stackRouteNames(), QStringList{QStringLiteral("/")});
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/child-selection")}, 20000);
    // Cleared once the route is reached, so nothing started later in the row inherits it. cleanup
    // resets it again.
    StartRoute::reset();
    // The restarted shell must come up in the direction of the parent's stored language.
    QCOMPARE(app->layoutDirection(), m_rtl ? Qt::RightToLeft : Qt::LeftToRight);
    auto *children = qobject_cast<ChildSelectionScreen *>(nav->currentPage());
    QVERIFY(children);
    QTRY_VERIFY_WITH_TIMEOUT(children->isLoaded() && children->children().size() == 2, 20000);
    QVERIFY(asked(line(QStringLiteral("GET /api/family-members 200"))));
    // Child 12 is first and focused. His id appears in every family-member request checked below.
    QCOMPARE(children->children().first().id, 12);
    QTRY_VERIFY(children->hasFocus());
    QCOMPARE(children->focusIndex(), 0);
    shot(window, QStringLiteral("child-selection"));

    // His PIN on the keypad: 1, 2, 3, 4 along its top row.
    m_demo->clearRequests();
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(children->keypad() && children->keypad()->hasFocus());
    // Seven keys in turn: OK on the first key, then forward and OK three times, which enters the
    // four keys of the top row in turn.
    for (const int k : {int(Qt::Key_Select), forward(), int(Qt::Key_Select), forward(), int(Qt::Key_Select), forward(),
                        int(Qt::Key_Select)})
        remote(window, k);
    // A correct PIN replaces the selection page, so the stack is the kid home alone.
    QVERIFY(stackIs(nav, {QStringLiteral("/welcome")}));
    QVERIFY(asked(line(QStringLiteral("POST /api/family-members/12/enter 200"))));
    auto *home = qobject_cast<WelcomeScreen *>(nav->currentPage());
    QVERIFY(home);
    QTRY_VERIFY(home->hasFocus());
    QCOMPARE(getSavedLanguageCode(), language);
    QCOMPARE(home->layoutDirection(), m_rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // All four circles are visible, numbered 1 to 4.
    QCOMPARE(home->visibleFeatures(), (QList<int>{1, 2, 3, 4}));
    // 45 minutes is 2700 seconds, and the chip shows it as minutes and seconds, "45:00".
    QCOMPARE(home->secondsLeft(), std::optional<qint64>(2700));
    QCOMPARE(home->appBar()->countdownChip()->text(), QStringLiteral("45:00"));
    shot(window, QStringLiteral("kid-home"));
    QVERIFY2(refusals().isEmpty(), qPrintable(refusals().join(u'\n')));

    // YouTube: his first channel, its newest year, its newest video, played by the stand-in.
    m_demo->clearRequests();
    // Circle 4 is YouTube.
    QVERIFY(openHomeCircle(home, 4));
    QVERIFY(stackIs(nav, {QStringLiteral("/welcome"), QStringLiteral("/youtube")}));
    auto *area = qobject_cast<YoutubeScreen *>(nav->currentPage());
    QVERIFY(area);
    QTRY_VERIFY(area->hasFocus());
    // Three channels are offered and the first is focused. Its id is kept to check the next page
    // and its request.
    QCOMPARE(area->channels().size(), 3);
    QCOMPARE(area->focusModel().index, 0);
    const QString channelId = area->channels().first().youtubeId;
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<YoutubeChannelScreen *>(nav->currentPage()));
    auto *channel = qobject_cast<YoutubeChannelScreen *>(nav->currentPage());
    QCOMPARE(channel->channel().youtubeId, channelId);
    QTRY_VERIFY_WITH_TIMEOUT(!channel->isLoading() && !channel->years().isEmpty(), 20000);
    QVERIFY(asked(
        line(QStringLiteral("GET /api/family-members/12/youtube-channels/%1/videos 200").arg(channelId))));
    QTRY_VERIFY(channel->hasFocus());
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<YoutubeChannelYearVideosScreen *>(nav->currentPage()));
    auto *videos = qobject_cast<YoutubeChannelYearVideosScreen *>(nav->currentPage());
    // Four pages: home, YouTube, the channel and the year's videos.
    QVERIFY2(nav->stackRouteNames().size() == 4, qPrintable(nav->stackRouteNames().join(u',')));
    QVERIFY(!videos->videos().isEmpty());
    QTRY_VERIFY(videos->hasFocus());
    const QString videoId = videos->videos().first().videoId;
    // Must be set before OK, so that the first video's id has a clip when the player asks for it.
    standIn.serveClipAs(videoId);
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<YoutubePlayerScreen *>(nav->currentPage()));
    auto *youtube = qobject_cast<YoutubePlayerScreen *>(nav->currentPage());
    QCOMPARE(youtube->videoId(), videoId);
    QTRY_VERIFY(youtube->hasFocus());
    QTRY_COMPARE_WITH_TIMEOUT(youtube->player()->state(), EmbeddedYoutubePlayer::State::Playing, 30000);
    // Reading the state alone isn't enough: the position must then advance by more than half a
    // second, which shows playback really runs.
    const double start = youtube->player()->position();
    QTRY_VERIFY_WITH_TIMEOUT(youtube->player()->position() > start + 0.5, 30000);
    QVERIFY(standIn.requestedVideoIds().contains(videoId));
    shot(window, QStringLiteral("youtube-player"));
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), videos);
    QTRY_VERIFY(videos->hasFocus());
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), channel);
    QTRY_VERIFY(channel->hasFocus());
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), area);
    QTRY_VERIFY(area->hasFocus());
    remote(window, Qt::Key_Back);
    QVERIFY(stackIs(nav, {QStringLiteral("/welcome")}));
    QTRY_VERIFY(home->hasFocus());
    // Leaving an area and returning home posts a usage session, answered with 201.
    QVERIFY(asked(line(QStringLiteral("POST /api/family-members/12/usage-sessions 201"))));
    QVERIFY2(refusals().isEmpty(), qPrintable(refusals().join(u'\n')));

    // A game: the picture game, from its detail page, played by keys to a first pair.
    m_demo->clearRequests();
    QVERIFY(openHomeCircle(home, 3));
    QVERIFY(stackIs(nav, {QStringLiteral("/welcome"), QStringLiteral("/games")}));
    auto *games = qobject_cast<GamesScreen *>(nav->currentPage());
    QVERIFY(games);
    QTRY_VERIFY(games->hasFocus());
    // Two games, with the memory game first and focused.
    QCOMPARE(games->games().size(), 2);
    QCOMPARE(games->games().first().key, std::optional<QString>(QStringLiteral("memory_match")));
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<GameDetailScreen *>(nav->currentPage()));
    QTRY_VERIFY(nav->currentPage()->hasFocus());
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<MemoryMatchScreen *>(nav->currentPage()));
    auto *game = qobject_cast<MemoryMatchScreen *>(nav->currentPage());
    // The game takes the detail page's place: back leads to the list.
    QVERIFY2(nav->stackRouteNames().size() == 3, qPrintable(nav->stackRouteNames().join(u',')));
    // The board must be loaded, in play and holding cards before the search for a pair below.
    QTRY_VERIFY_WITH_TIMEOUT(!game->isLoading() && game->isPlaying() && !game->cards().isEmpty(), 30000);
    QVERIFY(!game->isUnavailable());
    QVERIFY(asked(line(QStringLiteral("GET /assets/match-\\w+\\.png 200"))));
    QVERIFY(asked(line(QStringLiteral("GET /assets/card-back\\.png 200"))));
    QTRY_VERIFY(game->hasFocus());
    // Searches for the first pair with equal values. The outer loop stops once one is found, and
    // the break ends the inner loop. For example, with values 3, 1, 3 the result is a=0 and b=2.
    int a = -1, b = -1;
    for (int i = 0; i < game->cards().size() && a < 0; ++i)
        for (int j = i + 1; j < game->cards().size(); ++j)
            if (game->cards()[i].value == game->cards()[j].value) {
                a = i;
                b = j;
                break;
            }
    QVERIFY(a >= 0);
    // Cards a child can see: the board spread across the page.
    QVERIFY2(game->cardViews()[a]->width() > 100, qPrintable(QString::number(game->cardViews()[a]->width())));
    // Rows by up and down, columns forward and backward in reading order.
    const auto walkTo = [&](int target) {
        for (int i = 0; i < 20 && game->focusIndex() / 4 < target / 4; ++i) remote(window, Qt::Key_Down);
        for (int i = 0; i < 20 && game->focusIndex() / 4 > target / 4; ++i) remote(window, Qt::Key_Up);
        for (int i = 0; i < 20 && game->focusIndex() < target; ++i) remote(window, forward());
        for (int i = 0; i < 20 && game->focusIndex() > target; ++i) remote(window, backward());
        QCOMPARE(game->focusIndex(), target);
    };
    walkTo(a);
    remote(window, Qt::Key_Select);
    walkTo(b);
    remote(window, Qt::Key_Select);
    // Right after the second card turns, the game is busy and both cards are face up. Nothing is
    // matched before the delay passes on the manual clock.
    QVERIFY(game->isBusy());
    QVERIFY(game->cards()[a].faceUp && game->cards()[b].faceUp);
    // The app clock only moves when the road moves it, so advancing it by the game's match delay
    // is what lets the pair resolve.
    clock->advanceMs(MatchGameScreen::kMatchDelayMs);
    QTRY_VERIFY(!game->isBusy());
    QVERIFY(game->cards()[a].matched && game->cards()[b].matched);
    shot(window, QStringLiteral("game"));
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), games);
    QTRY_VERIFY(games->hasFocus());
    remote(window, Qt::Key_Back);
    QVERIFY(stackIs(nav, {QStringLiteral("/welcome")}));
    QTRY_VERIFY(home->hasFocus());
    QVERIFY(asked(line(QStringLiteral("POST /api/family-members/12/usage-sessions 201"))));
    QVERIFY2(refusals().isEmpty(), qPrintable(refusals().join(u'\n')));

    // A storybook: the first of the shelf opens and turns a page by its next button.
    m_demo->clearRequests();
    QVERIFY(openHomeCircle(home, 2));
    QVERIFY(stackIs(nav, {QStringLiteral("/welcome"), QStringLiteral("/comics")}));
    auto *shelf = qobject_cast<ComicsScreen *>(nav->currentPage());
    QVERIFY(shelf);
    QTRY_VERIFY(shelf->hasFocus());
    QCOMPARE(shelf->stories().size(), 3);
    // Only the URL's path is kept, because the demo's log line carries the path, not the host.
    const QString pdf = QUrl(*shelf->stories().first().pdfUrl).path();
    remote(window, Qt::Key_Select);
    QTRY_VERIFY(qobject_cast<StorybookViewer *>(nav->currentPage()));
    auto *viewer = qobject_cast<StorybookViewer *>(nav->currentPage());
    QVERIFY2(nav->stackRouteNames().size() == 3, qPrintable(nav->stackRouteNames().join(u',')));
    QTRY_VERIFY(viewer->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(viewer->pageTotal() >= 2, 20000);
    // The path is escaped so any regex characters in it are matched literally.
    QVERIFY(asked(line(QStringLiteral("GET %1 200").arg(QRegularExpression::escape(pdf)))));
    QCOMPARE(viewer->currentPage(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(viewer->pager()->hasRendered(1), 20000);
    // Down moves the focus to the next button, and OK turns to page 2 at once. The rendering and
    // animation are waited for afterwards.
    remote(window, Qt::Key_Down);
    remote(window, Qt::Key_Select);
    QCOMPARE(viewer->currentPage(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(viewer->pager()->hasRendered(2) && !viewer->pager()->isAnimating(), 20000);
    shot(window, QStringLiteral("storybook"));
    QVERIFY2(refusals().isEmpty(), qPrintable(refusals().join(u'\n')));

    // His time runs out while he reads: a second before, nothing yet; at the end every page goes
    // for child selection, with the time-up notice, no child and the parent's language.
    m_demo->clearRequests();
    // Read from the home page, which stays below the viewer. So far the road has moved the clock
    // only by the game's match delay, so the time left must still lie between 2600 and 2700
    // seconds.
    const qint64 left = *home->secondsLeft();
    QVERIFY2(left > 2600 && left <= 2700, qPrintable(QString::number(left)));
    // Stops one second short of the end. For example, with 2699 left it advances 2698000 ms,
    // leaving exactly 1.
    clock->advanceMs((left - 1) * 1000);
    QCOMPARE(home->secondsLeft(), std::optional<qint64>(1));
    QCOMPARE(home->appBar()->countdownChip()->text(), QStringLiteral("00:01"));
    // With one second left, nothing may have left the viewer yet.
    QCOMPARE(nav->currentPage(), viewer);
    // The last second: the whole stack must give way to child selection.
    clock->advanceMs(1000);
    QVERIFY(stackIs(nav, {QStringLiteral("/child-selection")}));
    // The time running out must also clear the selected child.
    QVERIFY(!app->holders().get<SelectedChildCubit>()->state()->member);
    const std::optional<ToastInfo> toast = ToastHost::current(window);
    QVERIFY(toast);
    // The notice's title must be the translated time-up text for the language in use, and in the
    // English row its exact words.
    QCOMPARE(toast->title, i18n::tr(QStringLiteral("time_up_title")));
    if (english) QCOMPARE(toast->title, QStringLiteral("Time's up!"));
    // After the child's session ends, the stored language is still the row's parent language.
    QCOMPARE(getSavedLanguageCode(), language);
    children = qobject_cast<ChildSelectionScreen *>(nav->currentPage());
    QVERIFY(children);
    // The child selection page loads the family again from the demo after the time runs out.
    QVERIFY(asked(line(QStringLiteral("GET /api/family-members 200"))));
    QTRY_VERIFY_WITH_TIMEOUT(children->isLoaded() && children->hasFocus(), 20000);
    shot(window, QStringLiteral("time-up"));
    // The keys go on there.
    remote(window, forward());
    // The selection page still takes keys after the time runs out: one forward step moves to the
    // second child.
    QCOMPARE(children->focusIndex(), 1);
    QVERIFY2(refusals().isEmpty(), qPrintable(refusals().join(u'\n')));
    // Reports the road's wall time for each row.
    qInfo("child road (%s): %lld ms", qPrintable(language), road.elapsed());
}

int main(int argc, char **argv)
{
    // The application object is built before the test object, so every shell made by the roads has
    // it.
    ZelkaApplication app(argc, argv);
    tst_WholeAppByKeys test;
    // Runs the slots with the command-line arguments, which can select single functions or rows.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_WholeAppByKeys.moc"
