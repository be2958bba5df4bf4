// The two matching games on a real navigator with a local picture server and the test clock:
// what each stage deals, the turning rules and their waits, the match sound and the stage dialog,
// the three picture tries 300 ms apart, the card back, the unavailable view, and the remote's keys
// after a tap, a dialog and a change of window activation.
#include "helpers/Translator.h"
#include "platform/core/HttpClient.h"
#include "presentation/kit/ConfettiLayer.h"
#include "presentation/screens/games/LettersMatchScreen.h"
#include "presentation/screens/games/MatchCardView.h"
#include "presentation/screens/games/MatchMessageCard.h"
#include "presentation/widgets/DialogChoice.h"
#include "presentation/widgets/KeylessScrollArea.h"
#include "presentation/widgets/KidTapEffect.h"
#include "presentation/screens/games/MemoryMatchScreen.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "presentation/theme/MyThemApp.h"
#include "support/ui/ColourCount.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/Screenshot.h"

#include "KidActivityWorld.h"

#include <QLabel>
#include <QMap>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString kMatch = QStringLiteral("sounds/match.wav");

KidGame memoryGame(const QStringList &pictures, std::optional<QString> back = std::nullopt)
{
    KidGame g;
    g.key = QStringLiteral("memory_match");
    g.nameAr = QStringLiteral("لعبة الذاكرة");
    g.nameEn = QStringLiteral("Memory Match");
    g.matchImageUrls = pictures;
    g.cardBackImageUrl = std::move(back);
    return g;
}

KidGame lettersGame(std::optional<QString> back = std::nullopt)
{
    KidGame g;
    g.key = QStringLiteral("letters_match");
    g.nameAr = QStringLiteral("طابق الحروف");
    g.nameEn = QStringLiteral("Letters Match");
    g.cardBackImageUrl = std::move(back);
    return g;
}

// The positions of a pair of equal values and of two different ones, among the face-down cards.
std::pair<int, int> findPair(const MatchGameScreen *s, bool equal)
{
    const auto &cards = s->cards();
    for (int i = 0; i < cards.size(); ++i)
        for (int j = i + 1; j < cards.size(); ++j) {
            if (cards[i].matched || cards[j].matched || cards[i].faceUp || cards[j].faceUp) continue;
            if ((cards[i].value == cards[j].value) == equal) return {i, j};
        }
    return {-1, -1};
}
} // namespace

class tst_MatchGames final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { MyThemApp::applyTo(*qobject_cast<QApplication *>(QCoreApplication::instance())); }
    void init();
    void dealsGrowByStage_data();
    void dealsGrowByStage();
    void picturesRepeatAndMatchByAddress();
    void boardDealtAfterThePicturesFillsTheWidth();
    void wrongPairTurnsBackAfter900ms();
    void matchPlaysTheSoundAndStaysUp();
    void leavingDuringTheMatchWaitChangesNothing();
    void aPictureGetsThreeTries300msApart();
    void everyPictureFailingShowsUnavailable_data();
    void everyPictureFailingShowsUnavailable();
    void aStalledPictureServerDoesNotHoldTheGame();
    void lettersDealAtOnceWhileTheBackLoads();
    void cardBackFailingThreeTimesKeepsTheQuestionMark();
    void noCardBackMakesNoRequest();
    void keysWalkTheBoardAfterTapsDialogsAndActivation_data();
    void keysWalkTheBoardAfterTapsDialogsAndActivation();
    void keyWalk_data();
    void keyWalk();
    void screenshots_data();
    void screenshots();
    void partyPopperInColour_data();
    void partyPopperInColour();

private:
    static void matchEveryPair(KidActivityWorld &w, MatchGameScreen *s);
    // Clears the stage by matching every pair, then presses OK on the stage dialog.
    static void clearStage(KidActivityWorld &w, MatchGameScreen *s);
    static QStringList eightPictures(KidActivityWorld &w);
};

void tst_MatchGames::init()
{
    QStandardPaths::setTestModeEnabled(true);
}

