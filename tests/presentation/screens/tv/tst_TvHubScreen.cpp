// The TV hub on its own route, over the real holders and a loopback backend: its header and
// circles by the device-PIN flag and the child, its back action, the carousel's step, the pages
// it opens, and keys that go on from the focus model after taps, dialogs, late replies and a
// window that lost and regained activation.
#include "helpers/Translator.h"
#include "logic/blocs/LiveCatyBloc.h"
#include "logic/blocs/MovieCatyBloc.h"
#include "logic/blocs/SeriesCatyBloc.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "logic/update/UpdateService.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/ToastHost.h"
#include "platform/ui/Units.h"
#include "presentation/Routes.h"
#include "presentation/screens/tv/HubDeviceIdentity.h"
#include "presentation/screens/tv/TelegramCarousel.h"
#include "presentation/screens/tv/TelegramFeedPanel.h"
#include "presentation/screens/tv/TelegramPostsScreen.h"
#include "presentation/screens/tv/TvHubCircleButton.h"
#include "presentation/screens/search/GlobalSearchScreen.h"
#include "presentation/screens/tv/TvHubScreen.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationClock.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/ConfirmDialog.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "presentation/widgets/KidTapEffect.h"
#include "repository/locale/LocaleApi.h"
#include "support/AppHolders.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PngBytes.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"
#include "support/ui/StandInPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The hub requests its posts from this path. startsLoadsAndTheLaunchCheck checks the query and the
// bearer token.
const QString kPosts = QStringLiteral("/api/telegram/posts");

// The endpoint that opening a circle reports to when a child is selected.
QString usagePath(qint64 id) { return QStringLiteral("/api/family-members/%1/usage-sessions").arg(id); }

// Builds one post object by plain concatenation, with no escaping. Title, type and photo must
// therefore contain no quotes or backslashes. An empty photo becomes JSON null.
QByteArray postJson(int id, const QByteArray &title, const QByteArray &type, const QString &photo)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"title\":\"" + title + "\",\"type\":\"" + type
        + "\",\"photo\":" + (photo.isEmpty() ? QByteArray("null") : "\"" + photo.toUtf8() + "\"")
        + ",\"date\":\"2026-12-15T10:00:00Z\"}";
}

// Our own stand-in pictures: a coloured card with a white shape, one colour per post.
QByteArray picture(const QColor &colour)
{
    // A 400 × 260 card in the given colour with a white disc centred at (200, 120). Each scripted
    // post gets a picture that is distinct and easy to tell apart.
    QImage image(400, 260, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(150, 70, 100, 100));
    // Painting is finished before the image is encoded.
    p.end();
    return pngBytes(image);
}

// canClose defaults to true, so only the backAction rows ask for a child who may not close the
// app.
FamilyMember child(qint64 id, const QStringList &hidden, bool canClose = true)
{
    FamilyMember m;
    m.id = id;
    m.name = QStringLiteral("Lina");
    m.hiddenFeatures = hidden;
    m.canCloseApp = canClose;
    return m;
}

// One test's world: a paired device with a loopback backend, the real holders over it and a
// 1280 × 720 window whose navigator follows the language; the pages the hub opens are plain.
struct World : LoopbackBackend {
    // Members are built in declaration order: the favorites store is opened before holders is
    // constructed, and the window exists before the navigator is attached to it.
    LogCapture log;
    KeyValueStore *favorites = temp.awaitOpen(QStringLiteral("favorites"));
    AppHolders holders;
    QWidget window;
    Navigator *nav = nullptr;

    // Language, device token and PIN flag are written before the window and the hub exist, so the
    // hub reads them on its first build. The token "tok-1" is what the posts request must carry as
    // its bearer.
    explicit World(const QString &language = QStringLiteral("en_US"), bool pin = false)
    {
        store->write(QStringLiteral("language_code"), language.toStdString());
        LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
        if (pin) store->write(QStringLiteral("device_pin_enabled"), true);
        // A long display time keeps a toast on screen until the test has read its title and
        // message.
        ToastHost::setDisplayDurationMs(60000);
        nav = TestWindow::followingLanguage(window);
        StandInPage::addRoutes(*nav, Routes::all());
        nav->addRoute(QString::fromLatin1(Routes::tv), [] { return new TvHubScreen; });
        Translator::instance().setLocale(localeFromCode(language));
        // The activation result is ignored; each test instead waits for the hub's focus.
        [[maybe_unused]] const bool shown = TestWindow::showActive(window);
    }
    // Dismisses any toast left on the window and clears the Units window, so the next World starts
    // without either.
    ~World()
    {
        if (ToastHost *host = ToastHost::find(&window)) host->dismiss();
        Units::setWindow(nullptr);
    }

