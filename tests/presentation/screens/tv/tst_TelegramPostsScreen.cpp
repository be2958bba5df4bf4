// The newest-addition posts grid and one post's page, over a loopback backend and a clock that
// stands still.
#include "helpers/Translator.h"
#include "helpers/IsoDateTime.h"
#include "platform/core/Clock.h"
#include "platform/core/DetachedTask.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Units.h"
#include "presentation/screens/tv/TelegramPostDetailScreen.h"
#include "presentation/screens/tv/TelegramPostFilters.h"
#include "presentation/kit/TileView.h"
#include "presentation/screens/search/GlobalSearchScreen.h"
#include "presentation/screens/tv/TelegramPostsScreen.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationClock.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/IptvEmptyState.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "repository/locale/LocaleApi.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PngBytes.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"
#include "support/ui/StandInPage.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimeZone>
#include <QTest>

namespace {

const QString kPosts = QStringLiteral("/api/telegram/posts");
// ManualClock is set to this instant, and every served post date and the three-day window are
// measured from it.
const QDateTime kNow = QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);

// Fills a 300×380 image with the given colour and draws a white rounded box on it, then returns it
// PNG-encoded, so each served photo is a distinct image that can be decoded.
QByteArray picture(const QColor &colour)
{
    QImage image(300, 380, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(90, 120, 120, 140), 16, 16);
    p.end();
    return pngBytes(image);
}

// Builds one post object by plain concatenation with no escaping, so titles, types and photo URLs
// must not contain quotes or backslashes. An empty photo and an invalid date both become JSON
// null; a valid date is written in ISO form.
QByteArray postJson(int id, const QString &title, const QDateTime &date, const QString &photo, const QString &type)
{
    QByteArray out = "{\"id\":" + QByteArray::number(id) + ",\"title\":\"" + title.toUtf8() + "\",\"text\":\"Text of "
        + title.toUtf8() + ", now in the library.\",\"type\":\"" + type.toUtf8() + "\"";
    out += ",\"photo\":" + (photo.isEmpty() ? QByteArray("null") : "\"" + photo.toUtf8() + "\"");
    out += ",\"date\":" + (date.isValid() ? "\"" + date.toString(Qt::ISODate).toUtf8() + "\"" : QByteArray("null"));
    return out + "}";
}

// Only id and date are set, which is all TelegramPostFilters::recent needs to judge a post.
TelegramPost dated(qint64 id, std::optional<QDateTime> date)
{
    TelegramPost p;
    p.id = id;
    p.date = std::move(date);
    return p;
}

// The server and store come from LoopbackBackend; the clock, window and navigator are added here
// and live for one test.
struct World : LoopbackBackend {
    LogCapture log;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(kNow);
    QWidget window;
    Navigator *nav = nullptr;

    explicit World(const QString &language = QStringLiteral("en_US"))
    {
        // The clock is installed, and the language and token stored, before the window is set up
        // to follow the language and before the screen is opened.
        Clock::setInstance(clock);
        store->write(QStringLiteral("language_code"), language.toStdString());
        LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
        nav = TestWindow::followingLanguage(window);
        nav->addRoute(QStringLiteral("/tv"), StandInPage::builder());
        Translator::instance().setLocale(localeFromCode(language));
        [[maybe_unused]] const bool shown = TestWindow::showActive(window);
        nav->replaceAllNamed(QStringLiteral("/tv"));
    }
    ~World()
    {
        // Both globals are cleared so that a later test does not reach this fixture's clock or its
        // destroyed window.
        Clock::setInstance(nullptr);
        Units::setWindow(nullptr);
    }

