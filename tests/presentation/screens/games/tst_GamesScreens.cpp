// The games list and a game's page on a real navigator over the loopback backend: the selected
// child's games as tiles walked by the remote, the usage reports, the names by language, and the
// play button that replaces the page with the game so that leaving the game returns to the list.
#include "platform/core/DetachedTask.h"
#include "presentation/screens/games/GameDetailScreen.h"
#include "presentation/screens/games/GamesScreen.h"
#include "presentation/screens/games/LettersMatchScreen.h"
#include "presentation/screens/games/MemoryMatchScreen.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/KidAvatarTile.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "presentation/widgets/KidTapEffect.h"
#include "presentation/theme/MyThemApp.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/Screenshot.h"

#include "KidActivityWorld.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Builds a KidGame with numbered names in both languages and optional picture URLs. Its key is
// what the detail page's play button looks at to choose a game.
KidGame game(const QString &key, int n, const QStringList &pictures = {})
{
    KidGame g;
    g.key = key;
    g.nameAr = QStringLiteral("لعبة %1").arg(n);
    g.nameEn = QStringLiteral("Game %1").arg(n);
    g.descriptionAr = QStringLiteral("وصف اللعبة");
    g.descriptionEn = QStringLiteral("Find the matching pairs.");
    g.matchImageUrls = pictures;
    return g;
}

} // namespace

class tst_GamesScreens final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Applies the app theme once, before any test builds a widget.
    void initTestCase() { MyThemApp::applyTo(*qobject_cast<QApplication *>(QCoreApplication::instance())); }
    // Turns on Qt's standard-paths test mode before each test, so stores and caches resolve to
    // test locations.
    void init() { QStandardPaths::setTestModeEnabled(true); }
    void withoutAChildNothingShowsAndNothingIsReported();
    void withoutGamesOnlyEscapeLeaves();
    void sevenGamesWalkedByKeys_data();
    void sevenGamesWalkedByKeys();
    void openingReportsAndPushesTheDetail();
    void namesFollowTheSavedLanguage_data();
    void namesFollowTheSavedLanguage();
    void playOpensTheRightGame_data();
    void playOpensTheRightGame();
    void backFromAGameReturnsToTheList();
    void detailKeys();
    void keyWalk_data();
    void keyWalk();
    void screenshots_data();
    void screenshots();
};

// With no child selected the list is empty and shows the English empty text. After leaving and
// waiting 100 ms, no usage report has reached the member-5 endpoint.
void tst_GamesScreens::withoutAChildNothingShowsAndNothingIsReported()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    auto *s = w.push(new GamesScreen);
    QVERIFY(s->games().isEmpty());
    QVERIFY(s->showsEmptyText());
    QCOMPARE(s->emptyText(), QStringLiteral("No games yet"));
    QCOMPARE(s->appBar()->titleLabel()->text(), QStringLiteral("Games"));
    w.key(Qt::Key_Escape);
    QTRY_COMPARE(w.nav->currentRouteName(), QStringLiteral("/welcome"));
    QTest::qWait(100);
    QVERIFY(w.usageReports().isEmpty());
}

// An empty games list takes Up, Down and Return without leaving the page, and only Back leaves.
// Exactly one report arrives, and its body names just the section.
void tst_GamesScreens::withoutGamesOnlyEscapeLeaves()
{
    KidActivityWorld w(QStringLiteral("ar_SA"));
    FamilyMember child = KidActivityWorld::child();
    child.games = QList<KidGame>{};
    w.select(child);
    auto *s = w.push(new GamesScreen);
    QVERIFY(s->showsEmptyText());
    QCOMPARE(s->emptyText(), QStringLiteral("لا توجد ألعاب بعد"));
    w.keys({Qt::Key_Up, Qt::Key_Return, Qt::Key_Down, Qt::Key_Return});
    QCOMPARE(w.nav->currentPage(), s);
    w.key(Qt::Key_Back);
    QTRY_COMPARE(w.nav->currentRouteName(), QStringLiteral("/welcome"));
    QTRY_COMPARE(w.usageReports().size(), 1);
    QCOMPARE(w.usageReports().first().body, QByteArray(R"({"section":"games"})"));
}