    // Four posts: two movies, one series, one of neither kind; each with its picture.
    void servePosts(int delayMs = 0)
    {
        // The pictures are served from the loopback server's own base URL, and each post's photo
        // points at its /pN.png. The type strings decide the kind: the hub puts posts 1 and 3 in
        // the movie strip, post 2 in the series strip, and post 4 in neither.
        const QString base = server.baseUrl().toString();
        const QList<QColor> colours{QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0), QColor(0xf9, 0xa8, 0x25),
                                    QColor(0x6a, 0x1b, 0x9a)};
        for (int i = 0; i < colours.size(); ++i)
            server.script("GET", QStringLiteral("/p%1.png").arg(i), ScriptReply{200, picture(colours[i]), "image/png"});
        const QByteArray body = "{\"posts\":[" + postJson(1, "Snow Day", "أفلام كرتون", base + "/p0.png") + ","
            + postJson(2, "The Moon Club", "يعرض الآن", base + "/p1.png") + ","
            + postJson(3, "Cloud Castle", "🎬 أفلام جديدة", base + "/p2.png") + ","
            + postJson(4, "Welcome", "news", base + "/p3.png") + "]}";
        ScriptReply reply = ScriptReply::json(body);
        // A delay holds back only the posts reply. keysGoOn uses 800 ms so that keys arrive before
        // the posts.
        reply.delayMs = delayMs;
        server.script("GET", kPosts, reply);
    }

    TvHubScreen *open()
    {
        // replaceAllNamed leaves the hub as the only page. The focus wait has its result ignored,
        // so callers must check the returned pointer and any later state themselves.
        nav->replaceAllNamed(QString::fromLatin1(Routes::tv));
        auto *hub = qobject_cast<TvHubScreen *>(nav->currentPage());
        if (hub) [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return hub->hasFocus(); });
        return hub;
    }
    TvHubScreen *openWithPosts()
    {
        servePosts();
        TvHubScreen *hub = open();
        // Waits up to 20 s for the posts to load. Tests that need strips or a carousel start from
        // a settled hub.
        if (hub) [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return hub->postsLoaded(); }, 20000);
        return hub;
    }

    void key(int k)
    {
        // Keys go to the widget that holds the application focus, as a remote's keys would,
        // falling back to the window when nothing is focused.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, Qt::Key(k));
    }
    void keys(const QList<int> &ks)
    {
        for (int k : ks) key(k);
    }
    // Forward and backward are chosen by the translator's direction, so the same test steps run
    // unchanged in English and Arabic.
    int forward() const { return Translator::instance().isRightToLeft() ? Qt::Key_Left : Qt::Key_Right; }
    int backward() const { return Translator::instance().isRightToLeft() ? Qt::Key_Right : Qt::Key_Left; }

    void selectChild(const FamilyMember &m) { holders.get<SelectedChildCubit>()->select(m); }
    std::optional<ToastInfo> toast() { return ToastHost::current(&window); }
    // Returns null unless the top dialog is a ConfirmDialog.
    ConfirmDialog *dialog() const { return qobject_cast<ConfirmDialog *>(nav->topDialog()); }
};

// A press and release at the same centre point, with no movement between them, makes a plain tap.
void tapOn(QWidget *w)
{
    const QPoint centre = w->rect().center();
    QTest::mousePress(w, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(w, Qt::LeftButton, {}, centre);
}

} // namespace

class tst_TvHubScreen final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fonts are loaded once for the whole run. QuietBackend stays installed for every test until
    // cleanupTestCase removes it.
    void initTestCase();
    void cleanupTestCase();
    void init();

    void header_data();
    void header();
    void backAction_data();
    void backAction();
    void circles_data();
    void circles();
    void headerItemsOpenTheirPages_data();
    void headerItemsOpenTheirPages();
    void startsLoadsAndTheLaunchCheck();
    void postsFillTheStripsAndTheCarousel();
    void carouselSteps();
    void noPostsNoCarousel();
    void postsOfHiddenKindsLeftOut_data();
    void postsOfHiddenKindsLeftOut();
    void keysGoOn_data();
    void keysGoOn();
    void keyWalk_data();
    void keyWalk();
    void screenshots_data();
    void screenshots();
};

void tst_TvHubScreen::initTestCase()
{
    MyThemApp::loadFonts();
    SystemInterface::setBackend(std::make_unique<QuietBackend>());
}

void tst_TvHubScreen::cleanupTestCase() { SystemInterface::setBackend(nullptr); }

// Clears the recorded system requests before each row, so a Quit check sees only that row's
// requests.
void tst_TvHubScreen::init() { SystemInterface::clearRequests(); }

void tst_TvHubScreen::header_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("pin");
    QTest::newRow("en, pin off") << "en_US" << false;
    QTest::newRow("en, pin on") << "en_US" << true;
    QTest::newRow("ar, pin off") << "ar_SA" << false;
    QTest::newRow("ar, pin on") << "ar_SA" << true;
}

