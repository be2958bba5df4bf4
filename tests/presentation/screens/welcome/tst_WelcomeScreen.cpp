// The kid home on its own route, over the real holders: its circles by the child's hidden
// features, the header's pills, the badges and their label, exit and switch child, the
// screen-time end from a page above the home, the birthday confetti, and keys that go on from
// the focus model after taps, dialogs and a window that lost and regained activation.
#include "helpers/Translator.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/cubits/SettingsCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "platform/core/Clock.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/ToastHost.h"
#include "platform/ui/Units.h"
#include "presentation/Routes.h"
#include "presentation/kit/ConfettiLayer.h"
#include "presentation/screens/player/SeriesPlayerScreen.h"
#include "presentation/screens/tv/WatchHistoryScreen.h"
#include "presentation/screens/welcome/BadgeHexagon.h"
#include "presentation/screens/welcome/BadgeLabelPopup.h"
#include "presentation/screens/welcome/BadgesRow.h"
#include "presentation/screens/welcome/WelcomeAppBar.h"
#include "presentation/screens/welcome/WelcomeCircleButton.h"
#include "presentation/screens/welcome/WelcomePill.h"
#include "presentation/screens/welcome/WelcomeScreen.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationClock.h"
#include "presentation/widgets/ConfirmDialog.h"
#include "presentation/widgets/CornerIconButton.h"
#include "presentation/widgets/KidTapEffect.h"
#include "support/AppHolders.h"
#include "support/ui/ColourCount.h"
#include "repository/locale/LanguageLocale.h"
#include "repository/locale/LocaleApi.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/SoundRecorder.h"
#include "support/ui/PlayerTestSupport.h"
#include "support/ui/PngBytes.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/StandInPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The asset path that SoundRecorder logs for the navigation pop. Tests count its entries in
// assets().
const QString kPop = QStringLiteral("sounds/pop.wav");

// labelEn is optional so the label tests can pass an absent, an empty or a real English name.
MotivationBadge makeBadge(const QString &label, std::optional<QString> labelEn, const QString &color, const QString &icon)
{
    MotivationBadge b;
    b.label = label;
    b.labelEn = std::move(labelEn);
    b.color = color;
    b.icon = icon;
    return b;
}

// pointsRemaining and imageUrl are optional. An absent points value still shows "0 pts" for a next
// reward, as rewardText shows.
MotivationReward reward(const QString &ar, const QString &en, std::optional<qint64> points, std::optional<QString> image = {})
{
    MotivationReward r;
    r.nameAr = ar;
    r.nameEn = en;
    r.pointsRemaining = points;
    r.imageUrl = std::move(image);
    return r;
}

// The demo's two children, as the backend hands them over on entering.
FamilyMember yusuf(const QString &base = {})
{
    // base is the loopback server's URL. When given, the avatar and next-reward image point at the
    // PNGs scripted in World. When empty, no URL is set and no picture can load.
    FamilyMember m;
    m.id = 12;
    m.name = u"يوسف"_s;
    m.hasPin = true;
    m.uiLanguage = u"ar_SA"_s;
    // 2700 s is 45 minutes, so this child's countdown chip reads 45:00 on opening.
    m.sessionSecondsRemaining = 2700;
    m.birthdate = u"03-21"_s;
    if (!base.isEmpty()) m.avatarUrl = base + u"/avatar.png"_s;
    MotivationSummary s;
    s.currentReward = reward(u"رحلة إلى الحديقة"_s, u"Trip to the park"_s, 0);
    // The next reward has 60 points remaining, which the header shows as "60 pts to next reward".
    // Its image exists only with a base.
    s.nextReward = reward(u"دراجة جديدة"_s, u"A new bike"_s, 60, base.isEmpty() ? std::nullopt : std::optional(base + u"/bike.png"_s));
    // Three current and two previous badges, five in all. The row lists current badges first.
    s.currentBadges = {makeBadge(u"نجم القراءة"_s, u"Reading Star"_s, u"#FFB300"_s, u"star"_s),
                       makeBadge(u"بطل الألعاب"_s, u"Game Champion"_s, u"#43A047"_s, u"trophy"_s),
                       makeBadge(u"ملك الأناشيد"_s, u"Song King"_s, u"#8E24AA"_s, u"crown"_s)};
    s.previousBadges = {makeBadge(u"المستكشف"_s, u"Explorer"_s, u"#1E88E5"_s, u"medal"_s),
                        makeBadge(u"جوهرة الأسبوع"_s, u"Gem of the Week"_s, u"#E53935"_s, u"gem"_s)};
    m.motivation = s;
    return m;
}

// A child who may not close the app, with an English UI and no session limit. She has one badge,
// and her hidden words leave circles 1, 2 and 4.
FamilyMember lina(const QString &base = {})
{
    FamilyMember m;
    m.id = 17;
    m.name = u"Lina"_s;
    m.canCloseApp = false;
    m.uiLanguage = u"en_US"_s;
    m.hiddenFeatures = {u"movies"_s, u"series"_s, u"games"_s};
    m.birthdate = u"11-02"_s;
    if (!base.isEmpty()) m.avatarUrl = base + u"/avatar.png"_s;
    MotivationSummary s;
    // The current reward has an empty English name and no points. It is the only reward, so the
    // pill falls back to its Arabic name.
    s.currentReward = reward(u"آيس كريم"_s, u""_s, std::nullopt, base.isEmpty() ? std::nullopt : std::optional(base + u"/gift.png"_s));
    s.currentBadges = {makeBadge(u"الرسامة الصغيرة"_s, u"Little Artist"_s, u"#F06292"_s, u"star"_s)};
    m.motivation = s;
    return m;
}

// The plainest child: no limit, no motivation, no birthdate and no language. The header then hides
// every pill and the badge row.
FamilyMember plainChild(const QStringList &hidden = {})
{
    FamilyMember m;
    m.id = 30;
    m.name = u"Sami"_s;
    m.hiddenFeatures = hidden;
    return m;
}

// A 120 × 120 PNG of a flat colour with a white disc in the middle. It is served for the avatar
// and reward paths so that showsPicture() can turn true.
QByteArray picture(const QColor &colour)
{
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(35, 35, 50, 50));
    p.end();
    return pngBytes(image);
}

// One test's world: a paired device, the real holders, a 1280 × 720 window whose navigator follows
// the language as the shell's does; the pages the home opens are plain pages.
struct World : LoopbackBackend {
    SoundRecorder sounds;
    LogCapture log;
    // Members initialise in declaration order, so this store, opened from the base's temp
    // directory, is ready before holders is built.
    KeyValueStore *favorites = temp.awaitOpen(QStringLiteral("favorites"));
    AppHolders holders;
    QWidget window;
    Navigator *nav = nullptr;

