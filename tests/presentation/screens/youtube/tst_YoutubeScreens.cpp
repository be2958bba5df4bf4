// The child's YouTube lists over the real holders and a loopback backend: the channels of the
// selected child, a channel's years from its video list (asked for with the long receive limit),
// a year's videos, the usage reports "youtube" with their details while a child is selected and
// none without one, the key walks in both directions, taps, a late reply after leaving, the
// window losing and regaining activation, and screenshots in both languages.
#include "helpers/Translator.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/DetachedTask.h"
#include "platform/core/HttpClient.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/Routes.h"
#include "presentation/screens/youtube/YoutubeChannelScreen.h"
#include "presentation/screens/youtube/YoutubeChannelYearVideosScreen.h"
#include "presentation/screens/youtube/YoutubePlayerScreen.h"
#include "presentation/screens/youtube/YoutubeScreen.h"
#include "presentation/screens/youtube/YoutubeVideoTile.h"
#include "presentation/screens/youtube/YoutubeYearTile.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationClock.h"
#include "presentation/widgets/ArcSpinner.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/KidAvatarTile.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "presentation/kit/TileRows.h"
#include "repository/api/YoutubeChannelApi.h"
#include "repository/locale/LocaleApi.h"
#include "support/AppHolders.h"
#include "support/LoopbackBackend.h"
#include "support/ui/FakeYoutubePlayer.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PngBytes.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"
#include "support/ui/StandInPage.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <ctime>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The member id of the selected child; the usage path below and videosPath spell the same 17 into
// their text, so all three must change together, and channelWalk and channelWithoutVideos hand
// this value to the channel screen.
constexpr qint64 kChild = 17;
// Every World scripts a "{}" reply for POST on this path, and usageBodies reads back what was sent
// to it, in the order it was sent.
const QString kUsage = QStringLiteral("/api/family-members/17/usage-sessions");

// For example "UC1" gives "/api/family-members/17/youtube-channels/UC1/videos". serveVideos
// scripts exactly this path, and the tests count the requests recorded on it.
QString videosPath(const QString &youtubeId)
{
    return QStringLiteral("/api/family-members/17/youtube-channels/%1/videos").arg(youtubeId);
}

// Our own stand-in pictures: a coloured card with a white disc.
QByteArray picture(const QColor &colour, QSize size = {320, 180})
{
    // ARGB32 is filled with the colour first, so the whole card is opaque before the disc is drawn
    // on it.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    // The disc is 0.3 of the height across and sits 8% of the width and 10% of the height in from
    // the top-left corner. For the default 320 × 180 it is 54 px wide at (25.6, 18), and for the
    // 1200 × 200 banner it is 60 px wide at (96, 20).
    p.drawEllipse(QRectF(size.width() * 0.08, size.height() * 0.1, size.height() * 0.3, size.height() * 0.3));
    // The painter is ended before the image is encoded, so the PNG holds the finished drawing.
    p.end();
    return pngBytes(image);
}

// There are seven colours. World scripts one "/imgN.png" route for each, and image(i) wraps with i
// % 7, so the seven channels the tests select each get their own picture.
const QList<QColor> kColours{QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0), QColor(0xf9, 0xa8, 0x25),
                             QColor(0x6a, 0x1b, 0x9a), QColor(0x00, 0x83, 0x8f), QColor(0xd8, 0x43, 0x15),
                             QColor(0x45, 0x5a, 0x64)};

// The strings go into the JSON text as they are, so ids, titles and URLs passed here must already
// be valid inside a JSON string.
QByteArray videoJson(const QString &id, const QString &title, const QString &thumb, const QString &published)
{
    QByteArray j = "{\"video_id\":\"" + id.toUtf8() + "\",\"title\":\"" + title.toUtf8() + "\"";
    // An empty thumb or published leaves the key out entirely rather than sending "". "Farm
    // animals" has no thumbnail_url and "No date" has no published_at.
    if (!thumb.isEmpty()) j += ",\"thumbnail_url\":\"" + thumb.toUtf8() + "\"";
    if (!published.isEmpty()) j += ",\"published_at\":\"" + published.toUtf8() + "\"";
    return j + "}";
}

// One test's world: a paired device with a loopback backend, the child holder and a 1280 × 720
// window whose navigator follows the language, with the YouTube area on its route.
struct World : LoopbackBackend {
    // Holds the application's holders. selectChild reaches the SelectedChildCubit through get<>.
    AppHolders holders;
    QWidget window;
    Navigator *nav = nullptr;

    // The language is written to the store and the token is saved before the window and navigator
    // are made, so whatever reads them while the window is built already finds them.
    explicit World(const QString &language = QStringLiteral("en_US"))
    {
        store->write(QStringLiteral("language_code"), language.toStdString());
        // The saved token comes back as "Bearer tok-1" in the Authorization header checked by
        // channelLoadsItsYearsWithTheLongReceiveLimit.
        LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
        // One usage reply is scripted per World; the tests tell reports apart only by the recorded
        // bodies.
        server.script("POST", kUsage, ScriptReply::json("{}"));
        // Image routes /img0.png to /img6.png, one per colour, which image(i) points at.
        for (int i = 0; i < kColours.size(); ++i)
            server.script("GET", QStringLiteral("/img%1.png").arg(i), ScriptReply{200, picture(kColours[i]), "image/png"});
        // The banner is wide and low, 1200 × 200, in a colour of its own.
        server.script("GET", QStringLiteral("/banner.png"),
                      ScriptReply{200, picture(QColor(0xc6, 0x28, 0x28), {1200, 200}), "image/png"});
        // The navigator comes from TestWindow and follows the language. The forward and backward
        // helpers read the direction from the Translator instead.
        nav = TestWindow::followingLanguage(window);
        StandInPage::addRoutes(*nav, Routes::all());
        nav->addRoute(QString::fromLatin1(Routes::tv), [] { return new Page; });
        nav->addRoute(QString::fromLatin1(Routes::youtube), [] { return new YoutubeScreen; });
        // forward() and backward() depend on this locale being right-to-left or not.
        Translator::instance().setLocale(localeFromCode(language));
        // The result is not checked. Tests that need focus wait for it themselves.
        [[maybe_unused]] const bool shown = TestWindow::showActive(window);
        // The stack starts as just "/tv". Tests that leave every YouTube page compare
        // stackRouteNames with {"/tv"} to prove they got home.
        nav->replaceAllNamed(QString::fromLatin1(Routes::tv));
    }
    // Resets Units to no window when the World, and its window, go away.
    ~World() { Units::setWindow(nullptr); }