// Up from the circles lights position 0 of the header: the gear, or the lock pill while the
// device PIN is on; the walk along the header follows the reading direction.
void tst_TvHubScreen::header()
{
    QFETCH(QString, language);
    QFETCH(bool, pin);
    World w(language, pin);
    w.store->write(QStringLiteral("device_label"), "Living room");
    TvHubScreen *hub = w.open();
    QVERIFY(hub);
    const QStringList expected = TvHubScreen::topItemsFor(pin);
    QCOMPARE(hub->topItems(), expected);
    // Five header items with the PIN off, six with it on.
    QCOMPARE(expected.size(), pin ? 6 : 5);
    // The back button, which serves as the lock pill, is visible only while the PIN is on. The
    // icon check below holds in both cases.
    QCOMPARE(hub->appBar()->backButton()->isVisible(), pin);
    QCOMPARE(hub->appBar()->backIconShown(), char32_t(0xf023));
    QCOMPARE(hub->deviceIdentity()->labelText(), QStringLiteral("Living room"));
    QVERIFY(!hub->appBar()->titleLabel()->isVisible());
    QVERIFY(hub->circleButtons().at(0)->isFocused());

    // Header position 0 is the lock pill with the PIN on, and otherwise the first shortcut. That
    // is why the two checks below are mirrors of each other.
    w.key(Qt::Key_Up);
    QCOMPARE(hub->focusModel().topIndex, 0);
    QCOMPARE(hub->appBar()->backButton()->isFocused(), pin);
    QCOMPARE(hub->shortcutButtons().at(0)->isFocused(), !pin);
    QVERIFY(!hub->circleButtons().at(0)->isFocused());
    // Up in the header goes on to the parent; forward moves along it.
    w.key(Qt::Key_Up);
    QCOMPARE(hub->focusModel().topIndex, 0);
    w.key(w.forward());
    // The shortcut list doesn't include the pill. With the PIN on, header position 1 is shortcut
    // 0; with it off, it is shortcut 1.
    QCOMPARE(hub->shortcutButtons().at(pin ? 0 : 1)->isFocused(), true);
    // More presses than items. The index clamps at the last item, 4 or 5, instead of wrapping.
    w.keys({w.forward(), w.forward(), w.forward(), w.forward(), w.forward(), w.forward()});
    QCOMPARE(hub->focusModel().topIndex, int(expected.size()) - 1);
    QVERIFY(hub->shortcutButtons().last()->isFocused());
    // The hub was opened with no posts served, so Down from the header goes back to circle 0,
    // where Up came from.
    w.key(Qt::Key_Down);
    QVERIFY(hub->circleButtons().at(0)->isFocused());
}

void tst_TvHubScreen::backAction_data()
{
    QTest::addColumn<bool>("pin");
    QTest::addColumn<int>("childKind"); // 0 none, 1 may close, 2 may not close
    QTest::addColumn<QString>("below"); // the page the hub was pushed over
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected"); // "lock", "question", "toast" or "returns"
    const QString kidHome = QString::fromLatin1(Routes::welcome);
    const QString settings = QString::fromLatin1(Routes::settings);
    // Each of the three ways of going back runs the same six cases. The final three rows cover the
    // lock pill itself.
    for (const QString how : {QStringLiteral("escape"), QStringLiteral("back key"), QStringLiteral("system back")}) {
        QTest::addRow("pin on, %s", qPrintable(how)) << true << 2 << settings << how << "lock";
        QTest::addRow("no child, %s", qPrintable(how)) << false << 0 << kidHome << how << "question";
        QTest::addRow("child who may close, %s", qPrintable(how)) << false << 1 << settings << how << "question";
        QTest::addRow("child who may not close, %s", qPrintable(how)) << false << 2 << settings << how << "toast";
        // A child who came from the kid home goes back to it, whatever the device PIN and the
        // profile's closing rule.
        QTest::addRow("kid home below, child who may close, %s", qPrintable(how)) << false << 1 << kidHome << how << "returns";
        QTest::addRow("kid home below, child who may not close, %s", qPrintable(how)) << false << 2 << kidHome << how << "returns";
        QTest::addRow("kid home below, pin on, %s", qPrintable(how)) << true << 2 << kidHome << how << "returns";
    }
    QTest::newRow("pin on, OK on the lock pill") << true << 0 << kidHome << "lock pill" << "lock";
    QTest::newRow("pin on, tap on the lock pill") << true << 0 << kidHome << "tap lock pill" << "lock";
    // The lock pill locks even for a child who came from the kid home.
    QTest::newRow("kid home below, pin on, OK on the lock pill") << true << 2 << kidHome << "lock pill" << "lock";
}