    explicit World(const QString &language = QStringLiteral("en_US"))
    {
        store->write(QStringLiteral("language_code"), language.toStdString());
        store->write(QStringLiteral("parent_language_code"), language.toStdString());
        LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
        // A minute-long toast outlives the 20 s waits below, so the toast checks never race its
        // own timeout.
        ToastHost::setDisplayDurationMs(60000);
        nav = TestWindow::followingLanguage(window);
        StandInPage::addRoutes(*nav, Routes::all());
        nav->addRoute(QString::fromLatin1(Routes::welcome), [] { return new WelcomeScreen; });
        Translator::instance().setLocale(localeFromCode(language));
        // The result is ignored. A window that failed to activate shows up later as the focus
        // checks failing.
        [[maybe_unused]] const bool shown = TestWindow::showActive(window);
        server.script("GET", QStringLiteral("/avatar.png"), ScriptReply{200, picture(QColor(0x43, 0xa0, 0x47)), "image/png"});
        server.script("GET", QStringLiteral("/bike.png"), ScriptReply{200, picture(QColor(0x1e, 0x88, 0xe5)), "image/png"});
        server.script("GET", QStringLiteral("/gift.png"), ScriptReply{200, picture(QColor(0xf0, 0x62, 0x92)), "image/png"});
    }
    // Dismisses any open toast and clears the window handed to Units, because this World's window
    // is destroyed with it.
    ~World()
    {
        if (ToastHost *host = ToastHost::find(&window)) host->dismiss();
        Units::setWindow(nullptr);
    }

    QString base() const { return server.baseUrl().toString(); }

    // Selects the child as child selection does (with its language), then opens the home.
    WelcomeScreen *open(const std::optional<FamilyMember> &child)
    {
        if (child) {
            holders.get<SelectedChildCubit>()->select(*child);
            if (child->uiLanguage) holders.get<SettingsCubit>()->changeLanguage(*child->uiLanguage);
        }
        nav->replaceAllNamed(QString::fromLatin1(Routes::welcome));
        auto *home = qobject_cast<WelcomeScreen *>(nav->currentPage());
        // The wait's result is ignored. Callers see a home without focus through their own checks.
        if (home) [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return home->hasFocus(); });
        return home;
    }

    // Keys go to the focused widget, or to the window when nothing has focus, so they pass through
    // the real dispatch.
    void key(int k)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, Qt::Key(k));
    }
    void keys(const QList<int> &ks)
    {
        for (int k : ks) key(k);
    }
    // Forward and backward follow the translator's direction, matching what Keys::normalize does
    // with rtl.
    int forward() const { return Translator::instance().isRightToLeft() ? Qt::Key_Left : Qt::Key_Right; }
    int backward() const { return Translator::instance().isRightToLeft() ? Qt::Key_Right : Qt::Key_Left; }
    // Empty once switch child or time up has cleared the selection.
    std::optional<FamilyMember> selected() { return holders.get<SelectedChildCubit>()->state()->member; }
    std::optional<ToastInfo> toast() { return ToastHost::current(&window); }
    // Null while no dialog is up, or when the top dialog is something else, such as the badge
    // label.
    ConfirmDialog *dialog() const { return qobject_cast<ConfirmDialog *>(nav->topDialog()); }
};

// A press and release at the widget's centre. Callers aim it at the KidTapEffect or tap widget
// that handles taps.
void tapOn(QWidget *w)
{
    const QPoint centre = w->rect().center();
    QTest::mousePress(w, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(w, Qt::LeftButton, {}, centre);
}

} // namespace

class tst_WelcomeScreen final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The quiet backend records system requests instead of carrying them out. The exit tests read
    // SystemInterface::requests() for Quit.
    void initTestCase()
    {
        MyThemApp::loadFonts();
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
    }
    void cleanupTestCase()
    {
        SystemInterface::setBackend(nullptr);
        Clock::setInstance(nullptr);
    }
    // Each test starts with no recorded requests and a fresh manual clock fixed in the morning.
    // Countdown and birthday tests move it by hand instead of waiting in real time.
    void init()
    {
        SystemInterface::clearRequests();
        m_clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        Clock::setInstance(m_clock);
    }

    void circles_data();
    void circles();
    void walkInBothDirections_data();
    void walkInBothDirections();
    void okPlaysTheSoundBeforeActing();
    void exit_data();
    void exit();
    void switchChild();
    void timeUpFromAPageAbove();
    void timeUpKeepsThePlayersPosition_data();
    void timeUpKeepsThePlayersPosition();
    void countdownReadsTheClock();
    void spentLimitShowsZero_data();
    void spentLimitShowsZero();
    void header();
    void rewardText_data();
    void rewardText();
    void birthday_data();
    void birthday();
    void birthdayPillFollowsMidnight();
    void countdownChip_data();
    void countdownChip();
    void badgeLooks_data();
    void badgeLooks();
    void badgeRow();
    void badgeLabelText_data();
    void badgeLabelText();
    void badgeLabelClosesOnlyItself();
    void keysGoOn_data();
    void keysGoOn();
    void keyWalk_data();
    void keyWalk();
    void screenshots_data();
    void screenshots();
    void cakeInColour_data();
    void cakeInColour();

private:
    // Shared with Clock::setInstance, so advancing it moves the clock the home reads.
    std::shared_ptr<ManualClock> m_clock;
};

void tst_WelcomeScreen::circles_data()
{
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("routes");
    QTest::newRow("two TV kinds hidden: all four")
        << QStringList{"live_tv", "movies"} << QStringList{"/tv", "/comics", "/games", "/youtube"};
    QTest::newRow("all TV kinds and games: storybooks and YouTube")
        << QStringList{"live_tv", "movies", "series", "games"} << QStringList{"/comics", "/youtube"};
    QTest::newRow("unknown words: all four") << QStringList{"radio"} << QStringList{"/tv", "/comics", "/games", "/youtube"};
    QTest::newRow("everything hidden: none")
        << QStringList{"live_tv", "movies", "series", "comics", "games", "youtube"} << QStringList{};
}

// The circles the child may open; OK on each pushes its route over the home.
void tst_WelcomeScreen::circles()
{
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, routes);
    World w;
    WelcomeScreen *home = w.open(plainChild(hidden));
    QVERIFY(home);
    QCOMPARE(home->circles().size(), routes.size());
    // With every feature hidden, the focus model starts on the switch-child corner and its button
    // is drawn focused.
    if (routes.isEmpty()) {
        QCOMPARE(home->focusModel().focused, WelcomeFocus::kSwitchChild);
        QVERIFY(home->switchChildButton()->isFocused());
        return;
    }
    QVERIFY(home->circles().first()->isFocused());
    for (int i = 0; i < routes.size(); ++i) {
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.nav->stackRouteNames(), (QStringList{"/welcome", routes[i]}));
        w.key(Qt::Key_Back);
        QTRY_COMPARE(w.nav->currentPage(), home);
        QTRY_VERIFY(home->hasFocus());
        w.key(w.forward());
    }
    // Each OK plays one pop, and each forward move between circles plays another. The last
    // forward, at the final circle, stays put silently, so n circles give 2n − 1. For example,
    // four routes give 7 and two give 3.
    QCOMPARE(w.sounds.assets().count(kPop), routes.size() + routes.size() - 1);
}