void tst_GamesScreens::sevenGamesWalkedByKeys_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("forward");
    QTest::newRow("arabic: left is forward") << QStringLiteral("ar_SA") << int(Qt::Key_Left);
    QTest::newRow("english: right is forward") << QStringLiteral("en_US") << int(Qt::Key_Right);
}

// Seven tiles with a row width of five give a second row holding tiles 5 and 6. In Arabic tile 1
// sits to the left of tile 0.
void tst_GamesScreens::sevenGamesWalkedByKeys()
{
    QFETCH(QString, language);
    QFETCH(int, forward);
    KidActivityWorld w(language);
    FamilyMember child = KidActivityWorld::child();
    QList<KidGame> games;
    for (int i = 0; i < 7; ++i) games << game(QStringLiteral("letters_match"), i + 1);
    child.games = games;
    w.select(child);
    auto *s = w.push(new GamesScreen);
    QCOMPARE(s->tiles().size(), 7);
    QVERIFY(s->tiles()[0]->isFocused());
    // Rows of five: the sixth tile starts a second row under the first.
    QCOMPARE(s->tiles()[5]->geometry().y() > s->tiles()[0]->geometry().y(), true);
    QCOMPARE(s->tiles()[4]->geometry().y(), s->tiles()[0]->geometry().y());
    const bool rtl = language.startsWith("ar");
    QVERIFY(rtl ? s->tiles()[1]->x() < s->tiles()[0]->x() : s->tiles()[1]->x() > s->tiles()[0]->x());

    // Forward moves from 0 to 1, and Down adds a row width, taking 1 to 6.
    w.key(forward);
    QCOMPARE(s->focusModel().index, 1);
    w.key(Qt::Key_Down);
    QCOMPARE(s->focusModel().index, 6);
    QVERIFY(s->tiles()[6]->isFocused() && !s->tiles()[1]->isFocused());
    // Tile 6 is the last tile, so forward stays on it. Up takes away a row width and returns to 1.
    w.key(forward);
    QCOMPARE(s->focusModel().index, 6);
    w.key(Qt::Key_Up);
    QCOMPARE(s->focusModel().index, 1);
    w.key(forward);
    // From 2, Down would land on 7, which does not exist, so focus stays on 2. Up from the top row
    // then moves to the app bar's back button.
    w.key(Qt::Key_Down);
    QCOMPARE(s->focusModel().index, 2);
    w.key(Qt::Key_Up);
    QVERIFY(s->focusModel().backFocused);
    QVERIFY(s->appBar()->backButton()->isFocused());
    QVERIFY(!s->tiles()[2]->isFocused());
    // A tap elsewhere takes no focus: the keys go on from the back button.
    QTest::mouseClick(s->appBar()->titleLabel(), Qt::LeftButton);
    w.key(Qt::Key_Down);
    QVERIFY(!s->focusModel().backFocused);
    QVERIFY(s->tiles()[2]->isFocused());
    // After the window loses and regains activation, the screen must get the keyboard focus back.
    w.deactivateAndReturn();
    QTRY_VERIFY(s->hasFocus());
    // Up reaches the back button, and Return on it leaves the list.
    w.key(Qt::Key_Up);
    w.key(Qt::Key_Return);
    QTRY_COMPARE(w.nav->currentRouteName(), QStringLiteral("/welcome"));
}