void tst_TvHubScreen::backAction()
{
    QFETCH(bool, pin);
    QFETCH(int, childKind);
    QFETCH(QString, below);
    QFETCH(QString, how);
    QFETCH(QString, expected);
    World w(QStringLiteral("en_US"), pin);
    // Kind 1 is a child who may close the app and kind 2 one who may not. All children use id 17.
    if (childKind > 0) w.selectChild(child(17, {}, childKind == 1));
    // The hub was pushed over another page (as the kid home does).
    w.nav->replaceAllNamed(below);
    auto pushed = w.nav->pushNamed(QString::fromLatin1(Routes::tv));
    Q_UNUSED(pushed);
    auto *hub = qobject_cast<TvHubScreen *>(w.nav->currentPage());
    QVERIFY(hub);
    QTRY_VERIFY(hub->hasFocus());
    // The stack as it was before the key, for the rows where going back must leave it unchanged.
    const QStringList stack = w.nav->stackRouteNames();

    if (how == QLatin1String("escape")) w.key(Qt::Key_Escape);
    else if (how == QLatin1String("back key")) w.key(Qt::Key_Back);
    else if (how == QLatin1String("system back")) QCOMPARE(w.nav->maybePop(), expected == QLatin1String("returns"));
    else if (how == QLatin1String("lock pill")) w.keys({Qt::Key_Up, Qt::Key_Return});
    else tapOn(hub->appBar()->backButton());

    if (expected == QLatin1String("lock")) {
        // Locking replaces the whole stack with the device lock route.
        QTRY_COMPARE(w.nav->stackRouteNames(), QStringList{QString::fromLatin1(Routes::deviceLock)});
        return;
    }
    if (expected == QLatin1String("returns")) {
        QCOMPARE(w.nav->stackRouteNames(), QStringList{below});
        QVERIFY(!w.nav->isDialogOpen());
        QVERIFY(!w.toast());
        QVERIFY(!SystemInterface::requests().contains(SystemInterface::Request::Quit));
        return;
    }
    QCOMPARE(w.nav->stackRouteNames(), stack);
    if (expected == QLatin1String("toast")) {
        QVERIFY(!w.nav->isDialogOpen());
        QVERIFY(w.toast());
        QCOMPARE(w.toast()->title, i18n::tr(QStringLiteral("exit")));
        QCOMPARE(w.toast()->message, i18n::tr(QStringLiteral("exit_not_allowed")));
    } else {
        QTRY_VERIFY(w.dialog());
        QCOMPARE(w.dialog()->title(), i18n::tr(QStringLiteral("exit")));
        QCOMPARE(w.dialog()->message(), i18n::tr(QStringLiteral("exit_app_confirm")));
        // No is preselected, so the Return below answers no.
        QCOMPARE(w.dialog()->selected(), ConfirmDialog::kNo);
        // No leaves the hub as it was, and its keys go on.
        w.key(Qt::Key_Return);
        QTRY_VERIFY(!w.nav->isDialogOpen());
        QVERIFY(!SystemInterface::requests().contains(SystemInterface::Request::Quit));
        QTRY_VERIFY(hub->hasFocus());
        // Forward from circle 0 reaching circle 1 shows that the focus model kept working through
        // the dialog.
        w.key(w.forward());
        QCOMPARE(hub->focusModel().circleIndex, 1);
        QVERIFY(hub->circleButtons().at(1)->isFocused());
    }
    QCOMPARE(w.nav->currentPage(), hub);
}

void tst_TvHubScreen::circles_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("labels");
    // -1 means the row has no second circle, so the OK step is skipped.
    QTest::addColumn<int>("second"); // index of the circle OK opens after one forward step, -1 none
    QTest::addColumn<QString>("route");
    QTest::newRow("no child: three circles, no report")
        << "en_US" << false << QStringList() << QStringList{"Channels", "Movies", "Series"} << 1 << "/categories-movie";
    QTest::newRow("movies hidden: channels and series")
        << "en_US" << true << QStringList{"movies"} << QStringList{"Channels", "Series"} << 1 << "/categories-series";
    // An empty label is left unchecked; only the first Arabic label is compared.
    QTest::newRow("ar: movies hidden") << "ar_SA" << true << QStringList{"movies"}
                                       << QStringList{QStringLiteral("القنوات"), QString()} << 1
                                       << "/categories-series";
    // "games" hides no circle, and only Movies is left. With one circle there is no second circle
    // for OK to open.
    QTest::newRow("series and channels hidden") << "en_US" << true << QStringList{"series", "live_tv", "games"}
                                                << QStringList{"Movies"} << -1 << QString();
    QTest::newRow("all three hidden: no circle row") << "en_US" << true << QStringList{"live_tv", "movies", "series"}
                                                     << QStringList() << -1 << QString();
}

// The circles follow the child's hidden features; forward from the last circle reaches the
// carousel; OK opens the circle's route and reports the section when a child is selected.
void tst_TvHubScreen::circles()
{
    QFETCH(QString, language);
    QFETCH(bool, selected);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, labels);
    QFETCH(int, second);
    QFETCH(QString, route);
    World w(language);
    // The usage report gets a reply whether or not a child is selected.
    w.server.script("POST", usagePath(17), ScriptReply::json("{}"));
    if (selected) w.selectChild(child(17, hidden));
    TvHubScreen *hub = w.openWithPosts();
    QVERIFY(hub);
    const QList<TvHubCircleButton *> circles = hub->circleButtons();
    QCOMPARE(circles.size(), labels.size());
    for (int i = 0; i < labels.size(); ++i)
        if (!labels[i].isEmpty()) QCOMPARE(circles[i]->label(), labels[i]);
    // The tap areas are shown only when at least one circle is.
    QCOMPARE(hub->circleTaps().isEmpty() ? false : hub->circleTaps().first()->isVisible(), !labels.isEmpty());

    if (second >= 0) {
        w.key(w.forward());
        QCOMPARE(hub->focusModel().circleIndex, second);
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.nav->currentRouteName(), route);
        if (selected) {
            QTRY_COMPARE(w.server.requestsTo(usagePath(17)).size(), 1);
            // The report's detail is the translated title of the opened circle, built here into
            // the expected JSON body.
            const QString detail = i18n::tr(hub->visibleCircles().at(second).titleKey);
            QCOMPARE(w.server.requestsTo(usagePath(17)).first().body,
                     QByteArray("{\"section\":\"tv\",\"detail\":\"" + detail.toUtf8() + "\"}"));
        } else {
            // Gives a report time to arrive before checking that none was sent for a hub with no
            // child.
            QTest::qWait(200);
            QVERIFY(w.server.requestsTo(QStringLiteral("/api/family-members/17/usage-sessions")).isEmpty());
        }
        // After the pop, the focus returns to the same circle.
        w.nav->pop();
        QTRY_VERIFY(hub->hasFocus());
        QCOMPARE(hub->focusModel().circleIndex, second);
    }
    // Forward past the last visible circle (or at once without circles) lands on the carousel.
    for (int i = 0; i < 3; ++i) w.key(w.forward());
    QVERIFY(hub->focusModel().onCarousel);
    QVERIFY(hub->carousel()->isFocused());
    // With no circles, backward from the carousel gives circle(0). OK there yields ActivateCircle,
    // which the hub must treat as opening nothing.
    if (labels.isEmpty()) {
        // With no circle, OK on the circles zone opens nothing.
        w.key(w.backward());
        w.key(Qt::Key_Return);
        QCOMPARE(w.nav->currentPage(), hub);
    }
}