QStringList tst_MatchGames::eightPictures(KidActivityWorld &w)
{
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::gray, Qt::darkGreen};
    QStringList urls;
    for (int i = 0; i < colours.size(); ++i) {
        const QString path = QStringLiteral("/p%1.png").arg(i);
        w.pictures.script("GET", path, w.png(colours[i]));
        urls << w.pictureUrl(path);
    }
    return urls;
}

// Finds every pair of the stage; the stage dialog is then open with the keys.
void tst_MatchGames::matchEveryPair(KidActivityWorld &w, MatchGameScreen *s)
{
    for (;;) {
        const auto [a, b] = findPair(s, true);
        if (a < 0) break;
        s->tap(a);
        s->tap(b);
        w.clock->advanceMs(MatchGameScreen::kMatchDelayMs);
    }
    QTRY_VERIFY_WITH_TIMEOUT(s->stageDialog() && s->stageDialog()->hasFocus(), 20000);
}

void tst_MatchGames::clearStage(KidActivityWorld &w, MatchGameScreen *s)
{
    matchEveryPair(w, s);
    w.key(Qt::Key_Return);
    QTRY_VERIFY(!s->stageDialog());
}

void tst_MatchGames::dealsGrowByStage_data()
{
    QTest::addColumn<bool>("letters");
    QTest::newRow("memory") << false;
    QTest::newRow("letters") << true;
}

void tst_MatchGames::dealsGrowByStage()
{
    QFETCH(bool, letters);
    KidActivityWorld w(QStringLiteral("en_US"));
    MatchGameScreen *s = letters ? static_cast<MatchGameScreen *>(new LettersMatchScreen(lettersGame()))
                                 : new MemoryMatchScreen(memoryGame(eightPictures(w)));
    w.push(s);
    QTRY_VERIFY_WITH_TIMEOUT(s->isPlaying(), 20000);
    const QMap<int, int> expected = letters ? QMap<int, int>{{1, 4}, {2, 6}, {9, 20}, {12, 26}, {13, 28}, {14, 28}}
                                            : QMap<int, int>{{1, 4}, {2, 6}, {9, 20}, {12, 20}};
    const int last = expected.lastKey();
    for (int stage = 1; stage <= last; ++stage) {
        QCOMPARE(s->stage(), stage);
        if (expected.contains(stage)) QCOMPARE(s->cards().size(), expected.value(stage));
        QVERIFY(s->titleText().endsWith(QStringLiteral(" — Stage %1").arg(stage)));
        if (stage == last) break;
        const int before = int(w.sounds.assets().count(kMatch));
        const int pairs = int(s->cards().size()) / 2;
        clearStage(w, s);
        // One match sound per pair found.
        QCOMPARE(int(w.sounds.assets().count(kMatch)) - before, pairs);
        QCOMPARE(s->focusIndex(), 0);
        QVERIFY(s->selected().isEmpty());
    }
    if (letters) {
        const auto &cards = s->cards();
        QStringList values;
        for (const auto &c : cards) values << c.value;
        QVERIFY(!values.contains(QStringLiteral("ض")));
    }
}

// The picture game deals once its pictures are in, long after the page was shown and sized: the
// board is laid out for the width it has then, four cards a row across it.
void tst_MatchGames::boardDealtAfterThePicturesFillsTheWidth()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    auto *s = w.push(new MemoryMatchScreen(memoryGame(eightPictures(w))));
    QVERIFY(s->isLoading());
    QTRY_VERIFY_WITH_TIMEOUT(s->isPlaying(), 20000);
    QCOMPARE(s->cards().size(), 4);
    const int width = s->boardArea()->viewport()->width();
    QVERIFY2(width > 400, qPrintable(QString::number(width)));
    const QRect first = s->cardViews()[0]->geometry();
    const QRect last = s->cardViews()[3]->geometry();
    QVERIFY2(first.width() * 4 > width / 2, qPrintable(QStringLiteral("%1 of %2").arg(first.width()).arg(width)));
    QCOMPARE(last.width(), first.width());
    QCOMPARE(last.top(), first.top());
    QVERIFY2(last.right() <= width + 40, qPrintable(QString::number(last.right())));
}