// In English Right moves to tile 1, and Return pushes the detail page for "Game 2". This sends two
// reports: one for the section and one naming the detail.
void tst_GamesScreens::openingReportsAndPushesTheDetail()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    FamilyMember child = KidActivityWorld::child();
    child.games = QList<KidGame>{game(QStringLiteral("memory_match"), 1), game(QStringLiteral("letters_match"), 2)};
    w.select(child);
    auto *s = w.push(new GamesScreen);
    w.key(Qt::Key_Right);
    w.key(Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<GameDetailScreen *>(w.nav->currentPage()));
    auto *detail = qobject_cast<GameDetailScreen *>(w.nav->currentPage());
    // nameEn is an optional, so the expected value is wrapped to match.
    QCOMPARE(detail->game().nameEn, std::optional<QString>(QStringLiteral("Game 2")));
    QTRY_COMPARE(w.usageReports().size(), 2);
    // The reports are not awaited, so they may arrive in either order.
    QSet<QByteArray> bodies;
    for (const RecordedRequest &r : w.usageReports()) bodies << r.body;
    QCOMPARE(bodies, (QSet<QByteArray>{R"({"section":"games"})", R"({"section":"games","detail":"Game 2"})"}));
    // Back to the list, which kept its focus; a tap opens too.
    w.key(Qt::Key_Escape);
    QTRY_COMPARE(w.nav->currentPage(), s);
    QCOMPARE(s->focusModel().index, 1);
    // The click goes to the tile's KidTapEffect child, which opens the detail for tile 0 just as
    // OK does.
    QTest::mouseClick(s->tiles()[0]->findChild<KidTapEffect *>(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<GameDetailScreen *>(w.nav->currentPage()));
    QCOMPARE(qobject_cast<GameDetailScreen *>(w.nav->currentPage())->game().nameEn,
             std::optional<QString>(QStringLiteral("Game 1")));
}

// In English the English name is shown unless it is empty, in which case the Arabic name is shown.
// Arabic always shows the Arabic name.
void tst_GamesScreens::namesFollowTheSavedLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("nameEn");
    QTest::addColumn<QString>("expected");
    QTest::newRow("english with an english name") << QStringLiteral("en_US") << QStringLiteral("Letters") << QStringLiteral("Letters");
    QTest::newRow("english, english name empty") << QStringLiteral("en_US") << QString() << QStringLiteral("الحروف");
    QTest::newRow("arabic keeps the arabic name") << QStringLiteral("ar_SA") << QStringLiteral("Letters") << QStringLiteral("الحروف");
}

void tst_GamesScreens::namesFollowTheSavedLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, nameEn);
    QFETCH(QString, expected);
    KidActivityWorld w(language);
    KidGame g = game(QStringLiteral("letters_match"), 1);
    g.nameAr = QStringLiteral("الحروف");
    g.nameEn = nameEn;
    FamilyMember child = KidActivityWorld::child();
    child.games = QList<KidGame>{g};
    w.select(child);
    auto *s = w.push(new GamesScreen);
    // The same text must appear on the tile, in the detail page's name and in its title.
    QCOMPARE(s->tiles()[0]->label(), expected);
    auto *detail = w.push(new GameDetailScreen(g));
    QCOMPARE(detail->nameText(), expected);
    QCOMPARE(detail->appBar()->titleLabel()->text(), expected);
}

// Memory opens only when it has pictures, letters opens without any, and an unknown or missing key
// opens nothing. An empty opens column means the page should stay.
void tst_GamesScreens::playOpensTheRightGame_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QString>("opens");
    QTest::newRow("memory with pictures") << QStringLiteral("memory_match") << QStringList{"http://127.0.0.1:1/a.png"}
                                          << QStringLiteral("MemoryMatchScreen");
    QTest::newRow("memory without pictures") << QStringLiteral("memory_match") << QStringList{} << QString();
    QTest::newRow("letters") << QStringLiteral("letters_match") << QStringList{} << QStringLiteral("LettersMatchScreen");
    QTest::newRow("another key") << QStringLiteral("puzzle") << QStringList{"http://127.0.0.1:1/a.png"} << QString();
    QTest::newRow("no key") << QString() << QStringList{} << QString();
}

void tst_GamesScreens::playOpensTheRightGame()
{
    QFETCH(QString, key);
    QFETCH(QStringList, pictures);
    QFETCH(QString, opens);
    KidActivityWorld w(QStringLiteral("en_US"));
    KidGame g = game(key, 1, pictures);
    // Resetting the optional leaves the key absent, which differs from an empty string.
    if (key.isEmpty()) g.key.reset();
    auto *detail = w.push(new GameDetailScreen(g));
    QCOMPARE(detail->playButton()->label(), QStringLiteral("Let's play"));
    QVERIFY(detail->playButton()->isFocused());
    w.key(Qt::Key_Return);
    if (opens.isEmpty()) {
        // Waits briefly so that a push, if one happened, would have landed before the check.
        QTest::qWait(50);
        QCOMPARE(w.nav->currentPage(), detail);
        return;
    }
    // The page is identified by its meta-object class name, so one row shape covers both game
    // screens.
    QTRY_COMPARE(QString::fromLatin1(w.nav->currentPage()->metaObject()->className()), opens);
    // The game took the detail page's place.
    QCOMPARE(w.nav->depth(), 2);
}