    // Wraps by the colour count: image(9) is the URL of /img2.png.
    QString image(int i) const { return server.baseUrl().toString() + QStringLiteral("/img%1.png").arg(i % kColours.size()); }

    // Channel i has the id "UC<i>" and the title "Channel <i+1>", so tile 1 opens UC1 titled
    // "Channel 2". With full false only the id and title are set, which channelWithoutVideos uses
    // for a bare channel.
    KidYoutubeChannel channel(int i, bool full = true) const
    {
        KidYoutubeChannel c;
        c.youtubeId = QStringLiteral("UC%1").arg(i);
        c.title = QStringLiteral("Channel %1").arg(i + 1);
        if (full) {
            c.profileImageUrl = image(i);
            c.bannerImageUrl = server.baseUrl().toString() + QStringLiteral("/banner.png");
            c.language = QStringLiteral("English");
            // The sentence is repeated four times, so the description is long rather than one
            // line.
            c.description = QStringLiteral("Songs, letters and numbers for the youngest viewers, with new videos "
                                           "every week. ")
                                .repeated(4);
        }
        return c;
    }
    // With channels 0 the child is still selected, only with an empty channel list. The tests keep
    // this apart from selecting no child at all.
    FamilyMember child(int channels) const
    {
        FamilyMember m;
        m.id = kChild;
        m.name = QStringLiteral("Lina");
        QList<KidYoutubeChannel> list;
        for (int i = 0; i < channels; ++i) list << channel(i);
        m.youtubeChannels = list;
        return m;
    }
    // Must come before openArea for the area to show the child's channels and send its report.
    void selectChild(int channels) { holders.get<SelectedChildCubit>()->select(child(channels)); }

    // Six videos over three years in mixed forms, one without a date and one unreadable.
    void serveVideos(const QString &youtubeId, int delayMs = 0)
    {
        // Seven entries, five with readable dates. In UTC+3 these are 2024-03-05, 2025-01-10 (from
        // +02:00), 2023-06-01 (local), 2024-07-19 and 2024-11-02; "No date" has no field and
        // "soon" is unreadable. The years are therefore 2025, 2024, 2023, and 2024 holds
        // aaaaaaaaaa1, aaaaaaaaaa4 and aaaaaaaaaa7 in list order.
        const QByteArray body = "{\"videos\":[" + videoJson("aaaaaaaaaa1", "Letters song", image(0), "2024-03-05T08:00:00Z")
            + "," + videoJson("aaaaaaaaaa2", "Colours", image(1), "2025-01-10T10:00:00+02:00") + ","
            + videoJson("aaaaaaaaaa3", "Numbers", image(2), "2023-06-01 12:00:00") + ","
            + videoJson("aaaaaaaaaa4", "Farm animals", "", "2024-07-19") + ","
            + videoJson("aaaaaaaaaa5", "No date", image(3), "") + ","
            + videoJson("aaaaaaaaaa6", "Broken date", image(4), "soon") + ","
            + videoJson("aaaaaaaaaa7", "The fruit song", image(5), "2024-11-02T09:00:00Z") + "]}";
        ScriptReply reply = ScriptReply::json(body);
        // A delay holds the reply back so a test can act while the channel is still loading; zero
        // answers without one.
        reply.delayMs = delayMs;
        server.script("GET", videosPath(youtubeId), reply);
    }

    template <class T>
    T *top() const
    {
        // Returns null when the page on top is of another type. Callers check the result with
        // QVERIFY.
        return qobject_cast<T *>(nav->currentPage());
    }
    YoutubeScreen *openArea()
    {
        // The push runs as a detached task, and the top page is read straight after it is started.
        DetachedTask::start(nav->pushNamed(QString::fromLatin1(Routes::youtube)));
        auto *screen = top<YoutubeScreen>();
        // Waits for focus with qWaitFor's default timeout. On a timeout the screen is still
        // returned, and the test's later checks fail.
        if (screen) [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return screen->hasFocus(); });
        return screen;
    }
    QList<QByteArray> usageBodies() const
    {
        QList<QByteArray> bodies;
        // Bodies come back in the order they were sent, so index 0 is the area's report and index
        // 1 is the channel's.
        for (const RecordedRequest &r : server.requestsTo(kUsage)) bodies << r.body;
        return bodies;
    }

    void key(int k)
    {
        // Keys go to the widget holding focus, as a real key press would, or to the window when
        // nothing holds it.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, Qt::Key(k));
    }
    void keys(const QList<int> &ks)
    {
        for (int k : ks) key(k);
    }
    // Forward is the physical key toward the end of a row: Left in Arabic, Right in English. Tests
    // written with these helpers run unchanged in both directions.
    int forward() const { return Translator::instance().isRightToLeft() ? Qt::Key_Left : Qt::Key_Right; }
    int backward() const { return Translator::instance().isRightToLeft() ? Qt::Key_Right : Qt::Key_Left; }
};