void tst_TvHubScreen::headerItemsOpenTheirPages_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("tap");
    QTest::addColumn<QString>("opens"); // a route name, or the object name of a page without one
    // The five items in header order with the PIN off, so index i is also the header position.
    // Pages without a route are identified by object name, or by type for the posts screen.
    const QStringList opens{"/settings", "/favourite", "WatchHistoryScreen", "TelegramPostsScreen", "/global-search"};
    for (int i = 0; i < opens.size(); ++i) {
        QTest::addRow("OK on %s", qPrintable(opens[i])) << i << false << opens[i];
        QTest::addRow("tap on %s", qPrintable(opens[i])) << i << true << opens[i];
    }
}

void tst_TvHubScreen::headerItemsOpenTheirPages()
{
    QFETCH(int, item);
    QFETCH(bool, tap);
    QFETCH(QString, opens);
    World w;
    TvHubScreen *hub = w.open();
    QVERIFY(hub);
    if (tap) {
        tapOn(hub->shortcutButtons().at(item));
        // A tap does not move the focus.
        QCOMPARE(hub->focusModel().topIndex, -1);
    } else {
        w.key(Qt::Key_Up);
        for (int i = 0; i < item; ++i) w.key(w.forward());
        w.key(Qt::Key_Return);
    }
    QTRY_VERIFY(w.nav->currentPage() != hub);
    Page *page = w.nav->currentPage();
    if (opens.startsWith(u'/')) {
        QCOMPARE(page->routeName(), opens);
    } else {
        QVERIFY(page->routeName().isEmpty());
        if (opens == QLatin1String("TelegramPostsScreen")) QVERIFY(qobject_cast<TelegramPostsScreen *>(page));
        else QCOMPARE(page->objectName(), opens);
    }
    // Search opened from the header starts without an initialQuery, unlike search opened from the
    // carousel.
    if (opens == QLatin1String("/global-search")) QVERIFY(!page->property("initialQuery").isValid());
    // Back on the hub, the focus is where it was.
    w.nav->pop();
    QTRY_VERIFY(hub->hasFocus());
    QCOMPARE(hub->focusModel().topIndex, tap ? -1 : item);
    // Down leaves the header; it is also harmless when the header was never lit.
    w.key(Qt::Key_Down);
    QCOMPARE(hub->focusModel().topIndex, -1);
}

void tst_TvHubScreen::startsLoadsAndTheLaunchCheck()
{
    World w;
    w.servePosts();
    // The holders are created lazily: none exist until the hub opens and asks for its preloads.
    QVERIFY(!w.holders.isCreated<LiveCatyBloc>());
    TvHubScreen *hub = w.open();
    QVERIFY(hub);
    // Each preload was asked for: the holders left their first state.
    QVERIFY(!std::holds_alternative<LiveCatyInitial>(*w.holders.get<LiveCatyBloc>()->state()));
    QVERIFY(!std::holds_alternative<MovieCatyInitial>(*w.holders.get<MovieCatyBloc>()->state()));
    QVERIFY(!std::holds_alternative<SeriesCatyInitial>(*w.holders.get<SeriesCatyBloc>()->state()));
    QVERIFY(w.holders.isCreated<FavoritesCubit>());
    QVERIFY(w.holders.isCreated<WatchingCubit>());
    QTRY_VERIFY(UpdateService::launchChecked());
    QTRY_COMPARE(w.server.requestsTo(kPosts).size(), 1);
    const RecordedRequest r = w.server.requestsTo(kPosts).first();
    // One request with limit=200, carrying the token that World saved.
    QCOMPARE(r.query, QByteArray("limit=200"));
    QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok-1"));
}