void tst_MatchGames::picturesRepeatAndMatchByAddress()
{
    KidActivityWorld w(QStringLiteral("ar_SA"));
    QStringList three = eightPictures(w).mid(0, 3);
    auto *s = w.push(new MemoryMatchScreen(memoryGame(three)));
    QTRY_VERIFY_WITH_TIMEOUT(s->isPlaying(), 20000);
    QCOMPARE(s->loadedUrls(), three);
    for (int i = 0; i < 3; ++i) clearStage(w, s);
    QCOMPARE(s->stage(), 4);
    QCOMPARE(s->cards().size(), 10);
    QMap<QString, int> counts;
    for (const auto &c : s->cards()) counts[c.value]++;
    QCOMPARE(counts.value(three[0]), 4);
    QCOMPARE(counts.value(three[1]), 4);
    QCOMPARE(counts.value(three[2]), 2);
    // Any two cards of the first picture match, whichever pair of the deal they came from.
    QList<int> first;
    for (int i = 0; i < s->cards().size(); ++i)
        if (s->cards()[i].value == three[0]) first << i;
    s->tap(first[0]);
    s->tap(first[3]);
    w.clock->advanceMs(500);
    QVERIFY(s->cards()[first[0]].matched && s->cards()[first[3]].matched);
}

void tst_MatchGames::wrongPairTurnsBackAfter900ms()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    auto *s = w.push(new LettersMatchScreen(lettersGame()));
    const auto [a, b] = findPair(s, false);
    int c = 0;
    while (c == a || c == b) ++c;
    s->tap(a);
    QVERIFY(!s->isBusy());
    // The same card again is no second card.
    s->tap(a);
    QCOMPARE(s->selected(), QList<int>{a});
    s->tap(b);
    QVERIFY(s->isBusy());
    QCOMPARE(s->selected(), (QList<int>{a, b}));
    QVERIFY(s->cardViews()[a]->isShown() && s->cardViews()[b]->isShown());
    // During the wait: taps and every key change nothing, escape included.
    s->tap(c);
    QVERIFY(!s->cards()[c].faceUp);
    const int focus = s->focusIndex();
    w.keys({Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape});
    QCOMPARE(s->focusIndex(), focus);
    QCOMPARE(w.nav->currentPage(), s);
    w.clock->advanceMs(899);
    QVERIFY(s->cards()[a].faceUp && s->isBusy());
    w.clock->advanceMs(1);
    QVERIFY(!s->cards()[a].faceUp && !s->cards()[b].faceUp);
    QVERIFY(!s->isBusy() && s->selected().isEmpty());
    QVERIFY(!s->cardViews()[a]->isShown());
    QVERIFY(w.sounds.assets().isEmpty());
}

void tst_MatchGames::matchPlaysTheSoundAndStaysUp()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    auto *s = w.push(new LettersMatchScreen(lettersGame()));
    const auto [a, b] = findPair(s, true);
    s->tap(a);
    s->tap(b);
    // At once, before the wait.
    QCOMPARE(w.sounds.assets(), QStringList{kMatch});
    QVERIFY(s->isBusy() && !s->cards()[a].matched);
    w.clock->advanceMs(499);
    QVERIFY(!s->cards()[a].matched);
    w.clock->advanceMs(1);
    QVERIFY(s->cards()[a].matched && s->cards()[b].matched && s->cards()[a].faceUp);
    QVERIFY(!s->isBusy());
    QVERIFY(s->cardViews()[a]->isMatched());
    QVERIFY(!s->stageDialog());
    // The last pair clears the stage: confetti and the dialog.
    const auto [c, d] = findPair(s, true);
    s->tap(c);
    s->tap(d);
    w.clock->advanceMs(500);
    QVERIFY(s->confetti()->isRunning());
    QTRY_VERIFY(s->stageDialog());
    QCOMPARE(w.sounds.assets().count(kMatch), 2);
    // A tap on the dimmed area does not close it; the pill does.
    QTest::mouseClick(w.nav, Qt::LeftButton, {}, QPoint(10, 700));
    QVERIFY(s->stageDialog());
    QTest::mouseClick(s->stageDialog()->pill()->findChild<KidTapEffect *>(), Qt::LeftButton);
    QTRY_VERIFY(!s->stageDialog());
    QCOMPARE(s->stage(), 2);
    QCOMPARE(s->cards().size(), 6);
}