// A tap as the window delivers it: to the innermost widget under the point.
void tapOn(QWidget *w, QPoint at = {})
{
    // A null point means the centre, so (0, 0) itself cannot be tapped through at.
    const QPoint p = at.isNull() ? w->rect().center() : at;
    // Press and release go to the child under the point when there is one, with the point mapped
    // into that child's coordinates.
    QWidget *target = w->childAt(p) ? w->childAt(p) : w;
    const QPoint local = target->mapFrom(w, p);
    // A press and a release are sent as two separate events.
    QTest::mousePress(target, Qt::LeftButton, {}, local);
    QTest::mouseRelease(target, Qt::LeftButton, {}, local);
}

int litTile(const QList<KidAvatarTile *> &tiles)
{
    // Returns the first lit tile. With none lit, as when the back button has the focus, it returns
    // -1.
    for (int i = 0; i < tiles.size(); ++i)
        if (tiles[i]->isFocused()) return i;
    return -1;
}

// The same search over year tiles, with -1 when the back button or nothing is lit.
int litYear(const QList<YoutubeYearTile *> &tiles)
{
    for (int i = 0; i < tiles.size(); ++i)
        if (tiles[i]->isFocused()) return i;
    return -1;
}

} // namespace

class tst_YoutubeScreens final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void areaReportsAndShowsTheChildsChannels_data();
    void areaReportsAndShowsTheChildsChannels();
    void channelWalk_data();
    void channelWalk();
    void tapOpensAChannelWithoutMovingTheFocus();
    void channelLoadsItsYearsWithTheLongReceiveLimit_data();
    void channelLoadsItsYearsWithTheLongReceiveLimit();
    void channelWithoutVideos_data();
    void channelWithoutVideos();
    void escapeWhileLoadingDropsTheLateReply();
    void yearVideosGridWalksAndOpensTheVideo_data();
    void yearVideosGridWalksAndOpensTheVideo();
    void gridBuildsOnlyTheRowsInView();
    void keyWalk_data();
    void keyWalk();
    void screenshots_data();
    void screenshots();
};

// Runs once for the whole suite. With the fake player installed, opening a video creates a
// FakeYoutubePlayer that the tests can read back.
void tst_YoutubeScreens::initTestCase()
{
    MyThemApp::loadFonts();
    SystemInterface::setBackend(std::make_unique<QuietBackend>());
    FakeYoutubePlayer::install();
}

// Undoes initTestCase in reverse order.
void tst_YoutubeScreens::cleanupTestCase()
{
    FakeYoutubePlayer::uninstall();
    SystemInterface::setBackend(nullptr);
}

// Runs after every test, so the short receive limits of
// channelLoadsItsYearsWithTheLongReceiveLimit do not reach the tests after it.
void tst_YoutubeScreens::cleanup() { HttpClient::restoreDefaults(); }

void tst_YoutubeScreens::areaReportsAndShowsTheChildsChannels_data()
{
    QTest::addColumn<QString>("language");
    // Each language gets seven channels, a child with none, and no child (-1).
    QTest::addColumn<int>("channels"); // -1: no child selected
    for (const QString language : {QStringLiteral("en_US"), QStringLiteral("ar_SA")}) {
        QTest::addRow("%s seven channels", qPrintable(language)) << language << 7;
        QTest::addRow("%s child without channels", qPrintable(language)) << language << 0;
        QTest::addRow("%s no child", qPrintable(language)) << language << -1;
    }
}

void tst_YoutubeScreens::areaReportsAndShowsTheChildsChannels()
{
    QFETCH(QString, language);
    QFETCH(int, channels);
    World w(language);
    if (channels >= 0) w.selectChild(channels);
    YoutubeScreen *screen = w.openArea();
    QVERIFY(screen);
    QCOMPARE(screen->appBar()->titleLabel()->text(), i18n::tr(QStringLiteral("youtube")));
    // std::max turns -1 into zero tiles, so "no child" expects the same empty grid as a child
    // without channels.
    QCOMPARE(screen->tiles().size(), std::max(0, channels));
    QCOMPARE(screen->emptyLabel()->isVisible(), channels <= 0);
    if (channels <= 0) QCOMPARE(screen->emptyLabel()->text(), i18n::tr(QStringLiteral("no_youtube_channels")));
    for (int i = 0; i < screen->tiles().size(); ++i) {
        QCOMPARE(screen->tiles()[i]->label(), QStringLiteral("Channel %1").arg(i + 1));
        // Each picture is fetched from the scripted /imgN.png route, so the wait ends once every
        // tile has loaded its own image.
        QTRY_COMPARE(screen->tiles()[i]->pictureState(), KidAvatarTile::PictureState::Loaded);
    }
    if (channels >= 0) {
        // A child is selected: exactly one report, for the section, with no detail.
        QTRY_COMPARE(w.usageBodies(), QList<QByteArray>{QByteArray(R"({"section":"youtube"})")});
    } else {
        // Without a child nothing is reported, and keys other than back are not the screen's.
        QTest::qWait(200);
        QVERIFY(w.usageBodies().isEmpty());
        w.key(Qt::Key_Return);
        QCOMPARE(w.nav->currentPage(), screen);
    }
    // Back leaves, with or without tiles.
    w.key(Qt::Key_Escape);
    // Escape leaves with or without tiles, back to the stack that World built.
    QTRY_COMPARE(w.nav->stackRouteNames(), QStringList{QStringLiteral("/tv")});
}

void tst_YoutubeScreens::channelWalk_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << QStringLiteral("en_US");
    QTest::newRow("arabic") << QStringLiteral("ar_SA");
}