void tst_WelcomeScreen::walkInBothDirections_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en_US";
    QTest::newRow("Arabic") << "ar_SA";
}

// Down to the exit corner, backward over every badge to the switch-child corner and forward back;
// the corners stay at their physical sides in both languages.
void tst_WelcomeScreen::walkInBothDirections()
{
    QFETCH(QString, language);
    World w(language);
    FamilyMember child = yusuf();
    child.uiLanguage = language;
    WelcomeScreen *home = w.open(child);
    QVERIFY(home);
    QCOMPARE(home->layoutDirection(), language.startsWith(u"ar"_s) ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY(home->switchChildButton()->geometry().center().x() < home->width() / 2);
    QVERIFY(home->exitButton()->geometry().center().x() > home->width() / 2);
    // Three current plus two previous badges make five badges in the row.
    QCOMPARE(home->badges().size(), 5);
    QCOMPARE(home->badgesRow()->count(), 5);

    // Down from the first circle goes straight to the exit. Its pop is then cleared so that the
    // badge walk is judged alone.
    w.key(Qt::Key_Down);
    QVERIFY(home->exitButton()->isFocused());
    w.sounds.clear();
    // Backward from the exit enters at the last badge. Each key must light exactly that hexagon,
    // from index 4 down to 0.
    for (int b = 4; b >= 0; --b) {
        w.key(w.backward());
        QCOMPARE(home->focusModel().badge, std::optional<int>(b));
        QVERIFY(home->badgesRow()->hexagons().at(b)->isFocused());
        QVERIFY(!home->exitButton()->isFocused());
    }
    w.key(w.backward());
    QVERIFY(home->switchChildButton()->isFocused());
    // Six forwards: five badges, then the exit. All of these are badge-row moves, so no sound is
    // recorded.
    for (int i = 0; i < 6; ++i) w.key(w.forward());
    QVERIFY(home->exitButton()->isFocused());
    QVERIFY(w.sounds.assets().isEmpty());
    // Up from the exit corner reaches the last circle. It is the only move in this walk that plays
    // the pop.
    w.key(Qt::Key_Up);
    QVERIFY(home->circles().last()->isFocused());
    QCOMPARE(w.sounds.assets(), QStringList{kPop});
}

// OK on a corner plays the pop before it acts; a tap on it plays nothing.
void tst_WelcomeScreen::okPlaysTheSoundBeforeActing()
{
    World w;
    WelcomeScreen *home = w.open(plainChild());
    QVERIFY(home);
    tapOn(home->switchChildButton()->findChild<KidTapEffect *>());
    QTRY_COMPARE(w.nav->stackRouteNames(), QStringList{"/child-selection"});
    QVERIFY(w.sounds.assets().isEmpty());

    home = w.open(plainChild());
    // The plain child has no badges. Down lands on the exit, and the two Rights point outward and
    // change nothing.
    w.keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Right});
    QVERIFY(home->exitButton()->isFocused());
    w.sounds.clear();
    w.key(Qt::Key_Return);
    // The pop is already recorded when the key returns, while the exit question is only awaited
    // afterwards.
    QCOMPARE(w.sounds.assets(), QStringList{kPop});
    QTRY_VERIFY(w.dialog());
}

// Five ways of leaving are crossed with three child cases, giving fifteen rows. Only a child who
// may not close gets the toast.
void tst_WelcomeScreen::exit_data()
{
    QTest::addColumn<int>("canClose"); // -1 no child, 0 may not, 1 may
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected"); // "question" or "toast"
    for (const QString how : {u"escape"_s, u"back key"_s, u"system back"_s, u"OK on the exit"_s, u"tap on the exit"_s}) {
        QTest::addRow("no child, %s", qPrintable(how)) << -1 << how << "question";
        QTest::addRow("may close, %s", qPrintable(how)) << 1 << how << "question";
        QTest::addRow("may not close, %s", qPrintable(how)) << 0 << how << "toast";
    }
}

// Each way must end in the same answer for the same child. The toast path never opens the
// question. The question path quits only after Yes.
void tst_WelcomeScreen::exit()
{
    QFETCH(int, canClose);
    QFETCH(QString, how);
    QFETCH(QString, expected);
    World w;
    std::optional<FamilyMember> child;
    if (canClose >= 0) {
        child = plainChild();
        child->canCloseApp = canClose == 1;
    }
    WelcomeScreen *home = w.open(child);
    QVERIFY(home);
    if (how == u"escape"_s) w.key(Qt::Key_Escape);
    else if (how == u"back key"_s) w.key(Qt::Key_Back);
    else if (how == u"system back"_s) QVERIFY(!w.nav->maybePop());
    else if (how == u"OK on the exit"_s) w.keys({Qt::Key_Down, Qt::Key_Return});
    else tapOn(home->exitButton()->findChild<KidTapEffect *>());

    // The toast's title and message are the translated exit strings, and no confirm dialog may be
    // open beside it.
    if (expected == u"toast"_s) {
        QTRY_VERIFY(w.toast());
        QCOMPARE(w.toast()->title, i18n::tr(u"exit"_s));
        QCOMPARE(w.toast()->message, i18n::tr(u"exit_not_allowed"_s));
        QVERIFY(!w.dialog());
        return;
    }
    QTRY_VERIFY(w.dialog());
    QVERIFY(!w.toast());
    // Yes (the first choice) quits.
    w.key(w.backward());
    // Backward has moved from the initially lit No to Yes, so Return confirms the quit.
    w.key(Qt::Key_Return);
    QTRY_VERIFY(!w.dialog());
    // The quit reaches the backend as a recorded request, not as a real exit.
    QTRY_VERIFY(SystemInterface::requests().contains(SystemInterface::Request::Quit));
}

// Switch child: the child goes, the parent's language comes back, child selection alone.
void tst_WelcomeScreen::switchChild()
{
    World w(u"ar_SA"_s);
    WelcomeScreen *home = w.open(lina());
    QVERIFY(home);
    QCOMPARE(getSavedLanguageCode(), u"en_US"_s);
    QCOMPARE(home->layoutDirection(), Qt::LeftToRight);
    // Down lands on the exit. The first Left enters the child's only badge, and the second reaches
    // the switch-child corner.
    w.keys({Qt::Key_Down, Qt::Key_Left, Qt::Key_Left});
    QVERIFY(home->switchChildButton()->isFocused());
    w.key(Qt::Key_Return);
    QTRY_COMPARE(w.nav->stackRouteNames(), QStringList{"/child-selection"});
    // The selection is cleared, the saved language returns to the parent's Arabic and the
    // navigator flips back to RTL.
    QVERIFY(!w.selected());
    QCOMPARE(getSavedLanguageCode(), u"ar_SA"_s);
    QTRY_COMPARE(w.nav->layoutDirection(), Qt::RightToLeft);
}