void tst_MatchGames::leavingDuringTheMatchWaitChangesNothing()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    auto *s = w.push(new LettersMatchScreen(lettersGame()));
    QPointer<MatchGameScreen> guard(s);
    const auto [a, b] = findPair(s, true);
    s->tap(a);
    s->tap(b);
    w.nav->pop();
    QTRY_VERIFY(!guard);
    w.clock->advanceMs(1000);
    QCOMPARE(w.nav->currentRouteName(), QStringLiteral("/welcome"));
    QVERIFY(!w.nav->isDialogOpen());
}

void tst_MatchGames::aPictureGetsThreeTries300msApart()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    w.pictures.script("GET", QStringLiteral("/flaky.png"), {ScriptReply::text("no", 500), ScriptReply::text("", 200), w.png(Qt::red)});
    w.pictures.script("GET", QStringLiteral("/dead.png"), ScriptReply::text("not a picture", 200));
    auto *s = w.push(new MemoryMatchScreen(memoryGame({w.pictureUrl("/flaky.png"), w.pictureUrl("/dead.png")})));
    QVERIFY(s->isLoading());
    QCOMPARE(s->titleText(), QStringLiteral("Memory Match"));
    const auto triesOf = [&](const char *path) { return w.pictures.requestsTo(QString::fromLatin1(path)).size(); };
    for (int tries = 1; tries <= 2; ++tries) {
        // Each failure waits 300 ms on the clock before the next try.
        QTRY_COMPARE_WITH_TIMEOUT(w.clock->pendingCount(), 1, 20000);
        QCOMPARE(triesOf("/flaky.png"), tries);
        w.clock->advanceMs(299);
        QTest::qWait(50);
        QCOMPARE(triesOf("/flaky.png"), tries);
        w.clock->advanceMs(1);
    }
    // The third try loads; the next picture never decodes and is left out after its three tries.
    for (int tries = 1; tries <= 2; ++tries) {
        QTRY_COMPARE_WITH_TIMEOUT(triesOf("/dead.png"), tries, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(w.clock->pendingCount(), 1, 20000);
        w.clock->advanceMs(300);
    }
    QTRY_VERIFY_WITH_TIMEOUT(s->isPlaying(), 20000);
    QCOMPARE(triesOf("/flaky.png"), 3);
    QCOMPARE(triesOf("/dead.png"), 3);
    QCOMPARE(s->loadedUrls(), QStringList{w.pictureUrl("/flaky.png")});
    QCOMPARE(s->cards().size(), 4);
    QCOMPARE(s->titleText(), QStringLiteral("Memory Match — Stage 1"));
    // The late pictures left the keys with the board.
    QVERIFY(s->hasFocus());
    w.key(Qt::Key_Right);
    QCOMPARE(s->focusIndex(), 1);
}

void tst_MatchGames::everyPictureFailingShowsUnavailable_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("ar") << QStringLiteral("ar_SA") << QStringLiteral("لعبة الذاكرة") << QStringLiteral("تعذر تحميل المحتوى");
    QTest::newRow("en") << QStringLiteral("en_US") << QStringLiteral("Memory Match") << QStringLiteral("Could not load content");
}