void tst_YoutubeScreens::channelWalk()
{
    QFETCH(QString, language);
    World w(language);
    w.selectChild(7);
    // Only UC1 is served, the channel this walk opens from tile 1.
    w.serveVideos(QStringLiteral("UC1"));
    YoutubeScreen *screen = w.openArea();
    QVERIFY(screen);
    const QList<KidAvatarTile *> tiles = screen->tiles();
    QCOMPARE(litTile(tiles), 0);
    // Rows of five, the first tile at the start side of the text direction.
    const bool rtl = language.startsWith(QLatin1String("ar"));
    // In right-to-left the second tile lies left of the first.
    QCOMPARE(tiles[1]->mapTo(screen, QPoint()).x() < tiles[0]->mapTo(screen, QPoint()).x(), rtl);
    // Tile 5 is below tile 4, so a row holds five.
    QCOMPARE(tiles[5]->mapTo(screen, QPoint()).y() > tiles[4]->mapTo(screen, QPoint()).y(), true);

    // Three steps forward from 0 reach 3.
    w.keys({w.forward(), w.forward(), w.forward()});
    QCOMPARE(litTile(tiles), 3);
    // Down from 3 would be 8, but the tiles are 0 to 6, so the focus stays.
    w.key(Qt::Key_Down); // index 8 does not exist
    QCOMPARE(litTile(tiles), 3);
    w.keys({w.backward(), w.backward()});
    QCOMPARE(litTile(tiles), 1);
    // Down from 1 goes to 6 in the second row.
    w.key(Qt::Key_Down);
    QCOMPARE(litTile(tiles), 6);
    w.key(w.forward()); // the last one
    QCOMPARE(litTile(tiles), 6);
    // Up from 6 goes to 1, and Up from the first row goes to the back button, where no tile is
    // lit.
    w.key(Qt::Key_Up);
    QCOMPARE(litTile(tiles), 1);
    w.key(Qt::Key_Up);
    QCOMPARE(litTile(tiles), -1);
    QVERIFY(screen->appBar()->backButton()->isFocused());
    w.key(w.forward()); // not the back button's
    QVERIFY(screen->focusModel().backFocused);

    // The window losing and regaining activation: the keys go on from the focus model.
    QWidget other;
    other.resize(200, 200);
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!w.window.isActiveWindow());
    w.window.activateWindow();
    QTRY_VERIFY(w.window.isActiveWindow());
    QTRY_VERIFY(screen->hasFocus());
    // Down from the back button returns to the tile lit before, 1, and not to 0.
    w.key(Qt::Key_Down);
    QCOMPARE(litTile(tiles), 1);
    QVERIFY(!screen->appBar()->backButton()->isFocused());

    // OK on tile 1 opens UC1, which was served above.
    w.key(Qt::Key_Return);
    auto *channel = w.top<YoutubeChannelScreen>();
    QVERIFY(channel);
    QCOMPARE(channel->channel().youtubeId, QStringLiteral("UC1"));
    QCOMPARE(channel->memberId(), kChild);
    QTRY_COMPARE(w.usageBodies().size(), 2);
    // The channel's report carries its title as the detail.
    QCOMPARE(w.usageBodies().at(1), QByteArray(R"({"section":"youtube","detail":"Channel 2"})"));

    // The years, newest first: 2025, 2024, 2023.
    QTRY_VERIFY_WITH_TIMEOUT(!channel->isLoading(), 20000);
    QCOMPARE(channel->years(), (QList<int>{2025, 2024, 2023}));
    QTRY_VERIFY(channel->hasFocus());
    QCOMPARE(litYear(channel->yearTiles()), 0);
    // The three years lie in one row: two steps reach the last, and a third forward or a Down
    // keeps it.
    w.key(w.forward());
    w.key(w.forward());
    QCOMPARE(litYear(channel->yearTiles()), 2);
    w.key(w.forward());
    QCOMPARE(litYear(channel->yearTiles()), 2);
    w.key(Qt::Key_Down);
    QCOMPARE(litYear(channel->yearTiles()), 2);
    w.key(w.backward());
    QCOMPARE(litYear(channel->yearTiles()), 1);
    w.key(Qt::Key_Up);
    QVERIFY(channel->appBar()->backButton()->isFocused());
    w.key(Qt::Key_Down);
    QCOMPARE(litYear(channel->yearTiles()), 1);
    // Year tile 1 is 2024, opened with OK.
    w.key(Qt::Key_Return);

    // 2024's videos, in the order of the list; opening a year reports nothing.
    auto *year = w.top<YoutubeChannelYearVideosScreen>();
    QVERIFY(year);
    QCOMPARE(year->year(), 2024);
    QCOMPARE(year->appBar()->titleLabel()->text(), QStringLiteral("Channel 2 2024"));
    QStringList ids;
    for (const KidYoutubeVideo &v : year->videos()) ids << v.videoId;
    QCOMPARE(ids, (QStringList{"aaaaaaaaaa1", "aaaaaaaaaa4", "aaaaaaaaaa7"}));
    // Waits 100 ms so a report would have had time to arrive, then expects still only two.
    QTest::qWait(100);
    QCOMPARE(w.usageBodies().size(), 2);

    // Back walks home one page at a time, each page keeping its focus.
    QTRY_VERIFY(year->hasFocus());
    w.key(Qt::Key_Escape);
    QTRY_COMPARE(w.nav->currentPage(), channel);
    QTRY_VERIFY(channel->hasFocus());
    // The channel page comes back with year 1 still lit.
    QCOMPARE(litYear(channel->yearTiles()), 1);
    w.key(Qt::Key_Up);
    w.key(Qt::Key_Return); // OK on the back button
    QTRY_COMPARE(w.nav->currentPage(), screen);
    QTRY_VERIFY(screen->hasFocus());
    // The area comes back with tile 1 still lit.
    QCOMPARE(litTile(tiles), 1);
    w.key(Qt::Key_Back);
    QTRY_COMPARE(w.nav->stackRouteNames(), QStringList{QStringLiteral("/tv")});
}