// A 3 s limit ends 3 s after mounting, from inside a page over the home: every page goes, child
// selection alone, no child, the parent's language back and the time-up toast on top.
void tst_WelcomeScreen::timeUpFromAPageAbove()
{
    World w(u"ar_SA"_s);
    FamilyMember child = yusuf();
    child.uiLanguage = u"en_US"_s;
    child.sessionSecondsRemaining = 3;
    WelcomeScreen *home = w.open(child);
    QVERIFY(home);
    // 3 s is shown as 00:03, and a limit starts the countdown on opening.
    QCOMPARE(home->appBar()->countdownChip()->text(), u"00:03"_s);
    QVERIFY(home->isCountdownRunning());
    // Into YouTube, the last circle.
    w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
    QTRY_COMPARE(w.nav->stackRouteNames(), (QStringList{"/welcome", "/youtube"}));
    // The application clock's seconds, under the page above.
    m_clock->advanceMs(1999);
    QCOMPARE(home->secondsLeft(), std::optional<qint64>(2));
    m_clock->advanceMs(1);
    QCOMPARE(home->secondsLeft(), std::optional<qint64>(1));
    QCOMPARE(home->appBar()->countdownChip()->text(), u"00:01"_s);
    // Read while the child's English is still in force. After time up the parent's Arabic returns,
    // but the toast keeps the English text.
    const QString toastTitle = i18n::tr(u"time_up_title"_s);
    // At 2999 ms one millisecond is still left, so nothing has moved yet. The last millisecond
    // ends the turn.
    m_clock->advanceMs(999);
    QCOMPARE(w.nav->stackRouteNames(), (QStringList{"/welcome", "/youtube"}));
    m_clock->advanceMs(1);
    // The whole stack is replaced by child selection alone. The long timeout leaves room for the
    // page change.
    QTRY_COMPARE_WITH_TIMEOUT(w.nav->stackRouteNames(), QStringList{"/child-selection"}, 20000);
    QVERIFY(!w.selected());
    QCOMPARE(getSavedLanguageCode(), u"ar_SA"_s);
    QTRY_COMPARE(w.nav->layoutDirection(), Qt::RightToLeft);
    QVERIFY(w.toast());
    QCOMPARE(w.toast()->title, toastTitle);
    QCOMPARE(w.toast()->title, u"Time's up!"_s);
    QCOMPARE(w.toast()->message, u"Your screen time is over for now — ask a parent for more time."_s);
    // The toast outlives the page change.
    QTest::qWait(100);
    // The toast is checked again after a short wait to show it survived the navigation.
    QVERIFY(w.toast());
}

void tst_WelcomeScreen::timeUpKeepsThePlayersPosition_data()
{
    QTest::addColumn<bool>("series");
    QTest::newRow("episode in the series player") << true;
    QTest::newRow("movie from continue-watching") << false;
}

// The time running out under a player replaces it with the rest: the position played so far is
// still kept in continue-watching, by the series player itself or by the movie player's caller.
void tst_WelcomeScreen::timeUpKeepsThePlayersPosition()
{
    using namespace std::chrono_literals;
    QFETCH(bool, series);
    std::shared_ptr<FakeVideoController> fake;
    int made = 0;
    // Players get fake controllers. fake is filled with the one a player creates, and made counts
    // them.
    PlayerTestSupport::useFakeControllers(fake, made);
    World w;
    FamilyMember child = plainChild();
    child.sessionSecondsRemaining = 3;
    QVERIFY(w.open(child));
    WatchingCubit *watching = w.holders.get<WatchingCubit>();
    // Keeps the push's task alive so that the pushing page can receive the player's result.
    std::optional<QCoro::Task<QVariant>> page;
    if (series) {
        Episode episode;
        episode.id = u"5001"_s;
        episode.title = u"Kite 1"_s;
        episode.containerExtension = u"mkv"_s;
        page.emplace(w.nav->push(new SeriesPlayerScreen({episode}, 0, u"http://iptv.test"_s, u"u"_s, u"p"_s,
                                                        QString(), std::nullopt)));
    } else {
        WatchingModel film;
        film.streamId = u"601"_s;
        film.title = u"Film"_s;
        film.stream = u"http://iptv.test/movie/u/p/601.mp4"_s;
        // Adds the film to continue-watching so that the history page lists it under the first
        // key.
        watching->addMovie(film);
        auto *history = new WatchHistoryScreen;
        page.emplace(w.nav->push(history));
        QTRY_VERIFY(history->hasFocus());
        // The film, played from its start (nothing saved yet, so no question).
        w.keys({Qt::Key_Right, Qt::Key_Return});
    }
    QTRY_VERIFY(qobject_cast<PlayerScreenBase *>(w.nav->currentPage()));
    QVERIFY(fake);
    // Reports 61 700 ms played, as the player would during playback.
    fake->update(AppVideoValue::Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false,
                                        .position = 61700ms, .duration = 1800900ms});
    m_clock->advanceMs(3000);
    QTRY_COMPARE_WITH_TIMEOUT(w.nav->stackRouteNames(), QStringList{"/child-selection"}, 20000);
    // The movie's caller hears of the result a moment later.
    const auto kept = [&] { return series ? watching->state()->series : watching->state()->movies; };
    // Waits for the movie's result to reach the history's caller. The 61 700 ms position comes
    // back as a slider value of 61.0.
    QTRY_COMPARE(kept().value(0).sliderValue, 61.0);
    // Exactly one entry, the one just played, so time up neither duplicates nor drops it.
    QCOMPARE(kept().size(), 1);
    QCOMPARE(kept().first().streamId, series ? u"5001"_s : u"601"_s);
    // Clears the fake factory so that later tests build real controllers.
    PlayerScreenBase::setControllerFactory({});
}

void tst_WelcomeScreen::spentLimitShowsZero_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("below zero") << qint64(-20);
}

// A spent limit shows 00:00 from the start and ends at the first tick.
void tst_WelcomeScreen::spentLimitShowsZero()
{
    QFETCH(qint64, limit);
    World w;
    FamilyMember child = plainChild();
    child.sessionSecondsRemaining = limit;
    WelcomeScreen *home = w.open(child);
    QVERIFY(home);
    QCOMPARE(home->appBar()->countdownChip()->text(), u"00:00"_s);
    m_clock->advanceMs(999);
    QCOMPARE(w.nav->stackRouteNames(), QStringList{"/welcome"});
    m_clock->advanceMs(1);
    QTRY_COMPARE_WITH_TIMEOUT(w.nav->stackRouteNames(), QStringList{"/child-selection"}, 20000);
}