    // `count` posts an hour apart from now, with pictures, and two that are too old or undated.
    void servePosts(int count, int delayMs = 0)
    {
        // Post i gets id 100 + i, a date i + 1 hours before kNow, and a photo served at /t<i>.png.
        // Post 2 has no photo. Odd posts get the now-showing type and even posts the other type.
        // Titles repeat after twelve posts.
        const QString base = server.baseUrl().toString();
        const QStringList titles{"Snow Day", "The Moon Club", "Cloud Castle", "Number Town", "Ocean Rangers",
                                 "Rainbow Choir", "Tiny Heroes", "Captain Crumbs", "Sir Woofington", "Super Veggies",
                                 "الأرنب الشجاع", "كنز الجزيرة"};
        QByteArray body = "{\"posts\":[";
        for (int i = 0; i < count; ++i) {
            // Hues step by 47 degrees modulo 360; for example, i = 8 gives 376 % 360 = 16.
            const QColor colour = QColor::fromHsv((i * 47) % 360, 160, 200);
            server.script("GET", QStringLiteral("/t%1.png").arg(i), ScriptReply{200, picture(colour), "image/png"});
            const QString photo = i == 2 ? QString() : base + QStringLiteral("/t%1.png").arg(i);
            body += postJson(100 + i, titles.at(i % titles.size()), kNow.addSecs(-3600 * (i + 1)), photo,
                             i % 2 ? QStringLiteral("يعرض الآن") : QStringLiteral("أفلام كرتون"))
                + ",";
        }
        // Posts 90 and 91 are always appended and the three-day filter drops both, so
        // servePosts(7) leaves 7 of the 9 served posts.
        body += postJson(90, QStringLiteral("Four days old"), kNow.addDays(-4), QString(), QString()) + ",";
        body += postJson(91, QStringLiteral("Undated"), QDateTime(), QString(), QString()) + "]}";
        ScriptReply reply = ScriptReply::json(body);
        // The delay holds the reply back so a test can press keys while the screen is still
        // loading.
        reply.delayMs = delayMs;
        server.script("GET", kPosts, reply);
    }

    TelegramPostsScreen *open()
    {
        auto *screen = new TelegramPostsScreen;
        // The push runs as a detached task. The result of the focus wait is ignored, so a screen
        // that never takes focus fails later, on the test's own checks.
        DetachedTask::start(nav->push(screen));
        [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return screen->hasFocus(); });
        return screen;
    }
    void key(int k)
    {
        // Keys go to the focused widget, as real key presses do, and fall back to the window when
        // nothing has focus.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, Qt::Key(k));
    }
    // In right-to-left languages the next post lies to the left, so the same walk works in both
    // directions.
    int forward() const { return Translator::instance().isRightToLeft() ? Qt::Key_Left : Qt::Key_Right; }
};

} // namespace

class tst_TelegramPostsScreen final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { MyThemApp::loadFonts(); }
    void recent_data();
    void recent();
    void listsTheLastThreeDays();
    void whileLoading();
    void failedLoadShowsTheEmptyView();
    void gridScrollsByTheRowsRealHeight();
    void headerClosesAndReturns();
    void detailPage();
    void detailWithoutPhotoOrType();
    void keyWalk_data();
    void keyWalk();
    void screenshots_data();
    void screenshots();
};

// Three days is 259200 s. One second less is kept and the exact boundary is dropped, so the window
// is strict. A missing date is dropped and a date after now is kept.
void tst_TelegramPostsScreen::recent_data()
{
    QTest::addColumn<std::optional<QDateTime>>("date");
    QTest::addColumn<bool>("kept");
    using D = std::optional<QDateTime>;
    QTest::newRow("an hour ago") << D(kNow.addSecs(-3600)) << true;
    QTest::newRow("just inside three days") << D(kNow.addSecs(-259199)) << true;
    QTest::newRow("exactly three days") << D(kNow.addSecs(-259200)) << false;
    QTest::newRow("four days ago") << D(kNow.addDays(-4)) << false;
    QTest::newRow("no date") << D() << false;
    QTest::newRow("in the future") << D(kNow.addSecs(600)) << true;
}

void tst_TelegramPostsScreen::recent()
{
    QFETCH(std::optional<QDateTime>, date);
    QFETCH(bool, kept);
    const QList<TelegramPost> out = TelegramPostFilters::recent({dated(1, date)}, kNow);
    QCOMPARE(out.size(), kept ? 1 : 0);
}