void tst_YoutubeScreens::tapOpensAChannelWithoutMovingTheFocus()
{
    World w;
    w.selectChild(3);
    w.serveVideos(QStringLiteral("UC2"));
    YoutubeScreen *screen = w.openArea();
    QVERIFY(screen);
    // Taps inside the tile's columnRect. The third tile opens UC2, which is the channel served
    // here.
    tapOn(screen->tiles()[2], screen->tiles()[2]->columnRect().center());
    auto *channel = w.top<YoutubeChannelScreen>();
    QVERIFY(channel);
    QCOMPARE(channel->channel().youtubeId, QStringLiteral("UC2"));
    // The tap opens the channel while the area's own focus stays on tile 0.
    QCOMPARE(screen->focusModel().index, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!channel->isLoading(), 20000);
    // A tap on a year opens it; a tap on the header's back pill leaves.
    QTRY_VERIFY(channel->yearTiles().size() == 3 && channel->yearTiles()[2]->isVisible());
    // The tap goes to the year tile's parent, and the third year is 2023.
    tapOn(channel->yearTiles()[2]->parentWidget());
    auto *year = w.top<YoutubeChannelYearVideosScreen>();
    QVERIFY(year);
    QCOMPARE(year->year(), 2023);
    tapOn(year->appBar()->backButton());
    QTRY_COMPARE(w.nav->currentPage(), channel);
    // After the tap the keys go on from the screen's own focus.
    QTRY_VERIFY(channel->hasFocus());
    // Forward from year 0 lights 1, so the tap on year 2 left the channel's own focus where it
    // was.
    w.key(w.forward());
    QCOMPARE(litYear(channel->yearTiles()), 1);
}

void tst_YoutubeScreens::channelLoadsItsYearsWithTheLongReceiveLimit_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << QStringLiteral("en_US");
    QTest::newRow("arabic") << QStringLiteral("ar_SA");
}

void tst_YoutubeScreens::channelLoadsItsYearsWithTheLongReceiveLimit()
{
    QFETCH(QString, language);
    // Scaled down: a base receive limit of 500 ms gives the video list 1.5 s, so a reply after
    // 1 s, too late for any other call, still fills the channel.
    HttpClient::setBaseTimeouts(5000ms, 500ms);
    World w(language);
    w.selectChild(2);
    // The 1000 ms delay sits between the 500 ms base limit and the 1.5 s the video list gets.
    w.serveVideos(QStringLiteral("UC0"), 1000);
    YoutubeScreen *screen = w.openArea();
    QVERIFY(screen);
    w.key(Qt::Key_Return);
    auto *channel = w.top<YoutubeChannelScreen>();
    QVERIFY(channel);
    // Right after it opens, the channel is loading and its spinner is shown.
    QVERIFY(channel->isLoading());
    QVERIFY(channel->spinner()->isVisible());
    // The title comes from the channel passed in, so it is there before any reply.
    QCOMPARE(channel->appBar()->titleLabel()->text(), QStringLiteral("Channel 1"));
    QTRY_VERIFY_WITH_TIMEOUT(!channel->isLoading(), 20000);
    // All seven entries are kept, including the undated and the unreadable ones, while only three
    // years come from them.
    QCOMPARE(channel->videos().size(), 7);
    QCOMPARE(channel->years(), (QList<int>{2025, 2024, 2023}));
    const QList<RecordedRequest> sent = w.server.requestsTo(videosPath(QStringLiteral("UC0")));
    // One GET, no retry, carrying the token saved in World.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, QByteArray("GET"));
    QCOMPARE(sent.first().header("Authorization"), QByteArray("Bearer tok-1"));
}

void tst_YoutubeScreens::channelWithoutVideos_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // A failed status, an empty list, entries with no date or a null one, and "videos" that is not
    // a list all end with no years.
    QTest::newRow("failed") << 500 << QByteArray("{}");
    QTest::newRow("empty") << 200 << QByteArray(R"({"videos":[]})");
    QTest::newRow("no dates") << 200
                              << QByteArray(R"({"videos":[{"video_id":"aaaaaaaaaa1","title":"A"},)"
                                            R"({"video_id":"aaaaaaaaaa2","title":"B","published_at":null}]})");
    QTest::newRow("not a list") << 200 << QByteArray(R"({"videos":{"x":1}})");
}

void tst_YoutubeScreens::channelWithoutVideos()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    World w;
    w.server.script("GET", videosPath(QStringLiteral("UC0")), ScriptReply::json(body, status));
    // Pushed straight onto the stack with the child's id and a bare channel, without selecting a
    // child or opening the area.
    DetachedTask::start(w.nav->push(new YoutubeChannelScreen(kChild, w.channel(0, false))));
    auto *channel = w.top<YoutubeChannelScreen>();
    QVERIFY(channel);
    QTRY_VERIFY_WITH_TIMEOUT(!channel->isLoading(), 20000);
    QVERIFY(channel->years().isEmpty());
    QVERIFY(channel->noVideosLabel() && channel->noVideosLabel()->isVisible());
    QCOMPARE(channel->noVideosLabel()->text(), QStringLiteral("No videos yet"));
    // No tiles: the arrows are not the screen's, escape still leaves.
    QTRY_VERIFY(channel->hasFocus());
    // With no year tiles, Up does not reach the back button.
    w.key(Qt::Key_Up);
    QVERIFY(!channel->focusModel().backFocused);
    w.key(Qt::Key_Escape);
    // The stack here is "/tv" and the channel, so one Escape leads home.
    QTRY_COMPARE(w.nav->stackRouteNames(), QStringList{QStringLiteral("/tv")});
}