void tst_TvHubScreen::postsFillTheStripsAndTheCarousel()
{
    World w;
    TvHubScreen *hub = w.openWithPosts();
    QVERIFY(hub);
    QCOMPARE(hub->posts().size(), 4);
    // The movie strip holds Snow Day and Cloud Castle in that order; the series strip holds The
    // Moon Club.
    QCOMPARE(hub->movieStrip()->posts().size(), 2);
    QCOMPARE(hub->movieStrip()->posts().at(1).title, QStringLiteral("Cloud Castle"));
    QCOMPARE(hub->seriesStrip()->posts().size(), 1);
    // The two strips run in opposite directions, with their tags on opposite sides.
    QVERIFY(hub->movieStrip()->isReverse() && !hub->movieStrip()->tagOnRight());
    QVERIFY(!hub->seriesStrip()->isReverse() && hub->seriesStrip()->tagOnRight());
    QCOMPARE(hub->movieStrip()->title(), QStringLiteral("New Movies"));
    QTRY_VERIFY(hub->movieStrip()->isTimerRunning());
    QTRY_VERIFY(hub->seriesStrip()->isTimerRunning());
    QCOMPARE(hub->carousel()->post()->title, QStringLiteral("Snow Day"));
    QTRY_VERIFY(hub->carousel()->showsPhoto());
    QTRY_VERIFY(hub->movieStrip()->hasPicture(3));
    // The strips move: one down, one up.
    const qreal movies = hub->movieStrip()->offset();
    const qreal series = hub->seriesStrip()->offset();
    QTRY_VERIFY(hub->movieStrip()->offset() != movies);
    QTRY_VERIFY(hub->seriesStrip()->offset() != series);
}

// Every 5 s one post on; still while lit (also while the header holds the focus that came from
// it); a full 5 s again after leaving it backwards. OK opens the search for the shown title.
void tst_TvHubScreen::carouselSteps()
{
    World w;
    TvHubScreen *hub = w.openWithPosts();
    QVERIFY(hub);
    const QTimer &timer = hub->carouselTimer();
    // The timer's interval is the public constant, and the constant is pinned to 5 s.
    QCOMPARE(timer.interval(), TvHubScreen::kCarouselStepMs);
    QCOMPARE(TvHubScreen::kCarouselStepMs, 5000);
    QVERIFY(timer.isActive());
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(hub->carouselIndex(), 1, 20000);
    // 500 ms of slack allows for timer and event-loop timing while still ruling out an early step.
    QVERIFY2(clock.elapsed() >= 4500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(hub->carousel()->post()->title, QStringLiteral("The Moon Club"));

    // 0 → 1 → 2 → carousel. While the carousel is lit, the timer is stopped.
    w.keys({w.forward(), w.forward(), w.forward()});
    QVERIFY(hub->carousel()->isFocused());
    QVERIFY(!timer.isActive());
    // Up keeps onCarousel in the model, so the timer stays stopped while the header holds the
    // focus.
    w.key(Qt::Key_Up);
    QVERIFY(!hub->carousel()->isFocused());
    QVERIFY(!timer.isActive());
    w.key(Qt::Key_Down);
    QVERIFY(hub->carousel()->isFocused());
    QVERIFY(!timer.isActive());

    // Backward from the carousel lands on circle 2 and restarts the timer with a full interval.
    // Remaining time over 4.5 s shows it wasn't merely resumed.
    w.key(w.backward());
    QVERIFY(hub->circleButtons().at(2)->isFocused());
    QVERIFY(timer.isActive());
    QVERIFY2(timer.remainingTime() > 4500, qPrintable(QString::number(timer.remainingTime())));

    w.key(w.forward());
    const int index = hub->carouselIndex();
    const QString title = hub->posts().at(index).title;
    // OK opens the search with the shown post's title as both the initial and the current query.
    w.key(Qt::Key_Return);
    QTRY_VERIFY(w.nav->currentPage() != hub);
    auto *search = qobject_cast<GlobalSearchScreen *>(w.nav->currentPage());
    QVERIFY(search);
    QCOMPARE(search->initialQuery(), std::optional<QString>(title));
    QCOMPARE(search->query(), title);
}

// A failed posts load: placeholders, no timer, forward stops at the last circle, taps do nothing.
void tst_TvHubScreen::noPostsNoCarousel()
{
    World w;
    // A 500 reply still finishes loading, with an empty list of posts.
    w.server.script("GET", kPosts, ScriptReply::json("{}", 500));
    TvHubScreen *hub = w.open();
    QVERIFY(hub);
    QTRY_VERIFY(hub->postsLoaded());
    QVERIFY(hub->posts().isEmpty());
    QVERIFY(!hub->carouselTimer().isActive());
    QVERIFY(!hub->movieStrip()->isStarted());
    QVERIFY(!hub->carousel()->post());
    QCOMPARE(hub->carousel()->pictureKey(), QStringLiteral("placeholder"));
    // Without posts there is no carousel, so four forwards stop at circle 2.
    w.keys({w.forward(), w.forward(), w.forward(), w.forward()});
    QCOMPARE(hub->focusModel().circleIndex, 2);
    QVERIFY(!hub->focusModel().onCarousel);
    // A tap on the empty carousel opens nothing.
    tapOn(hub->carousel());
    QCOMPARE(w.nav->currentPage(), hub);
}

void tst_TvHubScreen::postsOfHiddenKindsLeftOut_data()
{
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("titles"); // what the carousel goes through, in order
    QTest::addColumn<bool>("moviesShown");
    QTest::addColumn<bool>("seriesShown");
    const QString snow = QStringLiteral("Snow Day"), moon = QStringLiteral("The Moon Club"),
                  castle = QStringLiteral("Cloud Castle"), welcome = QStringLiteral("Welcome");
    QTest::newRow("nothing hidden") << QStringList{} << QStringList{snow, moon, castle, welcome} << true << true;
    QTest::newRow("channels hidden") << QStringList{u"live_tv"_s} << QStringList{snow, moon, castle, welcome} << true << true;
    // Hiding movies removes Snow Day and Cloud Castle; hiding series removes The Moon Club.
    // Welcome is of neither kind and always stays.
    QTest::newRow("movies hidden") << QStringList{u"movies"_s} << QStringList{moon, welcome} << false << true;
    QTest::newRow("series hidden") << QStringList{u"series"_s} << QStringList{snow, castle, welcome} << true << false;
    QTest::newRow("both hidden") << QStringList{u"movies"_s, u"series"_s} << QStringList{welcome} << false << false;
}

// A child who may not see movies or series sees neither their strip nor their posts in the
// carousel; the posts of no kind stay. Chosen afresh for a child selected while the hub is covered.
void tst_TvHubScreen::postsOfHiddenKindsLeftOut()
{
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, titles);
    QFETCH(bool, moviesShown);
    QFETCH(bool, seriesShown);
    // Each row runs twice: once with the child chosen before the hub opens, once while the hub is
    // covered.
    for (const bool later : {false, true}) {
        World w;
        if (!later) w.selectChild(child(17, hidden));
        TvHubScreen *hub = w.openWithPosts();
        QVERIFY(hub);
        if (later) {
            // The child changes while settings covers the hub. After the pop, the hub must show
            // the filtered posts without being reopened.
            auto covering = w.nav->pushNamed(QString::fromLatin1(Routes::settings));
            Q_UNUSED(covering);
            w.selectChild(child(17, hidden));
            w.nav->pop();
            QTRY_COMPARE(w.nav->currentPage(), hub);
        }
        QStringList shown;
        for (const TelegramPost &p : hub->posts()) shown << p.title;
        QCOMPARE(shown, titles);
        QCOMPARE(hub->movieStrip()->isVisible(), moviesShown);
        QCOMPARE(hub->seriesStrip()->isVisible(), seriesShown);
        for (const TelegramPost &p : hub->movieStrip()->posts()) QVERIFY(titles.contains(p.title));
        for (const TelegramPost &p : hub->seriesStrip()->posts()) QVERIFY(titles.contains(p.title));
        // The carousel starts again from the first remaining post, and its timer is running.
        QCOMPARE(hub->carousel()->post()->title, titles.first());
        QVERIFY(hub->carouselTimer().isActive());
    }
}