void tst_TelegramPostsScreen::listsTheLastThreeDays()
{
    World w;
    w.servePosts(7);
    TelegramPostsScreen *screen = w.open();
    QTRY_VERIFY(!screen->isLoading());
    // Nine posts are served; the old and the undated one are removed, and the seven left are
    // newest first, from id 100 (one hour old) to id 106.
    QCOMPARE(screen->posts().size(), 7);
    QCOMPARE(screen->posts().first().id, 100);
    QCOMPARE(screen->posts().last().id, 106);
    QCOMPARE(screen->grid()->count(), 7);
    QVERIFY(screen->grid()->isVisible());
    QCOMPARE(screen->appBar()->titleShown(), QStringLiteral("NEWEST ADDITIONS"));
    QCOMPARE(screen->grid()->current(), 0);
    // With 7 posts: forward to 4 and no further, down from 1 reaches 6.
    for (int i = 0; i < 6; ++i) w.key(w.forward());
    // Extra forward presses at the end of the first row leave the index at 4 instead of wrapping.
    // Down from 1 reaching 6 implies five tiles per row.
    QCOMPARE(screen->focusModel().index, 4);
    w.key(Qt::Key_Up);
    QVERIFY(screen->focusModel().appBarFocused);
    QCOMPARE(screen->appBar()->focusedIndex(), std::optional<int>(0));
    // Moving to the header sets the grid's current tile to −1. The focus model keeps index 4,
    // which Down then restores.
    QCOMPARE(screen->grid()->current(), -1);
    w.key(Qt::Key_Down);
    QCOMPARE(screen->grid()->current(), 4);
}

void tst_TelegramPostsScreen::whileLoading()
{
    World w;
    // The reply is delayed by 1500 ms, so the checks before the long wait run with no posts and a
    // hidden grid.
    w.servePosts(3, 1500);
    TelegramPostsScreen *screen = w.open();
    QVERIFY(screen->isLoading());
    QVERIFY(!screen->grid()->isVisible());
    // The other arrows travel on; up lights the header.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(screen, &left);
    // An unaccepted key press is left for the parent widgets, which is how "travelling on" shows
    // up.
    QVERIFY(!left.isAccepted());
    w.key(Qt::Key_Up);
    QVERIFY(screen->focusModel().appBarFocused);
    QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading(), 20000);
    // The late posts leave the focus where the keys put it, and the keys go on from there.
    QVERIFY(screen->hasFocus());
    QVERIFY(screen->focusModel().appBarFocused);
    w.key(Qt::Key_Down);
    QCOMPARE(screen->grid()->current(), 0);
}

void tst_TelegramPostsScreen::failedLoadShowsTheEmptyView()
{
    World w;
    // Here "posts" is a number, not a list, so the reply cannot be read as posts. The screen ends
    // with no posts and shows the empty view with its message.
    w.server.script("GET", kPosts, ScriptReply::json("{\"posts\":5}"));
    TelegramPostsScreen *screen = w.open();
    QTRY_VERIFY(!screen->isLoading());
    QVERIFY(screen->posts().isEmpty());
    QVERIFY(screen->emptyState()->isVisible());
    QCOMPARE(screen->emptyState()->text(), QStringLiteral("No additions available"));
}