void tst_YoutubeScreens::escapeWhileLoadingDropsTheLateReply()
{
    World w;
    w.selectChild(3);
    // A 1500 ms delay keeps the first reply outstanding while Escape is pressed.
    w.serveVideos(QStringLiteral("UC0"), 1500);
    YoutubeScreen *screen = w.openArea();
    QVERIFY(screen);
    w.key(Qt::Key_Return);
    QPointer<YoutubeChannelScreen> channel = w.top<YoutubeChannelScreen>();
    QVERIFY(channel);
    // Waits until the request is recorded, so the Escape comes while the channel is still loading.
    QTRY_COMPARE(w.server.requestsTo(videosPath(QStringLiteral("UC0"))).size(), 1);
    w.key(Qt::Key_Escape); // at once, while loading
    QCOMPARE(w.nav->currentPage(), screen);
    // A second ask for the same list, answered after the first: once it is back, so is the late one.
    QCOMPARE(QCoro::waitFor(YoutubeChannelApi().fetchVideos(kChild, QStringLiteral("UC0"))).size(), 7);
    QCOMPARE(w.nav->currentPage(), screen);
    // Two pages remain: "/tv" and the area. The channel was removed before its reply came.
    QCOMPARE(w.nav->depth(), 2);
    // The channel page is deleted once it has gone.
    QTRY_VERIFY(!channel);
    // The list goes on from its own focus.
    QTRY_VERIFY(screen->hasFocus());
    w.key(w.forward());
    // Forward from tile 0 reaches 1, so the area kept its focus and its keys.
    QCOMPARE(litTile(screen->tiles()), 1);
}

void tst_YoutubeScreens::yearVideosGridWalksAndOpensTheVideo_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("selected");
    QTest::newRow("english child") << QStringLiteral("en_US") << true;
    QTest::newRow("arabic child") << QStringLiteral("ar_SA") << true;
    QTest::newRow("english no child") << QStringLiteral("en_US") << false;
}

void tst_YoutubeScreens::yearVideosGridWalksAndOpensTheVideo()
{
    QFETCH(QString, language);
    QFETCH(bool, selected);
    World w(language);
    // One channel is enough here; the selected child only matters for the usage report.
    if (selected) w.selectChild(1);
    QList<KidYoutubeVideo> videos;
    // Eight videos on one date give two full rows of three and a third row of two (6 and 7).
    for (int i = 0; i < 8; ++i) {
        KidYoutubeVideo v;
        v.videoId = QStringLiteral("videoid000%1").arg(i);
        v.title = QStringLiteral("Video %1").arg(i + 1);
        v.thumbnailUrl = w.image(i);
        v.publishedAt = QStringLiteral("2024-03-05T08:00:00Z");
        videos << v;
    }
    // Pushed straight onto the stack with a channel title and a year. The title becomes "Kids
    // Songs 2024".
    DetachedTask::start(w.nav->push(new YoutubeChannelYearVideosScreen(QStringLiteral("Kids Songs"), 2024, videos)));
    auto *screen = w.top<YoutubeChannelYearVideosScreen>();
    QVERIFY(screen);
    QTRY_VERIFY(screen->hasFocus());
    QCOMPARE(screen->appBar()->titleLabel()->text(), QStringLiteral("Kids Songs 2024"));
    // Three columns, each cell 1.25 times as wide as high.
    const QSize cell = screen->cellSize();
    // The tolerance is 1.25 px, allowing the height to be off by one pixel against the width.
    QVERIFY(qAbs(cell.width() - cell.height() * 1.25) <= 1.25);
    QTRY_VERIFY(screen->tile(0) && screen->tile(0)->isVisible());
    // 08:00 UTC is 11:00 in the zone set in main, so the date stays the 5th.
    QCOMPARE(screen->tile(0)->dateLabel(), QStringLiteral("05 Mar, 2024"));
    QTRY_VERIFY(screen->tile(0)->showsThumbnail());
    const bool rtl = language.startsWith(QLatin1String("ar"));
    QCOMPARE(screen->tile(1)->mapTo(screen, QPoint()).x() < screen->tile(0)->mapTo(screen, QPoint()).x(), rtl);
    QVERIFY(screen->tile(0)->isFocused());

    const auto lit = [&] { return screen->focusModel().backFocused ? -1 : screen->focusModel().index; };
    // Down moves by three: 0 to 3 to 6, and 9 does not exist.
    w.key(Qt::Key_Down);
    QCOMPARE(lit(), 3);
    w.key(Qt::Key_Down);
    QCOMPARE(lit(), 6);
    w.key(Qt::Key_Down); // 9 does not exist
    QCOMPARE(lit(), 6);
    w.key(w.forward());
    w.key(w.forward()); // 7 is the last
    QCOMPARE(lit(), 7);
    // Tiles can be built after the key, so the lit tile 7 is awaited. tile(6) may be null once it
    // is out of view.
    QTRY_VERIFY(screen->tile(7) && screen->tile(7)->isFocused());
    QVERIFY(!screen->tile(6) || !screen->tile(6)->isFocused());
    // Up from 7 goes to 4 and backward to 3. Up from 3 goes to 0, and Up from 0 reaches the back
    // button.
    w.key(Qt::Key_Up);
    QCOMPARE(lit(), 4);
    w.key(w.backward());
    QCOMPARE(lit(), 3);
    w.key(Qt::Key_Up);
    QCOMPARE(lit(), 0);
    w.key(Qt::Key_Up);
    QCOMPARE(lit(), -1);
    QVERIFY(screen->appBar()->backButton()->isFocused());
    // Down from the back button returns to 0, and forward then lights 1.
    w.key(Qt::Key_Down);
    w.key(w.forward());
    QCOMPARE(lit(), 1);

    w.key(Qt::Key_Return);
    auto *player = w.top<YoutubePlayerScreen>();
    QVERIFY(player);
    // Index 1 opens "videoid0001", titled "Video 2", and the fake player receives the same id.
    QCOMPARE(player->videoId(), QStringLiteral("videoid0001"));
    QCOMPARE(player->title(), QStringLiteral("Video 2"));
    QVERIFY(FakeYoutubePlayer::last());
    QCOMPARE(FakeYoutubePlayer::last()->videoId(), QStringLiteral("videoid0001"));
    if (selected) {
        QTRY_COMPARE(w.usageBodies().size(), 1);
        // The detail is the channel title and the video title joined by a separator, which the
        // expected body gives as UTF-8 bytes.
        QCOMPARE(w.usageBodies().first(),
                 QByteArray("{\"section\":\"youtube\",\"detail\":\"Kids Songs \xe2\x80\x94 Video 2\"}"));
    } else {
        QTest::qWait(200);
        QVERIFY(w.usageBodies().isEmpty());
    }

    // The player leaves after its pause; the grid goes on from where it was.
    w.key(Qt::Key_Escape);
    QTRY_COMPARE(w.nav->currentPage(), screen);
    QTRY_VERIFY(screen->hasFocus());
    QCOMPARE(lit(), 1);
    w.key(Qt::Key_Down);
    // The grid keeps index 1, and Down from 1 lights 4.
    QCOMPARE(lit(), 4);

    // A tap opens a video directly, without moving the focus.
    QTRY_VERIFY(screen->tile(2) && screen->tile(2)->isVisible());
    // A tap on tile 2 opens "videoid0002" while the grid's focus stays on 4.
    tapOn(screen->tile(2));
    player = w.top<YoutubePlayerScreen>();
    QVERIFY(player);
    QCOMPARE(player->videoId(), QStringLiteral("videoid0002"));
    QCOMPARE(lit(), 4);
}