void tst_TvHubScreen::keysGoOn_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("after a tap on a circle's page and back") << "tap";
    QTest::newRow("after a tap on the carousel's page and back") << "tap carousel";
    QTest::newRow("after a late posts reply") << "late reply";
    QTest::newRow("after the window lost and regained activation") << "deactivate";
    QTest::newRow("after the exit question answered no") << "dialog";
}

// Whatever happened, the next keys move the focus from where the hub's model has it.
void tst_TvHubScreen::keysGoOn()
{
    QFETCH(QString, event);
    World w;
    // Only "late reply" delays the posts, giving its keys time to arrive first.
    w.servePosts(event == QLatin1String("late reply") ? 800 : 0);
    TvHubScreen *hub = w.open();
    QVERIFY(hub);
    // Forward from circle 0 gives circle 1.
    w.key(w.forward()); // on the movies circle
    if (event == QLatin1String("tap")) {
        // Tapping circle 2's area moves the focus model there; unlike header taps, it doesn't
        // leave the focus behind.
        tapOn(hub->circleTaps().at(2));
        QTRY_COMPARE(w.nav->currentRouteName(), QStringLiteral("/categories-series"));
        w.nav->pop();
        QCOMPARE(hub->focusModel().circleIndex, 2);
    } else if (event == QLatin1String("tap carousel")) {
        QTRY_VERIFY(hub->postsLoaded());
        tapOn(hub->carousel());
        QTRY_VERIFY(w.nav->currentPage() != hub);
        w.nav->pop();
        // A carousel tap doesn't move the focus, which stays on circle 1.
        QCOMPARE(hub->focusModel().circleIndex, 1);
    } else if (event == QLatin1String("late reply")) {
        QVERIFY(!hub->postsLoaded());
        // This forward comes before any posts, and 1 → 2 is an ordinary circle step.
        w.key(w.forward());
        QTRY_VERIFY_WITH_TIMEOUT(hub->postsLoaded(), 20000);
        QCOMPARE(hub->focusModel().circleIndex, 2);
    } else if (event == QLatin1String("deactivate")) {
        // A second window takes the activation away and is closed again, after which the hub's
        // window is activated once more.
        QWidget other;
        other.resize(200, 200);
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!w.window.isActiveWindow());
        other.close();
        w.window.activateWindow();
        QTRY_VERIFY(w.window.isActiveWindow());
        QCOMPARE(hub->focusModel().circleIndex, 1);
    } else {
        w.key(Qt::Key_Escape);
        QTRY_VERIFY(w.dialog());
        w.key(Qt::Key_Return);
        QTRY_VERIFY(!w.nav->isDialogOpen());
        QCOMPARE(hub->focusModel().circleIndex, 1);
    }
    QTRY_VERIFY(hub->hasFocus());
    QTRY_VERIFY(hub->postsLoaded());
    // From wherever the event left the focus, backward must go one circle back and Up must light
    // header position 0.
    const int at = hub->focusModel().circleIndex;
    w.key(w.backward());
    QCOMPARE(hub->focusModel().circleIndex, at - 1);
    QVERIFY(hub->circleButtons().at(at - 1)->isFocused());
    w.key(Qt::Key_Up);
    QCOMPARE(hub->focusModel().topIndex, 0);
    QVERIFY(hub->shortcutButtons().at(0)->isFocused());
}