// What is left is read from the clock, not counted in ticks: a device busy or asleep for most of
// the turn, its ticks in between never run, still ends the turn on time.
void tst_WelcomeScreen::countdownReadsTheClock()
{
    World w;
    FamilyMember child = plainChild();
    child.sessionSecondsRemaining = 2700;
    WelcomeScreen *home = w.open(child);
    QVERIFY(home);
    QCOMPARE(home->appBar()->countdownChip()->text(), u"45:00"_s);
    m_clock->set(m_clock->currentDateTime().addMSecs(2699500));
    // The first tick, late.
    m_clock->advanceMs(0);
    // The late tick reads the clock. 500 ms left shows as 1 s, not as the 45 minutes a tick
    // counter would still hold.
    QCOMPARE(home->secondsLeft(), std::optional<qint64>(1));
    QCOMPARE(home->appBar()->countdownChip()->text(), u"00:01"_s);
    // One millisecond is still left at 499 ms, so the countdown keeps running. The next
    // millisecond ends the turn.
    m_clock->advanceMs(499);
    QCOMPARE(w.nav->stackRouteNames(), QStringList{"/welcome"});
    QVERIFY(home->isCountdownRunning());
    m_clock->advanceMs(1);
    QTRY_COMPARE_WITH_TIMEOUT(w.nav->stackRouteNames(), QStringList{"/child-selection"}, 20000);
}

// The header follows the selected child: its name, reward, birthday and time; a child without a
// limit gets no countdown and keeps no timer.
void tst_WelcomeScreen::header()
{
    World w;
    FamilyMember child = yusuf(w.base());
    child.uiLanguage = u"en_US"_s;
    WelcomeScreen *home = w.open(child);
    QVERIFY(home);
    WelcomeAppBar *bar = home->appBar();
    QCOMPARE(bar->childChip()->text(), u"يوسف"_s);
    QTRY_VERIFY_WITH_TIMEOUT(bar->childChip()->showsPicture(), 20000);
    QCOMPARE(bar->rewardPill()->text(), u"60 pts to next reward"_s);
    QTRY_VERIFY_WITH_TIMEOUT(bar->rewardPill()->showsPicture(), 20000);
    QVERIFY(bar->birthdayPill()->isVisible());
    QCOMPARE(bar->countdownChip()->text(), u"45:00"_s);

    // Lina has no limit, and what follows a change of child is the new child's.
    w.holders.get<SelectedChildCubit>()->select(lina());
    // Selecting another child updates the same header in place. That child, built without a base,
    // has no avatar and so shows no picture.
    QCOMPARE(bar->childChip()->text(), u"Lina"_s);
    QVERIFY(!bar->childChip()->showsPicture());
    QCOMPARE(home->badgesRow()->count(), 1);

    // Several Worlds live at once here. Each owns its window, navigator and holders.
    World other;
    WelcomeScreen *plain = other.open(plainChild());
    QVERIFY(!plain->appBar()->countdownChip()->isVisible());
    QVERIFY(!plain->isCountdownRunning());
    QVERIFY(!plain->appBar()->rewardPill()->isVisible());
    QVERIFY(!plain->appBar()->birthdaySlotShown());
    QVERIFY(!plain->badgesRow()->isVisible());

    World nobody;
    // With no selected child the name is empty, all four circles show and no countdown runs.
    WelcomeScreen *empty = nobody.open(std::nullopt);
    QCOMPARE(empty->appBar()->childChip()->text(), QString());
    QCOMPARE(empty->circles().size(), 4);
    QVERIFY(!empty->isCountdownRunning());
}

void tst_WelcomeScreen::rewardText_data()
{
    QTest::addColumn<QString>("language");
    // The integer picks which rewards the summary holds. The pill stays visible in every row once
    // a motivation summary exists, even with neither reward.
    QTest::addColumn<int>("kind"); // 0 next with points, 1 next without points, 2 current only, 3 none
    QTest::addColumn<QString>("expected");
    QTest::newRow("next reward") << "en_US" << 0 << "12 pts to next reward";
    // A next reward without a points value still reads as 0 points.
    QTest::newRow("next reward without points") << "en_US" << 1 << "0 pts to next reward";
    // The English row shows the Arabic name because the English name is empty.
    QTest::newRow("current only, English, empty English name") << "en_US" << 2 << u"آيس كريم"_s;
    QTest::newRow("current only, Arabic") << "ar_SA" << 2 << u"آيس كريم"_s;
    QTest::newRow("neither") << "en_US" << 3 << "";
}

void tst_WelcomeScreen::rewardText()
{
    QFETCH(QString, language);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    World w(language);
    MotivationSummary s;
    if (kind == 0) s.nextReward = reward(u"x"_s, u"y"_s, 12);
    if (kind == 1) s.nextReward = reward(u"x"_s, u"y"_s, std::nullopt);
    if (kind == 2) s.currentReward = reward(u"آيس كريم"_s, u""_s, std::nullopt);
    FamilyMember child = plainChild();
    child.motivation = s;
    WelcomeScreen *home = w.open(child);
    QVERIFY(home);
    QVERIFY(home->appBar()->rewardPill()->isVisible());
    QCOMPARE(home->appBar()->rewardPill()->text(), expected);
    QCOMPARE(home->appBar()->rewardPill()->icon(), WelcomeAppBar::kGiftIcon);
}

// Birthdates are month-day strings matched against the clock day set in init(). The day before it
// lies 364 days ahead, counted into the next year. A string with a year shows no pill, but the
// slot stays.
void tst_WelcomeScreen::birthday_data()
{
    QTest::addColumn<QString>("birthdate");
    QTest::addColumn<QString>("text"); // empty: no pill drawn
    QTest::addColumn<bool>("confetti");
    QTest::newRow("today") << "12-16" << "Happy Birthday! 🎂" << true;
    QTest::newRow("tomorrow") << "12-17" << "1 days to birthday" << false;
    QTest::newRow("yesterday") << "12-15" << "364 days to birthday" << false;
    QTest::newRow("a full date") << "2016-12-16" << "" << false;
}