void tst_YoutubeScreens::gridBuildsOnlyTheRowsInView()
{
    World w;
    QList<KidYoutubeVideo> videos;
    // 300 videos with no thumbnail and no date. Ids are zero-padded to ten digits, such as
    // "v0000000000".
    for (int i = 0; i < 300; ++i) {
        KidYoutubeVideo v;
        v.videoId = QStringLiteral("v%1").arg(i, 10, 10, QLatin1Char('0'));
        v.title = QStringLiteral("Video %1").arg(i + 1);
        videos << v;
    }
    DetachedTask::start(w.nav->push(new YoutubeChannelYearVideosScreen(QStringLiteral("Many"), 2024, videos)));
    auto *screen = w.top<YoutubeChannelYearVideosScreen>();
    QVERIFY(screen);
    QTRY_VERIFY(screen->hasFocus());
    QTRY_VERIFY(!screen->grid()->shownRows().isEmpty());
    // The message gives the row count, the row height and the grid height, so a failure shows why
    // more rows were built.
    QVERIFY2(screen->grid()->shownRows().size() <= 5, qPrintable(QStringLiteral("%1 rows of %2 px in %3 px").arg(
        screen->grid()->shownRows().size()).arg(screen->grid()->rowHeight()).arg(screen->grid()->height())));
    // Walking down scrolls the focused row into the middle, building it on the way.
    for (int i = 0; i < 20; ++i) w.key(Qt::Key_Down);
    QCOMPARE(screen->focusModel().index, 60);
    QTRY_VERIFY(screen->tile(60) && screen->tile(60)->isFocused());
    QVERIFY(screen->grid()->shownRows().size() <= 5);
    // A missing tile counts as far off centre (10000), so the QTRY below keeps waiting until tile
    // 60 is built.
    const auto offCentre = [&] {
        YoutubeVideoTile *t = screen->tile(60);
        if (!t) return 10000;
        return qAbs(t->mapTo(screen->grid(), t->rect().center()).y() - screen->grid()->height() / 2);
    };
    // Tile 60 counts as centred within half a row height of the grid's middle.
    QTRY_VERIFY2(offCentre() < screen->grid()->rowHeight() / 2, qPrintable(QString::number(offCentre())));
    // Without a thumbnail the tile shows the YouTube icon; without a date, no date.
    QVERIFY(!screen->tile(60)->showsThumbnail());
    QCOMPARE(screen->tile(60)->dateLabel(), QString());
}

void tst_YoutubeScreens::keyWalk_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("positions");
    for (const QString language : {QStringLiteral("ar_SA"), QStringLiteral("en_US")}) {
        // The row names say "arabic" or "english"; only the language code is passed to the test.
        const char *lang = language.startsWith(u'a') ? "arabic" : "english";
        // Seven channels: rows of five and two, and the back button.
        QTest::addRow("%s channels", lang) << language << QStringLiteral("channels") << 8;
        // With no channels the walk finds a single position.
        QTest::addRow("%s no channels", lang) << language << QStringLiteral("no channels") << 1;
        // The three readable years of the served list, and the back button.
        QTest::addRow("%s channel", lang) << language << QStringLiteral("channel") << 4;
        // Five videos: rows of three and two, and the back button.
        QTest::addRow("%s year videos", lang) << language << QStringLiteral("year videos") << 6;
    }
}