// A row is taller than 220 px at this window size; scrolling by the rows' real height keeps the
// focused tile whole in view where a fixed 220 px per row lets it slide out.
void tst_TelegramPostsScreen::gridScrollsByTheRowsRealHeight()
{
    World w;
    w.servePosts(12);
    TelegramPostsScreen *screen = w.open();
    QTRY_VERIFY(!screen->isLoading());
    TileView *grid = screen->grid();
    // This guards the premise: if rows were no taller than 220 px, the test could not tell the two
    // scrolling rules apart.
    QVERIFY2(grid->rowExtent() > 220, qPrintable(QString::number(grid->rowExtent())));
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Down);
    // Each Down moves five tiles, so two Downs from 0 reach 10.
    QCOMPARE(screen->focusModel().index, 10);
    QTRY_VERIFY(!grid->isScrolling());
    // tileRect is in content coordinates; subtracting the offset gives the tile's place in the
    // visible grid, with half a pixel allowed for rounding at the bottom.
    const QRectF tile = grid->tileRect(10).translated(0, -grid->offset());
    QVERIFY2(tile.top() >= 0 && tile.bottom() <= grid->height() + 0.5,
             qPrintable(QStringLiteral("%1..%2 in %3").arg(tile.top()).arg(tile.bottom()).arg(grid->height())));
    // Once scrolling stops, the offset must equal the grid's own target for tile 10.
    QCOMPARE(grid->offset(), grid->targetFor(10));
    w.key(Qt::Key_Up);
    QTRY_VERIFY(!grid->isScrolling());
    const QRectF back = grid->tileRect(5).translated(0, -grid->offset());
    QVERIFY(back.top() >= 0 && back.bottom() <= grid->height() + 0.5);
}

void tst_TelegramPostsScreen::headerClosesAndReturns()
{
    World w;
    w.servePosts(3);
    TelegramPostsScreen *screen = w.open();
    QTRY_VERIFY(!screen->isLoading());
    QPointer<TelegramPostsScreen> alive(screen);
    // Up focuses the header's first item, the back button, and OK pops the screen. The QPointer
    // turning null shows the screen was deleted, not just hidden.
    w.key(Qt::Key_Up);
    w.key(Qt::Key_Return);
    QTRY_COMPARE(w.nav->depth(), 1);
    QTRY_VERIFY(!alive);
}

void tst_TelegramPostsScreen::detailPage()
{
    World w;
    w.servePosts(3);
    TelegramPostsScreen *screen = w.open();
    QTRY_VERIFY(!screen->isLoading());
    // One step forward selects index 1. That is post 101, titled "The Moon Club", with a photo and
    // the now-showing type, which the checks below expect.
    w.key(w.forward());
    w.key(Qt::Key_Return);
    auto *detail = qobject_cast<TelegramPostDetailScreen *>(w.nav->currentPage());
    QVERIFY(detail);
    QTRY_VERIFY(detail->hasFocus());
    QCOMPARE(detail->post().id, 101);
    QVERIFY(detail->pictureArea());
    QTRY_VERIFY(detail->showsPhoto());
    QVERIFY(detail->searchButton()->isFocused());
    QCOMPARE(detail->searchButton()->label(), QStringLiteral("Search"));
    QCOMPARE(detail->typePill()->text(), QStringLiteral("يعرض الآن"));
    // OK searches for the title at once.
    w.key(Qt::Key_Return);
    QTRY_VERIFY(w.nav->currentPage() != detail);
    auto *search = qobject_cast<GlobalSearchScreen *>(w.nav->currentPage());
    QVERIFY(search);
    QCOMPARE(search->query(), QStringLiteral("The Moon Club"));
    // Popping the search page must give focus back to the detail page.
    w.nav->pop();
    QTRY_VERIFY(detail->hasFocus());
    // Up then OK closes the post; the grid keeps its focused tile.
    w.key(Qt::Key_Up);
    QVERIFY(detail->appBarFocused());
    QVERIFY(!detail->searchButton()->isFocused());
    w.key(Qt::Key_Return);
    QTRY_COMPARE(w.nav->currentPage(), screen);
    QTRY_VERIFY(screen->hasFocus());
    // The grid's index survives the trip to the detail page and back, so the next forward press
    // moves to 2.
    QCOMPARE(screen->focusModel().index, 1);
    w.key(w.forward());
    QCOMPARE(screen->focusModel().index, 2);
}