// Nothing to play with is a failure, not a success: the view says the content could not load
// (no "well done", no party emoji) and its pill goes back.
void tst_MatchGames::everyPictureFailingShowsUnavailable()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, message);
    KidActivityWorld w(language);
    auto *s = w.push(new MemoryMatchScreen(memoryGame({w.pictureUrl("/missing.png"), QStringLiteral("ftp://x/y.png")})));
    for (int i = 0; i < 4; ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(w.clock->pendingCount(), 1, 20000);
        w.clock->advanceMs(300);
    }
    QTRY_VERIFY_WITH_TIMEOUT(s->isUnavailable(), 20000);
    QCOMPARE(w.pictures.requestsTo("/missing.png").size(), 3);
    QVERIFY(!s->isPlaying());
    QCOMPARE(s->titleText(), title);
    QTRY_VERIFY(s->unavailableView()->hasFocus());
    MatchMessageCard *view = s->unavailableView();
    QCOMPARE(view->titleText(), message);
    QCOMPARE(view->titleText(), i18n::tr(QStringLiteral("could_not_load_content")));
    for (const QLabel *label : view->findChildren<QLabel *>()) {
        QVERIFY2(!label->text().contains(QStringLiteral("🎉")), qPrintable(label->text()));
        QVERIFY(label->text() != i18n::tr(QStringLiteral("well_done")));
    }
    QCOMPARE(view->pill()->label(), i18n::tr(QStringLiteral("back")));
    // The whole message fits in its box, on its lines.
    for (const QLabel *label : view->findChildren<QLabel *>())
        if (label->text() == message) QVERIFY(label->height() >= label->heightForWidth(label->width()));
    QTest::qWait(300);
    Screenshot::save(&w.window, QStringLiteral("games-memory-unavailable-") + language.left(2));
    // Arrows do nothing; select goes back.
    w.key(Qt::Key_Down);
    QCOMPARE(w.nav->currentPage(), s);
    w.key(Qt::Key_Return);
    QTRY_COMPARE(w.nav->currentRouteName(), QStringLiteral("/welcome"));
}

void tst_MatchGames::aStalledPictureServerDoesNotHoldTheGame()
{
    using namespace std::chrono_literals;
    HttpClient::setBaseTimeouts(300ms, 300ms);
    KidActivityWorld w(QStringLiteral("en_US"));
    ScriptReply stalled = w.png(Qt::red, 30000);
    w.pictures.script("GET", QStringLiteral("/stalled.png"), stalled);
    auto *s = w.push(new MemoryMatchScreen(memoryGame({w.pictureUrl("/stalled.png")})));
    // Each try ends at the HTTP layer's time limit; after the third the game says so.
    for (int i = 0; i < 2; ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(w.clock->pendingCount(), 1, 20000);
        w.clock->advanceMs(300);
    }
    QTRY_VERIFY_WITH_TIMEOUT(s->isUnavailable(), 20000);
    QCOMPARE(w.pictures.requestsTo("/stalled.png").size(), 3);
    HttpClient::restoreDefaults();
}

void tst_MatchGames::lettersDealAtOnceWhileTheBackLoads()
{
    KidActivityWorld w(QStringLiteral("ar_SA"));
    w.pictures.script("GET", QStringLiteral("/back.png"), w.png(Qt::darkBlue, 600));
    auto *s = w.push(new LettersMatchScreen(lettersGame(w.pictureUrl("/back.png"))));
    QVERIFY(s->isPlaying());
    QCOMPARE(s->cards().size(), 4);
    QStringList values;
    for (const auto &c : s->cards()) values << c.value;
    std::sort(values.begin(), values.end());
    QCOMPARE(values, (QStringList{QStringLiteral("أ"), QStringLiteral("أ"), QStringLiteral("ب"), QStringLiteral("ب")}));
    QVERIFY(s->titleText().startsWith(QStringLiteral("طابق الحروف — ")));
    QVERIFY(!s->cardViews()[0]->showsBackPicture());
    // Playable before the back arrives.
    s->tap(0);
    QVERIFY(s->cards()[0].faceUp);
    QTRY_VERIFY_WITH_TIMEOUT(s->hasCardBack(), 20000);
    QVERIFY(s->cardViews()[1]->showsBackPicture());
}