// The birthday pill, yellow on the day, and the confetti played once after the first frame.
void tst_WelcomeScreen::birthday()
{
    QFETCH(QString, birthdate);
    QFETCH(QString, text);
    QFETCH(bool, confetti);
    World w;
    FamilyMember child = plainChild();
    child.birthdate = birthdate;
    WelcomeScreen *home = w.open(child);
    QVERIFY(home);
    WelcomePill *pill = home->appBar()->birthdayPill();
    QVERIFY(home->appBar()->birthdaySlotShown());
    QCOMPARE(pill->isVisible(), !text.isEmpty());
    if (!text.isEmpty()) {
        QCOMPARE(pill->text(), text);
        QCOMPARE(pill->markText(), u"🎂"_s);
        QCOMPARE(pill->fill(), confetti ? QColor::fromRgba(0xFFFFC93C) : QColor(Qt::white));
    }
    if (confetti) {
        QTRY_VERIFY(home->confetti()->isRunning());
        // At least one full burst is on screen. The layer lets mouse events through so that taps
        // still reach the home.
        QVERIFY(home->confetti()->pieceCount() >= ConfettiLayer::birthday().perBurst);
        QVERIFY(home->confetti()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // It ends by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!home->confetti()->isRunning(), 20000);
    } else {
        // Waits briefly so that a late start of the confetti would also be caught.
        QTest::qWait(50);
        QVERIFY(!home->confetti()->isRunning());
    }
}

// The home stays up across midnight while the countdown ticks: the pill counts from the new day.
void tst_WelcomeScreen::birthdayPillFollowsMidnight()
{
    m_clock->set(QDateTime(QDate(2026, 12, 16), QTime(23, 59, 58)));
    World w;
    FamilyMember child = plainChild();
    child.birthdate = u"12-17"_s;
    // A limit makes the countdown tick every second, and those ticks are what refresh the pill
    // across midnight.
    child.sessionSecondsRemaining = 600;
    WelcomeScreen *home = w.open(child);
    QVERIFY(home);
    WelcomePill *pill = home->appBar()->birthdayPill();
    QCOMPARE(pill->text(), u"1 days to birthday"_s);
    QCOMPARE(pill->fill(), QColor(Qt::white));
    m_clock->advanceMs(1000);
    QCOMPARE(pill->text(), u"1 days to birthday"_s);
    // The second tick crosses into the birthday. 598 s are left of 600, and the pill turns to the
    // greeting and to yellow.
    m_clock->advanceMs(1000);
    QCOMPARE(m_clock->currentDateTime().date(), QDate(2026, 12, 17));
    QCOMPARE(home->secondsLeft(), std::optional<qint64>(598));
    QCOMPARE(pill->text(), u"Happy Birthday! 🎂"_s);
    QCOMPARE(pill->fill(), QColor::fromRgba(0xFFFFC93C));
    QVERIFY(pill->isVisible());
}

// 3725 s is 1 h 2 min 5 s, so the hours field appears only above an hour. The chip turns red at
// 300 s and below; 301 s stays white.
void tst_WelcomeScreen::countdownChip_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("red");
    QTest::newRow("over an hour") << qint64(3725) << "01:02:05" << false;
    QTest::newRow("301") << qint64(301) << "05:01" << false;
    QTest::newRow("300") << qint64(300) << "05:00" << true;
    QTest::newRow("59") << qint64(59) << "00:59" << true;
}

void tst_WelcomeScreen::countdownChip()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QFETCH(bool, red);
    World w;
    FamilyMember child = plainChild();
    child.sessionSecondsRemaining = seconds;
    WelcomeScreen *home = w.open(child);
    QVERIFY(home);
    WelcomePill *chip = home->appBar()->countdownChip();
    QCOMPARE(chip->text(), text);
    QCOMPARE(chip->icon(), WelcomeAppBar::kClockIcon);
    QCOMPARE(chip->fill(), red ? QColor::fromRgba(0xFFFF5252) : QColor(Qt::white));
    QCOMPARE(chip->contentColor(), red ? QColor(Qt::white) : QColor::fromRgba(MyThemApp::kPillText));
}

// A colour string "#RRGGBB", in any case, gets an opaque alpha. Eight digits are taken as
// "#AARRGGBB" as they stand. A missing '#', a word, non-hex digits or an empty string fall back to
// kMuted. An unknown icon name gets the medal's code point and style.
void tst_WelcomeScreen::badgeLooks_data()
{
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QRgb>("expectedColor");
    QTest::addColumn<uint>("expectedIcon");
    QTest::addColumn<int>("expectedStyle");
    const int solid = int(FaIcon::Style::Solid);
    const int regular = int(FaIcon::Style::Regular);
    QTest::newRow("green medal") << "#4CAF50" << "medal" << QRgb(0xFF4CAF50) << 0xf5a2u << solid;
    QTest::newRow("lower case, trophy") << "#ffb300" << "trophy" << QRgb(0xFFFFB300) << 0xf091u << solid;
    QTest::newRow("crown") << "#8E24AA" << "crown" << QRgb(0xFF8E24AA) << 0xf521u << solid;
    QTest::newRow("gem") << "#E53935" << "gem" << QRgb(0xFFE53935) << 0xf3a5u << regular;
    QTest::newRow("star") << "#FFB300" << "star" << QRgb(0xFFFFB300) << 0xf005u << regular;
    QTest::newRow("a rocket is a medal") << "#1E88E5" << "rocket" << QRgb(0xFF1E88E5) << 0xf5a2u << solid;
    QTest::newRow("eight digits keep their low 32 bits") << "#80FF0000" << "star" << QRgb(0x80FF0000) << 0xf005u << regular;
    QTest::newRow("no hash: grey") << "4CAF50" << "medal" << MyThemApp::kMuted << 0xf5a2u << solid;
    QTest::newRow("a word: grey") << "green" << "medal" << MyThemApp::kMuted << 0xf5a2u << solid;
    QTest::newRow("not hexadecimal: grey") << "#GG0000" << "medal" << MyThemApp::kMuted << 0xf5a2u << solid;
    QTest::newRow("empty: grey") << "" << "medal" << MyThemApp::kMuted << 0xf5a2u << solid;
}

// In a 40 × 80 box the hexagon has seven path elements, the six corners plus the closing one. It
// starts at the top middle (20, 0). The next corner lies at a quarter of the height on the right
// edge (40, 20), and the bottom point is at (20, 80).
void tst_WelcomeScreen::badgeLooks()
{
    QFETCH(QString, color);
    QFETCH(QString, icon);
    QFETCH(QRgb, expectedColor);
    QFETCH(uint, expectedIcon);
    QFETCH(int, expectedStyle);
    QCOMPARE(BadgeHexagon::colorOf(color).rgba(), expectedColor);
    const BadgeHexagon::Icon look = BadgeHexagon::iconOf(icon);
    QCOMPARE(uint(look.codePoint), expectedIcon);
    QCOMPARE(int(look.style), expectedStyle);
    const QPainterPath hex = BadgeHexagon::hexagon(QRectF(0, 0, 40, 80));
    QCOMPARE(hex.elementCount(), 7);
    QCOMPARE(QPointF(hex.elementAt(0)), QPointF(20, 0));
    QCOMPARE(QPointF(hex.elementAt(1)), QPointF(40, 20));
    QCOMPARE(QPointF(hex.elementAt(3)), QPointF(20, 80));
}

// Two current and three previous badges: index 2 is the first previous one, drawn small and
// scaled up while focused; the first badge lies at the start side of the row.
void tst_WelcomeScreen::badgeRow()
{
    for (const QString language : {u"en_US"_s, u"ar_SA"_s}) {
        World w(language);
        FamilyMember child = yusuf();
        child.uiLanguage = language;
        child.motivation->currentBadges.removeLast();
        child.motivation->previousBadges << makeBadge(u"ب"_s, std::nullopt, u"#123456"_s, u"star"_s);
        WelcomeScreen *home = w.open(child);
        QVERIFY(home);
        BadgesRow *row = home->badgesRow();
        QCOMPARE(row->count(), 5);
        // Current badges are drawn at 46 and previous ones at 34, so index 1 is the last large one
        // and index 2 the first small one.
        QCOMPARE(row->hexagons().at(1)->badgeSize(), 46);
        QCOMPARE(row->hexagons().at(2)->badgeSize(), 34);
        // Down lands on the exit. Three backward keys visit badges 4, 3 and 2.
        w.keys({Qt::Key_Down, w.backward(), w.backward(), w.backward()});
        QCOMPARE(home->focusModel().badge, std::optional<int>(2));
        BadgeHexagon *focused = row->hexagons().at(2);
        QVERIFY(focused->isFocused());
        // QTRY because the focused scale is animated rather than set at once.
        QTRY_COMPARE(focused->scale(), BadgeHexagon::kFocusedScale);
        const int first = row->taps().first()->geometry().center().x();
        const int last = row->taps().last()->geometry().center().x();
        // The first badge sits at the start side, so in Arabic its centre lies to the right of the
        // last badge's.
        QCOMPARE(first > last, language == u"ar_SA"_s);
        // The badges sit between the corners, above the bottom edge.
        QVERIFY(row->geometry().left() >= WelcomeScreen::kBadgeSideInset);
        // QRect::bottom() is one pixel above the edge, so adding 1 compares the row's real bottom
        // edge with the inset.
        QCOMPARE(row->geometry().bottom() + 1, home->height() - WelcomeScreen::kBadgeBottomInset);
    }
}