void tst_GamesScreens::backFromAGameReturnsToTheList()
{
    KidActivityWorld w(QStringLiteral("ar_SA"));
    FamilyMember child = KidActivityWorld::child();
    child.games = QList<KidGame>{game(QStringLiteral("letters_match"), 1)};
    w.select(child);
    // Registering the route lets the list be pushed by name, so it has a route name in the stack.
    w.nav->addRoute(QStringLiteral("/games"), [] { return new GamesScreen; });
    DetachedTask::start(w.nav->pushNamed(QStringLiteral("/games")));
    QTRY_VERIFY(qobject_cast<GamesScreen *>(w.nav->currentPage()));
    auto *list = qobject_cast<GamesScreen *>(w.nav->currentPage());
    QTRY_VERIFY(list->hasFocus());
    w.key(Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<GameDetailScreen *>(w.nav->currentPage()));
    QTRY_VERIFY(w.nav->currentPage()->hasFocus());
    w.key(Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<LettersMatchScreen *>(w.nav->currentPage()));
    // Three names at this point: welcome, games and the game, which took the detail page's place.
    QCOMPARE(w.nav->stackRouteNames().size(), 3);
    QTRY_VERIFY(w.nav->currentPage()->hasFocus());
    // Escape from the game must return to the list, not the detail page, and the list must take
    // the keys again.
    w.key(Qt::Key_Escape);
    QTRY_COMPARE(w.nav->currentPage(), list);
    QTRY_VERIFY(list->hasFocus());
}

void tst_GamesScreens::detailKeys()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    // The key "puzzle" opens no game, so only focus movement is exercised here.
    auto *detail = w.push(new GameDetailScreen(game(QStringLiteral("puzzle"), 1)));
    QVERIFY(!detail->isBackFocused());
    // Play starts focused and Down has nowhere to go. Up moves to back, and Down returns to play.
    w.key(Qt::Key_Down);
    QVERIFY(!detail->isBackFocused());
    w.key(Qt::Key_Up);
    QVERIFY(detail->isBackFocused());
    QVERIFY(detail->appBar()->backButton()->isFocused());
    QVERIFY(!detail->playButton()->isFocused());
    w.key(Qt::Key_Down);
    QVERIFY(detail->playButton()->isFocused());
    // Up and then Return on back leave to /welcome.
    w.key(Qt::Key_Up);
    w.key(Qt::Key_Return);
    QTRY_COMPARE(w.nav->currentRouteName(), QStringLiteral("/welcome"));
}

// positions is how many distinct focus positions the walk should visit: seven tiles plus back,
// back alone, or play and back.
void tst_GamesScreens::keyWalk_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("positions");
    // Each language adds one row for each of the three screens.
    for (const QString language : {QStringLiteral("ar_SA"), QStringLiteral("en_US")}) {
        const char *lang = language.startsWith(u'a') ? "arabic" : "english";
        // Seven games: rows of five and two, and the back button.
        QTest::addRow("%s games", lang) << language << QStringLiteral("games") << 8;
        QTest::addRow("%s no games", lang) << language << QStringLiteral("no games") << 1;
        // The play button and the back button.
        QTest::addRow("%s game page", lang) << language << QStringLiteral("game page") << 2;
    }
}