void tst_MatchGames::cardBackFailingThreeTimesKeepsTheQuestionMark()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    w.pictures.script("GET", QStringLiteral("/back.png"), ScriptReply::text("oops", 503));
    auto *s = w.push(new LettersMatchScreen(lettersGame(w.pictureUrl("/back.png"))));
    for (int i = 0; i < 2; ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(w.clock->pendingCount(), 1, 20000);
        w.clock->advanceMs(300);
    }
    QTRY_COMPARE_WITH_TIMEOUT(w.pictures.requestsTo("/back.png").size(), 3, 20000);
    QTest::qWait(100);
    w.clock->advanceMs(1000);
    QCOMPARE(w.pictures.requestsTo("/back.png").size(), 3);
    QVERIFY(!s->hasCardBack());
    QVERIFY(!s->cardViews()[0]->showsBackPicture());
}

void tst_MatchGames::noCardBackMakesNoRequest()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    const QStringList pictures = eightPictures(w).mid(0, 2);
    auto *s = w.push(new MemoryMatchScreen(memoryGame(pictures)));
    QTRY_VERIFY_WITH_TIMEOUT(s->isPlaying(), 20000);
    auto *l = w.push(new LettersMatchScreen(lettersGame()));
    QVERIFY(l->isPlaying());
    QTest::qWait(100);
    QCOMPARE(w.pictures.requests().size(), 2);
}

void tst_MatchGames::keysWalkTheBoardAfterTapsDialogsAndActivation_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("forward");
    QTest::newRow("arabic: left is forward") << QStringLiteral("ar_SA") << int(Qt::Key_Left);
    QTest::newRow("english: right is forward") << QStringLiteral("en_US") << int(Qt::Key_Right);
}

void tst_MatchGames::keysWalkTheBoardAfterTapsDialogsAndActivation()
{
    QFETCH(QString, language);
    QFETCH(int, forward);
    const int backward = forward == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
    KidActivityWorld w(language);
    auto *s = w.push(new LettersMatchScreen(lettersGame()));
    clearStage(w, s);
    clearStage(w, s);
    QCOMPARE(s->cards().size(), 8);
    // After the dialog closed the keys are the board's again.
    QTRY_VERIFY(s->hasFocus());
    w.key(forward);
    QCOMPARE(s->focusIndex(), 1);
    QVERIFY(s->cardViews()[1]->isFocused() && !s->cardViews()[0]->isFocused());
    w.key(Qt::Key_Down);
    QCOMPARE(s->focusIndex(), 5);
    w.key(Qt::Key_Down);
    QCOMPARE(s->focusIndex(), 5);
    w.key(forward);
    w.key(forward);
    w.key(forward);
    QCOMPARE(s->focusIndex(), 7);
    // The focused card lies on the forward side of the one before it.
    const int x6 = s->cardViews()[6]->geometry().x(), x7 = s->cardViews()[7]->geometry().x();
    QVERIFY(forward == Qt::Key_Right ? x7 > x6 : x7 < x6);
    w.key(Qt::Key_Up);
    QCOMPARE(s->focusIndex(), 3);
    w.key(backward);
    QCOMPARE(s->focusIndex(), 2);
    // A tap turns a card without moving the focus, and the keys go on from there.
    QTest::mouseClick(s->cardViews()[6]->findChild<KidTapEffect *>(), Qt::LeftButton);
    QVERIFY(s->cards()[6].faceUp);
    QCOMPARE(s->focusIndex(), 2);
    w.key(backward);
    QCOMPARE(s->focusIndex(), 1);
    // Select turns the focused card.
    w.key(Qt::Key_Return);
    QVERIFY(s->cards()[1].faceUp);
    QVERIFY(s->isBusy());
    w.clock->advanceMs(900);
    // After the window lost and regained activation.
    w.deactivateAndReturn();
    QTRY_VERIFY(s->hasFocus());
    w.key(forward);
    QCOMPARE(s->focusIndex(), 2);
    w.key(Qt::Key_Escape);
    QTRY_COMPARE(w.nav->currentRouteName(), QStringLiteral("/welcome"));
}