// The label comes from the saved language. Arabic always uses the Arabic label. English uses the
// English one when present, even if it is empty, and falls back to Arabic only when it is absent.
void tst_WelcomeScreen::badgeLabelText_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("english"); // 0 absent, 1 present, 2 empty
    QTest::addColumn<QString>("expected");
    QTest::newRow("Arabic, English present") << "ar_SA" << 1 << u"نجم"_s;
    QTest::newRow("English") << "en_US" << 1 << "Star";
    QTest::newRow("English absent") << "en_US" << 0 << u"نجم"_s;
    QTest::newRow("English empty") << "en_US" << 2 << "";
}

// The label by the saved language, opened by OK on a badge after the pop, and by a tap without it.
void tst_WelcomeScreen::badgeLabelText()
{
    QFETCH(QString, language);
    QFETCH(int, english);
    QFETCH(QString, expected);
    World w(language);
    FamilyMember child = plainChild();
    MotivationSummary s;
    s.currentBadges = {makeBadge(u"نجم"_s, english == 0 ? std::nullopt : std::optional(english == 1 ? u"Star"_s : u""_s),
                                 u"#FFB300"_s, u"star"_s)};
    child.motivation = s;
    WelcomeScreen *home = w.open(child);
    QVERIFY(home);
    // Down lands on the exit, and one backward key reaches the only badge.
    w.keys({Qt::Key_Down, w.backward()});
    QCOMPARE(home->focusModel().badge, std::optional<int>(0));
    w.sounds.clear();
    w.key(Qt::Key_Return);
    QCOMPARE(w.sounds.assets(), QStringList{kPop});
    auto *popup = qobject_cast<BadgeLabelPopup *>(w.nav->topDialog());
    QVERIFY(popup);
    QCOMPARE(popup->text(), expected);
    // A tap outside closes it.
    QTest::mouseClick(w.nav->topDialog()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(!w.nav->isDialogOpen());
    w.sounds.clear();
    // A tap opens the same popup, plays no sound and leaves the focus model on the badge it
    // already had.
    tapOn(home->badgesRow()->taps().first());
    QTRY_VERIFY(qobject_cast<BadgeLabelPopup *>(w.nav->topDialog()));
    QVERIFY(w.sounds.assets().isEmpty());
    QCOMPARE(home->focusModel().badge, std::optional<int>(0));
}

// After 2 s the label closes itself; when it is already gone, a dialog opened since stays open.
void tst_WelcomeScreen::badgeLabelClosesOnlyItself()
{
    World w;
    WelcomeScreen *home = w.open(yusuf());
    QVERIFY(home);
    QElapsedTimer clock;
    clock.start();
    // The QPointer turns null once the popup is deleted. That is how the self-closing is observed.
    QPointer<BadgeLabelPopup> popup = showBadgeLabel(home, home->badges().first());
    QVERIFY(popup);
    QTRY_VERIFY_WITH_TIMEOUT(!popup, 20000);
    // The popup must not close early. It is allowed 100 ms of slack below the 2 s delay.
    QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!w.nav->isDialogOpen());

    // Closed by a tap outside, then the exit question opened: the 2 s leave the question alone.
    popup = showBadgeLabel(home, home->badges().first());
    QTest::mouseClick(w.nav->topDialog()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(!popup);
    w.key(Qt::Key_Escape);
    QTRY_VERIFY(w.dialog());
    // Waits past the label's close delay plus a margin. The question still standing shows that the
    // delay closes only its own label.
    QTest::qWait(BadgeLabelPopup::kCloseAfterMs + 300);
    QVERIFY(w.dialog());

    // Back dismisses the question, so the next label opens over no dialog.
    w.key(Qt::Key_Back);
    QTRY_VERIFY(!w.nav->isDialogOpen());
    popup = showBadgeLabel(home, home->badges().first());
    w.key(Qt::Key_Back); // the layer's back closes the label
    QTRY_VERIFY(!popup);
}

void tst_WelcomeScreen::keysGoOn_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("after a tap on a circle's page and back") << "tap";
    QTest::newRow("after the exit question answered no") << "dialog";
    QTest::newRow("after a badge label closed") << "label";
    QTest::newRow("after the window lost and regained activation") << "deactivate";
    QTest::newRow("after a click on the page") << "click";
}

// Whatever happened, the next keys move the focus from where the home's model has it.
void tst_WelcomeScreen::keysGoOn()
{
    QFETCH(QString, event);
    World w;
    WelcomeScreen *home = w.open(yusuf());
    QVERIFY(home);
    // Forward from the first circle sets the model to place 2.
    w.key(w.forward()); // storybooks
    if (event == u"tap"_s) {
        // Tapping the fourth circle opens its page without moving the model off place 2, which the
        // final check relies on.
        tapOn(home->circleTaps().at(3));
        QTRY_COMPARE(w.nav->currentRouteName(), u"/youtube"_s);
        w.key(Qt::Key_Back);
        QTRY_COMPARE(w.nav->currentPage(), home);
    } else if (event == u"dialog"_s) {
        w.key(Qt::Key_Escape);
        QTRY_VERIFY(w.dialog());
        // Return answers the initially lit No, so no quit is requested.
        w.key(Qt::Key_Return); // "no" is lit first
        QTRY_VERIFY(!w.dialog());
        QVERIFY(!SystemInterface::requests().contains(SystemInterface::Request::Quit));
    } else if (event == u"label"_s) {
        QPointer<BadgeLabelPopup> popup = showBadgeLabel(home, home->badges().first());
        QTRY_VERIFY_WITH_TIMEOUT(!popup, 20000);
    } else if (event == u"deactivate"_s) {
        QWidget other;
        other.resize(200, 200);
        // Showing and activating a second window takes activation away from the home's window.
        // Closing it hands activation back.
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!w.window.isActiveWindow());
        other.close();
        w.window.activateWindow();
        QTRY_VERIFY(w.window.isActiveWindow());
    } else {
        // A click in the middle of the page must not move the model or take focus for good.
        QTest::mouseClick(home, Qt::LeftButton, {}, QPoint(home->width() / 2, home->height() / 2));
    }
    QCOMPARE(home->focusModel().focused, 2);
    QTRY_VERIFY(home->hasFocus());
    w.key(w.forward());
    QCOMPARE(home->focusModel().focused, 3);
    // circles() is zero-based while focus places start at 1, so place 3 is circles().at(2).
    QVERIFY(home->circles().at(2)->isFocused());
}