void tst_TelegramPostsScreen::detailWithoutPhotoOrType()
{
    World w;
    // The post is built by hand with no photo and no type; the detail page needs no server reply.
    TelegramPost post;
    post.id = 5;
    post.title = QStringLiteral("Snow Day");
    post.text = QStringLiteral("A new film");
    auto *detail = new TelegramPostDetailScreen(post);
    DetachedTask::start(w.nav->push(detail));
    QTRY_VERIFY(detail->hasFocus());
    // No photo means no picture area at all, and no type keeps the type pill hidden.
    QVERIFY(!detail->pictureArea());
    QVERIFY(!detail->typePill()->isVisible());
}

void tst_TelegramPostsScreen::keyWalk_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("count");
    QTest::newRow("arabic") << QStringLiteral("ar_SA") << 7;
    QTest::newRow("english") << QStringLiteral("en_US") << 7;
    QTest::newRow("english, no posts") << QStringLiteral("en_US") << 0;
}

// The header's back button and every post tried with each key of the remote; the post pages OK
// opens are closed again and the keys go on from the same post.
void tst_TelegramPostsScreen::keyWalk()
{
    QFETCH(QString, language);
    QFETCH(int, count);
    World w(language);
    w.servePosts(count);
    QPointer<TelegramPostsScreen> screen;
    KeyWalk walk;
    walk.nav = w.nav;
    walk.start = [&] {
        // Each start opens a fresh screen and waits up to 20 s for its load. The wait's result is
        // ignored, and position reports an empty string once the screen is gone.
        screen = w.open();
        [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return screen && !screen->isLoading(); }, 20000);
    };
    walk.position = [&] {
        if (!screen) return QString();
        const TelegramPostsFocus &f = screen->focusModel();
        if (f.appBarFocused) return QStringLiteral("header");
        // A position names the header, the empty view or the focused index, so each post counts as
        // one visited position.
        return screen->posts().isEmpty() ? QStringLiteral("no posts") : QStringLiteral("post %1").arg(f.index);
    };
    // The grid takes every key of the remote; the header only down, OK and back, the empty view
    // only up and back.
    walk.passesOn = [](const QString &at, int key) {
        if (at == QLatin1String("header")) return key != Qt::Key_Down && key != Qt::Key_Select && key != Qt::Key_Back;
        if (at == QLatin1String("no posts")) return key != Qt::Key_Up && key != Qt::Key_Back;
        return false;
    };
    const QStringList problems = walk.run();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // The expected count is the header plus one position per post, or plus the empty view when
    // there are none: 1 + 7 = 8, or 1 + 1 = 2.
    QCOMPARE(walk.visited.size(), 1 + std::max(count, 1));
}

void tst_TelegramPostsScreen::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en_US";
    QTest::newRow("ar") << "ar_SA";
}

void tst_TelegramPostsScreen::screenshots()
{
    QFETCH(QString, language);
    World w(language);
    w.servePosts(12);
    TelegramPostsScreen *screen = w.open();
    QTRY_VERIFY(!screen->isLoading());
    // Drawing asks for the pictures in view; then they arrive.
    screen->grid()->repaint();
    // Pictures are requested only when tiles are drawn, so the repaint starts the downloads and
    // this wait lets all of them finish before the screenshot.
    QTRY_COMPARE(NetworkImageLoader::instance().downloadsInFlight(), 0);
    w.key(w.forward());
    QTest::qWait(200); // the focus ring comes to rest
    // Pinning the animation clock at 0 makes animated parts draw the same way on every run;
    // resumeRealTime at the end returns it to real time.
    AnimationClock::instance()->setTime(0);
    Screenshot::save(&w.window, QStringLiteral("tv-posts-") + language.left(2));
    w.key(Qt::Key_Return);
    auto *detail = qobject_cast<TelegramPostDetailScreen *>(w.nav->currentPage());
    QVERIFY(detail);
    // The detail page's photo must be on screen before the second screenshot is taken.
    QTRY_VERIFY(detail->showsPhoto());
    QTest::qWait(100);
    Screenshot::save(&w.window, QStringLiteral("tv-post-") + language.left(2));
    AnimationClock::instance()->resumeRealTime();
}

QTEST_MAIN(tst_TelegramPostsScreen)
#include "tst_TelegramPostsScreen.moc"