void tst_MatchGames::keyWalk_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("positions");
    for (const QString language : {QStringLiteral("ar_SA"), QStringLiteral("en_US")}) {
        const char *lang = language.startsWith(u'a') ? "arabic" : "english";
        for (const QString game : {QStringLiteral("letters"), QStringLiteral("memory")}) {
            // The dialog; OK on it deals stage 2 (six cards), back closes it over the found pairs
            // of stage 1 (four cards).
            QTest::addRow("%s %s stage dialog", lang, qPrintable(game)) << language << game << QStringLiteral("dialog") << 1 + 6 + 4;
            // Two different cards turned: every key is taken and nothing moves.
            QTest::addRow("%s %s turn resolving", lang, qPrintable(game)) << language << game << QStringLiteral("busy") << 1;
        }
        QTest::addRow("%s memory unavailable", lang) << language << QStringLiteral("memory") << QStringLiteral("unavailable") << 1;
    }
}

// The board of both games, its stage dialog, a turn being resolved and the unavailable view, tried
// with each key of the remote. The test clock runs on after each key, so a turn resolves and a
// cleared stage opens its dialog, which the walk then closes.
void tst_MatchGames::keyWalk()
{
    QFETCH(QString, language);
    QFETCH(QString, game);
    QFETCH(QString, from);
    QFETCH(int, positions);
    KidActivityWorld w(language);
    const QStringList pictures = from == QLatin1String("unavailable") ? QStringList{QStringLiteral("ftp://x/y.png")}
                                                                      : eightPictures(w);
    QPointer<MatchGameScreen> s;
    KeyWalk walk;
    walk.nav = w.nav;
    walk.start = [&] {
        while (w.nav->topDialog()) w.nav->closeDialog(w.nav->topDialog());
        w.nav->replaceAllNamed(QStringLiteral("/welcome"));
        s = game == QLatin1String("letters") ? static_cast<MatchGameScreen *>(new LettersMatchScreen(lettersGame()))
                                             : new MemoryMatchScreen(memoryGame(pictures));
        w.push(s.data());
        if (from == QLatin1String("unavailable")) {
            // One address that fails at once: three tries 300 ms apart.
            for (int i = 0; i < MatchGameScreen::kTries - 1; ++i) {
                QTRY_COMPARE_WITH_TIMEOUT(w.clock->pendingCount(), 1, 20000);
                w.clock->advanceMs(MatchGameScreen::kRetryDelayMs);
            }
            auto *memory = qobject_cast<MemoryMatchScreen *>(s.data());
            QTRY_VERIFY_WITH_TIMEOUT(memory->unavailableView()->hasFocus(), 20000);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(s->isPlaying(), 20000);
        if (from == QLatin1String("dialog")) {
            matchEveryPair(w, s);
            return;
        }
        clearStage(w, s);
        const auto [a, b] = findPair(s, false);
        s->tap(a);
        s->tap(b);
        QVERIFY(s->isBusy());
    };
    walk.position = [&] {
        if (!s) return QString();
        if (qobject_cast<MatchMessageCard *>(w.nav->topDialog())) return u"stage dialog"_s;
        if (auto *memory = qobject_cast<MemoryMatchScreen *>(s.data()); memory && memory->isUnavailable())
            return u"unavailable"_s;
        return u"stage %1 card %2%3"_s.arg(s->stage()).arg(s->focusIndex()).arg(s->isBusy() ? u" busy"_s : QString());
    };
    walk.settle = [&] {
        KeyWalk::runPosted();
        if (from == QLatin1String("busy")) return;
        w.clock->advanceMs(MatchGameScreen::kMismatchDelayMs);
        KeyWalk::runPosted();
    };
    // The dialog takes only OK; the screen takes every arrow, OK and back, also where a move
    // cannot happen, while a turn resolves and when nothing could be dealt.
    walk.passesOn = [](const QString &at, int key) { return at == u"stage dialog"_s && key != Qt::Key_Select; };
    const QStringList problems = walk.run();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(walk.visited.size(), positions);
}

void tst_MatchGames::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("ar") << QStringLiteral("ar_SA");
    QTest::newRow("en") << QStringLiteral("en_US");
}