void tst_TvHubScreen::keyWalk_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("pin");
    QTest::newRow("arabic") << u"ar_SA"_s << false;
    QTest::newRow("english") << u"en_US"_s << false;
    QTest::newRow("english, device PIN on") << u"en_US"_s << true;
}

// Every header item, each circle and the carousel tried with each key of the remote; the pages
// and the exit question they open are closed again and the keys go on on the hub.
void tst_TvHubScreen::keyWalk()
{
    QFETCH(QString, language);
    QFETCH(bool, pin);
    World w(language, pin);
    w.servePosts();
    // The QPointer becomes null if the hub is destroyed, which position() turns into an empty
    // name.
    QPointer<TvHubScreen> hub;
    KeyWalk walk;
    walk.nav = w.nav;
    walk.start = [&] {
        hub = w.open();
        if (hub) [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return hub->postsLoaded(); }, 20000);
    };
    walk.position = [&] {
        if (!hub) return QString();
        const TvHubFocus &f = hub->focusModel();
        // Positions are names such as "header 2", "circle 1" or "carousel", which the walk records
        // in visited.
        if (f.inHeader()) return u"header %1"_s.arg(f.topIndex);
        return f.onCarousel ? u"carousel"_s : u"circle %1"_s.arg(f.circleIndex);
    };
    // The hub's table: up in the header, down on the circles, forward and down on the carousel
    // travel on; every other key of the remote is the hub's.
    const bool rtl = language.startsWith(u"ar"_s);
    const int forward = rtl ? Qt::Key_Left : Qt::Key_Right;
    // Mirrors the PassOn rows of TvHubFocus's table: Up in the header, forward and Down on the
    // carousel, Down on the circles.
    walk.passesOn = [&](const QString &at, int key) {
        if (at.startsWith(u"header"_s)) return key == Qt::Key_Up;
        if (at == u"carousel"_s) return key == forward || key == Qt::Key_Down;
        return key == Qt::Key_Down;
    };
    const QStringList problems = walk.run();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // The header's items, the three circles and the carousel.
    QCOMPARE(walk.visited.size(), int(TvHubScreen::topItemsFor(pin).size()) + 3 + 1);
}

void tst_TvHubScreen::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("look");
    for (const QString language : {QStringLiteral("en_US"), QStringLiteral("ar_SA")})
        for (const QString look : {QStringLiteral("plain"), QStringLiteral("lock"), QStringLiteral("carousel"),
                                   QStringLiteral("no-movies")})
            QTest::addRow("%s %s", qPrintable(language), qPrintable(look)) << language << look;
}

void tst_TvHubScreen::screenshots()
{
    QFETCH(QString, language);
    QFETCH(QString, look);
    // The "lock" look turns the PIN on, so the pill is in the header.
    World w(language, look == QLatin1String("lock"));
    w.store->write(QStringLiteral("device_label"), language.startsWith(QLatin1String("ar")) ? "غرفة الجلوس" : "Living room");
    // A child who may not see movies: their circle, strip and posts are left out.
    const bool noMovies = look == QLatin1String("no-movies");
    if (noMovies) w.selectChild(child(17, {QStringLiteral("movies")}));
    TvHubScreen *hub = w.openWithPosts();
    QVERIFY(hub);
    QTRY_VERIFY(hub->carousel()->showsPhoto());
    // Waits for the pictures so that the screenshot shows them rather than placeholders.
    if (!noMovies) QTRY_VERIFY(hub->movieStrip()->hasPicture(1) && hub->movieStrip()->hasPicture(3));
    QTRY_VERIFY(hub->seriesStrip()->hasPicture(2));
    // Three forwards from circle 0 light the carousel; Up lights the lock pill.
    if (look == QLatin1String("carousel")) w.keys({w.forward(), w.forward(), w.forward()});
    if (look == QLatin1String("lock")) w.key(Qt::Key_Up);
    QTest::qWait(600); // the cross-fade and the focus looks come to rest
    // Pinning the animation clock makes each run render the same frame; real time is resumed after
    // saving.
    AnimationClock::instance()->setTime(600);
    // Files are named from the look and the language's first two letters, for example
    // tv-hub-plain-en.
    Screenshot::save(&w.window, QStringLiteral("tv-hub-%1-%2").arg(look, language.left(2)));
    AnimationClock::instance()->resumeRealTime();
}

QTEST_MAIN(tst_TvHubScreen)
#include "tst_TvHubScreen.moc"