// Every tile and the back button of the games list, and both buttons of a game's page, tried
// with each key of the remote; OK opens the game's page over the list, and play replaces the
// game's page with the game.
void tst_GamesScreens::keyWalk()
{
    QFETCH(QString, language);
    QFETCH(QString, screen);
    QFETCH(int, positions);
    KidActivityWorld w(language);
    FamilyMember child = KidActivityWorld::child();
    QList<KidGame> games;
    if (screen == QLatin1String("games"))
        for (int i = 0; i < 7; ++i) games << game(QStringLiteral("letters_match"), i + 1);
    child.games = games;
    w.select(child);
    // Held as QPointers so they read as null once replaceAllNamed or a navigation destroys the
    // page.
    QPointer<GamesScreen> list;
    QPointer<GameDetailScreen> detail;
    KeyWalk walk;
    walk.nav = w.nav;
    // Each start resets the stack to welcome and pushes either the game's page or the list, so
    // every key is tried from a fresh screen.
    walk.start = [&] {
        w.nav->replaceAllNamed(QStringLiteral("/welcome"));
        if (screen == QLatin1String("game page")) detail = w.push(new GameDetailScreen(game(QStringLiteral("letters_match"), 1)));
        else list = w.push(new GamesScreen);
    };
    // Names the focused position for the walk. It returns an empty string when neither page exists
    // any more, for instance after leaving.
    walk.position = [&] {
        if (detail) return detail->isBackFocused() ? u"back"_s : u"play"_s;
        if (!list) return QString();
        return list->focusModel().backFocused ? u"back"_s : u"tile %1"_s.arg(list->focusModel().index);
    };
    // Answers whether, at a position, a key is expected to travel on instead of being taken. Back
    // and Select are taken everywhere except Select on the empty list.
    walk.passesOn = [&](const QString &at, int key) {
        if (key == Qt::Key_Back || key == Qt::Key_Select) return screen == QLatin1String("no games") && key == Qt::Key_Select;
        // The game's page: Up and Down move between its two buttons, the other arrows travel on.
        if (screen == QLatin1String("game page")) return key != (at == u"play"_s ? Qt::Key_Up : Qt::Key_Down);
        // The empty list has no movable focus, so every arrow travels on.
        if (screen == QLatin1String("no games")) return true;
        // The list's back button takes Down; on a tile every arrow is taken, even where it cannot move.
        if (at == u"back"_s) return key != Qt::Key_Down;
        return false;
    };
    // run returns one line for each mismatch; the visited count then checks that the walk reached
    // every position.
    const QStringList problems = walk.run();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(walk.visited.size(), positions);
}

void tst_GamesScreens::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("ar") << QStringLiteral("ar_SA");
    QTest::newRow("en") << QStringLiteral("en_US");
}

void tst_GamesScreens::screenshots()
{
    QFETCH(QString, language);
    KidActivityWorld w(language);
    // Serves one coloured PNG at /memory.png from the picture server.
    w.pictures.script("GET", QStringLiteral("/memory.png"), w.png(QColor(0x4d, 0x96, 0xff)));
    FamilyMember child = KidActivityWorld::child();
    QList<KidGame> games;
    // Games alternate between memory and letters, and every third one (indices 0, 3 and 6) gets
    // the served icon.
    for (int i = 0; i < 7; ++i) {
        KidGame g = game(i % 2 ? QStringLiteral("letters_match") : QStringLiteral("memory_match"), i + 1);
        if (i % 3 == 0) g.iconUrl = w.pictureUrl("/memory.png");
        games << g;
    }
    child.games = games;
    w.select(child);
    auto *s = w.push(new GamesScreen);
    // Moves focus one tile forward before the picture wait and the capture.
    w.key(language.startsWith("ar") ? Qt::Key_Left : Qt::Key_Right);
    // Waits for tile 0's icon to finish loading, with a timeout of up to 20 s, so the capture
    // shows the picture.
    QTRY_VERIFY_WITH_TIMEOUT(s->tiles()[0]->pictureState() == KidAvatarTile::PictureState::Loaded, 20000);
    Screenshot::save(&w.window, QStringLiteral("games-list-") + language.left(2));
    // The detail page is for games[0], which has an icon, so it waits for that picture before its
    // own capture.
    auto *detail = w.push(new GameDetailScreen(games[0]));
    QTRY_VERIFY_WITH_TIMEOUT(detail->showsPicture(), 20000);
    Screenshot::save(&w.window, QStringLiteral("games-detail-") + language.left(2));
}

QTEST_MAIN(tst_GamesScreens)
#include "tst_GamesScreens.moc"