void tst_WelcomeScreen::keyWalk_data()
{
    // Adds the language column that keyWalk fetches, one row per language the walk is tried in.
    KeyWalk::languageRows();
}

// Every circle, the switch-child and exit places tried with each key of the remote.
void tst_WelcomeScreen::keyWalk()
{
    QFETCH(QString, language);
    World w(language);
    FamilyMember child = yusuf();
    // The child's UI language is only the first two characters of the row's language.
    child.uiLanguage = language.left(2);
    QPointer<WelcomeScreen> home;
    KeyWalk walk;
    walk.nav = w.nav;
    walk.start = [&] { home = w.open(child); };
    // Names each position by the focus model, as "badge n" or "place n". The walk tells positions
    // apart and counts the visited ones by these names.
    walk.position = [&] {
        if (!home) return QString();
        const WelcomeFocus &f = home->focusModel();
        return f.badge ? u"badge %1"_s.arg(*f.badge) : u"place %1"_s.arg(f.focused);
    };
    // Only Down on the badge row has no use here; every other key of the remote is the home's.
    walk.passesOn = [](const QString &at, int key) { return at.startsWith(u"badge"_s) && key == Qt::Key_Down; };
    // run() opens the home through start and tries the keys. It returns one line per problem
    // found, and the list is joined into the failure message.
    const QStringList problems = walk.run();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // The four circles, the two corners and each badge.
    QCOMPARE(walk.visited.size(), 6 + int(home->badges().size()));
}

void tst_WelcomeScreen::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("who"); // 0 Yusuf, 1 Lina
    QTest::newRow("yusuf-ar") << "ar_SA" << 0;
    QTest::newRow("yusuf-en") << "en_US" << 0;
    QTest::newRow("lina-en") << "en_US" << 1;
    QTest::newRow("lina-ar") << "ar_SA" << 1;
}

void tst_WelcomeScreen::screenshots()
{
    QFETCH(QString, language);
    QFETCH(int, who);
    // The window starts in English. The row's language reaches the home through the child's UI
    // language on opening.
    World w;
    FamilyMember child = who == 0 ? yusuf(w.base()) : lina(w.base());
    child.uiLanguage = language;
    WelcomeScreen *home = w.open(child);
    QVERIFY(home);
    QTRY_VERIFY_WITH_TIMEOUT(home->appBar()->childChip()->showsPicture(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(home->appBar()->rewardPill()->showsPicture(), 20000);
    const QString name = QStringLiteral("welcome-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
    // The animation clock is held at time 0 so the shots show a fixed frame. resumeRealTime at the
    // end lets later tests animate again.
    AnimationClock::instance()->setTime(0);
    QTest::qWait(200);
    Screenshot::save(&w.window, name);
    Screenshot::saveFullHd(&w.window, name);
    // The row has room for every label whole (the storybooks' Arabic one is the longest).
    for (const WelcomeCircleButton *circle : home->circles()) QCOMPARE(circle->shownLabel(), circle->label());
    if (who == 0) {
        // The label of the second badge, opened by keys.
        w.keys({Qt::Key_Down, w.backward(), w.backward(), w.backward(), w.backward()});
        // Down lands on the exit. Four backward keys over five badges stop on index 1.
        QCOMPARE(home->focusModel().badge, std::optional<int>(1));
        w.key(Qt::Key_Return);
        QVERIFY(qobject_cast<BadgeLabelPopup *>(w.nav->topDialog()));
        QTest::qWait(200);
        Screenshot::save(&w.window, name + u"-badge-label"_s);
        // The label closes itself after its delay, leaving no dialog for the next steps.
        QTRY_VERIFY_WITH_TIMEOUT(!w.nav->isDialogOpen(), 20000);
    } else {
        // Lina's birthday: the greeting and the confetti.
        Clock::setInstance(std::make_shared<ManualClock>(QDateTime(QDate(2026, 11, 2), QTime(10, 0))));
        // Reopens the home under a new clock set to this child's birthdate, so the confetti plays
        // for the second shot. init() installs a fresh clock for the next test.
        home = w.open(child);
        QTRY_VERIFY(home->confetti()->pieceCount() > 0);
        QTest::qWait(350);
        Screenshot::save(&w.window, name + u"-birthday"_s);
    }
    AnimationClock::instance()->resumeRealTime();
}

// A birthdate equal to the clock's day gives the greeting; any other gives the days-to text. Both
// carry the cake mark.
void tst_WelcomeScreen::cakeInColour_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("birthdate");
    QTest::newRow("birthday-ar") << "ar_SA" << "12-16";
    QTest::newRow("birthday-en") << "en_US" << "12-16";
    QTest::newRow("days-to-ar") << "ar_SA" << "12-20";
    QTest::newRow("days-to-en") << "en_US" << "12-20";
}

// The cake of the birthday pill comes from the colour emoji font, not as the empty box of a
// character the app's font lacks.
void tst_WelcomeScreen::cakeInColour()
{
    QFETCH(QString, language);
    QFETCH(QString, birthdate);
    // The check needs a colour emoji font to fall back on. Without one, the test fails with the
    // message instead of measuring a box glyph.
    QVERIFY2(MyThemApp::emojiFallback(), "no colour emoji font: scripts/install-deps installs it");
    World w(language);
    FamilyMember child = plainChild();
    child.birthdate = birthdate;
    child.uiLanguage = language;
    WelcomeScreen *home = w.open(child);
    QVERIFY(home);
    WelcomePill *pill = home->appBar()->birthdayPill();
    QTRY_VERIFY(pill->isVisible());
    QCOMPARE(pill->markText(), WelcomeAppBar::kCake);
    Screenshot::save(pill, u"welcome-birthday-pill-"_s + QString::fromLatin1(QTest::currentDataTag()));
    const QImage shot = pill->grab().toImage();
    // The pill's middle band, clear of its round ends and its shadow: the fill, the text and the cake.
    const QRect band(WelcomePill::kShadowRoom + WelcomePill::kPadding - 2,
                     WelcomePill::kShadowRoom - 2 + (WelcomePill::kHeight - WelcomePill::kMark) / 2,
                     pill->width() - 2 * (WelcomePill::kShadowRoom + WelcomePill::kPadding - 2), WelcomePill::kMark);
    // Counts the band's pixels whose colour is not a blend of the content colour and the fill.
    // Text and background alone stay below 40, so more than 40 shows a cake drawn in colour.
    const int coloured = pixelsOffBlend(shot, band, pill->contentColor(), pill->fill());
    QVERIFY2(coloured > 40, qPrintable(u"%1 pixels in colours of their own"_s.arg(coloured)));
}

QTEST_MAIN(tst_WelcomeScreen)
#include "tst_WelcomeScreen.moc"