void tst_MatchGames::screenshots()
{
    QFETCH(QString, language);
    const QString suffix = language.left(2);
    KidActivityWorld w(language);
    w.pictures.script("GET", QStringLiteral("/back.png"), w.png(QColor(0x8e, 0x24, 0xaa)));
    auto *memory = w.push(new MemoryMatchScreen(memoryGame(eightPictures(w), w.pictureUrl("/back.png"))));
    QTRY_VERIFY_WITH_TIMEOUT(memory->isPlaying(), 20000);
    clearStage(w, memory);
    clearStage(w, memory);
    // Mid-game: one pair found, one card turned, the focus one card on.
    const auto [a, b] = findPair(memory, true);
    memory->tap(a);
    memory->tap(b);
    w.clock->advanceMs(500);
    const auto [c, d] = findPair(memory, false);
    Q_UNUSED(d);
    memory->tap(c);
    w.key(language.startsWith("ar") ? Qt::Key_Left : Qt::Key_Right);
    QTest::qWait(400);
    Screenshot::save(&w.window, QStringLiteral("games-memory-board-") + suffix);

    auto *letters = w.push(new LettersMatchScreen(lettersGame()));
    clearStage(w, letters);
    const auto [e, f] = findPair(letters, true);
    letters->tap(e);
    letters->tap(f);
    w.clock->advanceMs(500);
    const auto [g, h] = findPair(letters, false);
    Q_UNUSED(h);
    letters->tap(g);
    QTest::qWait(400);
    Screenshot::save(&w.window, QStringLiteral("games-letters-board-") + suffix);
    // The turned card's partner completes its pair; the rest are matched after it.
    for (int i = 0; i < letters->cards().size(); ++i)
        if (i != g && letters->cards()[i].value == letters->cards()[g].value) letters->tap(i);
    w.clock->advanceMs(500);
    for (;;) {
        const auto [x, y] = findPair(letters, true);
        if (x < 0) break;
        letters->tap(x);
        letters->tap(y);
        w.clock->advanceMs(500);
    }
    QTRY_VERIFY(letters->stageDialog());
    QTest::qWait(300);
    Screenshot::save(&w.window, QStringLiteral("games-stage-dialog-") + suffix);
}

void tst_MatchGames::partyPopperInColour_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("stage-dialog-ar") << "ar_SA";
    QTest::newRow("stage-dialog-en") << "en_US";
}

// The party popper of "well done" comes from the colour emoji font, not as the empty box of a
// character the app's font lacks. (The unavailable view shows none: a failure is no party.)
void tst_MatchGames::partyPopperInColour()
{
    QFETCH(QString, language);
    QVERIFY2(MyThemApp::emojiFallback(), "no colour emoji font: scripts/install-deps installs it");
    KidActivityWorld w(language);
    auto *card = new MatchMessageCard(MatchMessageCard::Kind::StageCleared, {}, &w.window);
    card->resize(card->sizeHint());
    card->show();
    QTRY_VERIFY(card->isVisible());
    Screenshot::save(card, u"games-party-popper-"_s + QString::fromLatin1(QTest::currentDataTag()));
    const QImage shot = card->grab().toImage();
    const QColor box = MyThemApp::primary();
    int labels = 0;
    for (const QLabel *label : card->findChildren<QLabel *>()) {
        if (!label->text().contains(u"🎉"_s)) continue;
        ++labels;
        const int coloured = pixelsOffBlend(shot, label->geometry(), Qt::white, box);
        QVERIFY2(coloured > 40, qPrintable(u"\"%1\": %2 pixels in colours of their own"_s.arg(label->text()).arg(coloured)));
    }
    QCOMPARE(labels, 1);
    delete card;
}

QTEST_MAIN(tst_MatchGames)
#include "tst_MatchGames.moc"