// Every tile and the back button of the three lists tried with each key of the remote; OK opens
// the channel, the year or the player over the list, and the keys go on on the list afterwards.
void tst_YoutubeScreens::keyWalk()
{
    QFETCH(QString, language);
    QFETCH(QString, screen);
    QFETCH(int, positions);
    World w(language);
    // "no channels" selects a child with none, and every other row selects one with seven.
    w.selectChild(screen == QLatin1String("no channels") ? 0 : 7);
    // All seven channels are served, so whichever channel the walk opens has its list.
    for (int i = 0; i < 7; ++i) w.serveVideos(QStringLiteral("UC%1").arg(i));
    QList<KidYoutubeVideo> videos;
    for (int i = 0; i < 5; ++i) {
        KidYoutubeVideo v;
        v.videoId = QStringLiteral("videoid000%1").arg(i);
        v.title = QStringLiteral("Video %1").arg(i + 1);
        v.thumbnailUrl = w.image(i);
        v.publishedAt = QStringLiteral("2024-03-05T08:00:00Z");
        videos << v;
    }
    // A QPointer, so position returns an empty string once the list page is gone.
    QPointer<YoutubeListScreen> list;
    int tiles = 0;
    KeyWalk walk;
    walk.nav = w.nav;
    // Each start rebuilds the stack from "/tv" and opens the list under test again.
    walk.start = [&] {
        w.nav->replaceAllNamed(QString::fromLatin1(Routes::tv));
        if (screen == QLatin1String("channel")) {
            auto *channel = new YoutubeChannelScreen(kChild, w.channel(0));
            DetachedTask::start(w.nav->push(channel));
            // Waits up to 20 s for the years to load and the focus to arrive. The tile count is
            // read only after that.
            [[maybe_unused]] bool loaded = QTest::qWaitFor([&] { return !channel->isLoading() && channel->hasFocus(); }, 20000);
            tiles = int(channel->years().size());
            list = channel;
        } else if (screen == QLatin1String("year videos")) {
            auto *grid = new YoutubeChannelYearVideosScreen(QStringLiteral("Kids Songs"), 2024, videos);
            DetachedTask::start(w.nav->push(grid));
            [[maybe_unused]] bool focused = QTest::qWaitFor([&] { return grid->hasFocus(); }, 20000);
            tiles = int(videos.size());
            list = grid;
        } else {
            YoutubeScreen *area = w.openArea();
            tiles = area ? int(area->tiles().size()) : 0;
            list = area;
        }
    };
    walk.position = [&] {
        if (!list) return QString();
        const GridFocus &f = list->focusModel();
        // Positions are named "back" or "tile N" from the focus model, so walk.visited counts the
        // distinct ones.
        return f.backFocused ? u"back"_s : u"tile %1"_s.arg(f.index);
    };
    // Back always leaves. With no tiles nothing else is the list's; on the back button only Down
    // and OK are; on a tile every arrow is taken, even where it cannot move.
    walk.passesOn = [&](const QString &at, int key) {
        // Back is never passed on. With no tiles every other key passes on. On the back button
        // only Down and OK (Select) stay. On a tile every key stays, even an arrow that cannot
        // move.
        if (key == Qt::Key_Back) return false;
        if (tiles == 0) return true;
        if (at == u"back"_s) return key != Qt::Key_Down && key != Qt::Key_Select;
        return false;
    };
    const QStringList problems = walk.run();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // The expected count is the tiles plus the back button for each row, as listed in
    // keyWalk_data.
    QCOMPARE(walk.visited.size(), positions);
}

void tst_YoutubeScreens::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en_US");
    QTest::newRow("ar") << QStringLiteral("ar_SA");
}

void tst_YoutubeScreens::screenshots()
{
    QFETCH(QString, language);
    const QString lang = language.left(2);
    World w(language);
    w.selectChild(7);
    w.serveVideos(QStringLiteral("UC0"));
    YoutubeScreen *screen = w.openArea();
    QVERIFY(screen);
    // Every channel picture is awaited, so the shot shows them loaded.
    for (KidAvatarTile *t : screen->tiles()) QTRY_COMPARE(t->pictureState(), KidAvatarTile::PictureState::Loaded);
    // The focus goes one tile forward and back to tile 0 before the shot.
    w.key(w.forward());
    w.key(w.backward());
    QTest::qWait(300);
    // The animation clock is set to 600 for the shot and given back to real time right after it.
    AnimationClock::instance()->setTime(600);
    Screenshot::save(&w.window, QStringLiteral("youtube-channels-%1").arg(lang));
    AnimationClock::instance()->resumeRealTime();

    w.key(Qt::Key_Return);
    auto *channel = w.top<YoutubeChannelScreen>();
    QVERIFY(channel);
    // The channel's years must be loaded before the focus can move to a year.
    QTRY_VERIFY_WITH_TIMEOUT(!channel->isLoading(), 20000);
    w.key(w.forward());
    QTest::qWait(500); // the banner and the picture come in
    AnimationClock::instance()->setTime(600);
    Screenshot::save(&w.window, QStringLiteral("youtube-channel-%1").arg(lang));
    AnimationClock::instance()->resumeRealTime();

    w.key(Qt::Key_Return);
    auto *year = w.top<YoutubeChannelYearVideosScreen>();
    QVERIFY(year);
    // Waits for the first thumbnail to be shown before moving the focus.
    QTRY_VERIFY(year->tile(0) && year->tile(0)->showsThumbnail());
    w.key(w.forward());
    QTest::qWait(400);
    // Any scroll still running is finished before the clock is set and the shot is taken.
    year->finishScroll();
    AnimationClock::instance()->setTime(600);
    Screenshot::save(&w.window, QStringLiteral("youtube-year-videos-%1").arg(lang));
    AnimationClock::instance()->resumeRealTime();
}

int main(int argc, char **argv)
{
    // A fixed zone, so the years of the demo dates do not depend on the machine's.
    qputenv("TZ", "UTC-03:00");
    tzset();
    // A QApplication rather than a QCoreApplication, because the tests build and show widgets.
    QApplication app(argc, argv);
    tst_YoutubeScreens test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_YoutubeScreens.moc"
