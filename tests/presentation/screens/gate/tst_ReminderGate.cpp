// The reminder gate around a navigator, with a set clock and the test YouTube player: the prayer
// lock's countdown and its refusal of every key and tap, the adhkar slots once per child and day,
// the adhkar overlay's ways to close, the checks' schedule, and the page beneath holding its media.
#include "helpers/AppLocale.h"
#include "helpers/Translator.h"
#include "logic/ReminderSchedule.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/Clock.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/Units.h"
#include "presentation/screens/gate/AdhkarReminderOverlay.h"
#include "presentation/screens/gate/PrayerLockOverlay.h"
#include "presentation/screens/gate/ReminderGate.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CornerIconButton.h"
#include "support/AppHolders.h"
#include "support/TempStore.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/FakeYoutubePlayer.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

namespace {

QDateTime at(const QString &text) { return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A page that records what the gate asks of its media.
class CoveredPage final : public Page {
public:
    QList<bool> holds;
    // Keys that reached the page beneath an overlay.
    QList<int> keys;
    void setMediaHeld(bool held) override { holds << held; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        keys << event->key();
        event->ignore();
    }
};

// A child with the dhuhr lock of 15 minutes at 12:30 and, when given, adhkar slots.
FamilyMember child(qint64 id, const QString &morning = {}, const QString &evening = {}, bool earlyClose = true,
                   bool withLock = true)
{
    FamilyMember m;
    m.id = id;
    m.name = QStringLiteral("Child %1").arg(id);
    if (withLock) {
        PrayerReminder p;
        p.lockMinutes = 15;
        p.prayers = {QStringLiteral("fajr"), QStringLiteral("dhuhr")};
        p.times = {{QStringLiteral("fajr"), QStringLiteral("04:35")}, {QStringLiteral("dhuhr"), QStringLiteral("12:30")}};
        m.prayerReminder = p;
    }
    if (!morning.isEmpty())
        m.adhkarReminders.morning = AdhkarReminder{morning, earlyClose, QStringLiteral("morningVid1")};
    if (!evening.isEmpty())
        m.adhkarReminders.evening = AdhkarReminder{evening, earlyClose, QStringLiteral("eveningVid1")};
    return m;
}

// A 1280 × 720 window holding a gate around a navigator with one covered page, a fresh store, the
// selected-child holder and a clock standing at `now`. The periodic check is an hour apart
// unless the test asks otherwise, so the test runs the checks itself.
struct World {
    TempStore store;
    KeyValueStore *app = store.awaitOpen();
    AppHolders holders;
    std::shared_ptr<ManualClock> clock;
    QWidget window;
    Navigator *nav = nullptr;
    ReminderGate *gate = nullptr;
    CoveredPage *page = new CoveredPage;

    explicit World(const QString &now, bool rtl = false, ReminderGate::Timing timing = {3600000, 1000},
                   std::optional<FamilyMember> selected = std::nullopt)
        : clock(std::make_shared<ManualClock>(at(now)))
    {
        Clock::setInstance(clock);
        FakeYoutubePlayer::install();
        if (selected) cubit()->select(*selected);
        Translator::instance().setLocale(localeFromCode(rtl ? QStringLiteral("ar_SA") : QStringLiteral("en_US")));
        window.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        nav = new Navigator;
        gate = new ReminderGate(nav, timing, &window);
        layout->addWidget(gate);
        auto first = nav->push(page);
        Q_UNUSED(first);
        [[maybe_unused]] const bool shown = TestWindow::showActive(window);
    }
    ~World()
    {
        Units::setWindow(nullptr);
        FakeYoutubePlayer::uninstall();
        Clock::setInstance(nullptr);
    }

    SelectedChildCubit *cubit() { return holders.get<SelectedChildCubit>(); }
    void select(const FamilyMember &m) { cubit()->select(m); }
    PrayerLockOverlay *lock() const { return qobject_cast<PrayerLockOverlay *>(nav->topDialog()); }
    AdhkarReminderOverlay *adhkar() const { return qobject_cast<AdhkarReminderOverlay *>(nav->topDialog()); }
    bool flag(const QString &key) const
    {
        const KeyValueStore::Json v = KeyValueStore::app()->read(key);
        return v.is_boolean() && v.get<bool>();
    }
    // Keys as the remote sends them, to whatever has the focus.
    void key(int k)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, Qt::Key(k));
    }
};

} // namespace

class tst_ReminderGate final : public QObject {
    Q_OBJECT

private:
    static void check(ReminderGate *gate) { gate->checkReminders(); }
    static void tick(PrayerLockOverlay *lock) { lock->tick(); }
    static QTimer &timerOf(ReminderGate *gate) { return gate->m_timer; }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        MyThemApp::loadFonts();
    }

    void nothingWithoutAChild()
    {
        World w(QStringLiteral("2025-03-07 12:37:10"), false, {20, 1000});
        QSignalSpy ticks(&timerOf(w.gate), &QTimer::timeout);
        // Several periodic checks come and go inside the lock window: no child, no lock.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 20000);
        QVERIFY(!w.nav->isDialogOpen());
        QVERIFY(!w.gate->isBusy());
        QVERIFY(w.page->holds.isEmpty());
        // Selected now, the next periodic check locks.
        w.select(child(12));
        QTRY_VERIFY_WITH_TIMEOUT(w.lock(), 20000);
        // A child no longer selected: the lock shown stays until its end, later checks do nothing.
        w.cubit()->clear();
        for (int i = 0; i < 470; ++i) tick(w.lock() ? w.lock() : nullptr);
        QTRY_VERIFY(!w.nav->isDialogOpen());
        check(w.gate);
        QVERIFY(!w.nav->isDialogOpen());
    }

    void firstCheckAfterTheFirstFrame()
    {
        World w(QStringLiteral("2025-03-07 12:37:10"), false, {3600000, 1000}, child(12));
        QTRY_VERIFY(w.lock());
    }

    void prayerLockCountsDownAndClosesItself_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("English") << false;
        QTest::newRow("Arabic") << true;
    }
    void prayerLockCountsDownAndClosesItself()
    {
        QFETCH(bool, rtl);
        World w(QStringLiteral("2025-03-07 12:37:10"), rtl);
        w.select(child(12));
        check(w.gate);
        PrayerLockOverlay *lock = w.lock();
        QVERIFY(lock);
        QVERIFY(w.gate->isBusy());
        QCOMPARE(lock->remaining(), 470);
        QCOMPARE(lock->countdownLabel()->text(), QStringLiteral("07:50"));
        // Over the whole window, the page beneath holding its media.
        QCOMPARE(lock->geometry(), w.nav->rect());
        QCOMPARE(w.page->holds, QList<bool>{true});
        Screenshot::save(&w.window, rtl ? QStringLiteral("prayer-lock-ar") : QStringLiteral("prayer-lock-en"));

        // No key, tap or back request closes it; escape neither.
        for (int k : {Qt::Key_Escape, Qt::Key_Back, Qt::Key_Return, Qt::Key_Select, Qt::Key_Left, Qt::Key_Down})
            w.key(k);
        QTest::mouseClick(lock, Qt::LeftButton, {}, lock->rect().center());
        QTest::mouseClick(lock, Qt::BackButton, {}, lock->rect().center());
        QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!w.nav->maybePop());
        QCOMPARE(w.lock(), lock);

        // A check while it shows does nothing.
        check(w.gate);
        QCOMPARE(w.lock(), lock);
        QCOMPARE(w.nav->topDialog(), lock);

        QSignalSpy finished(lock, &PrayerLockOverlay::finished);
        for (int i = 0; i < 469; ++i) tick(lock);
        QCOMPARE(lock->remaining(), 1);
        QCOMPARE(lock->countdownLabel()->text(), QStringLiteral("00:01"));
        QVERIFY(w.nav->isDialogOpen());
        QCOMPARE(finished.count(), 0);
        tick(lock);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!w.nav->isDialogOpen());
        QTRY_VERIFY(!w.gate->isBusy());
        QCOMPARE(w.page->holds, (QList<bool>{true, false}));
        // The keys go on with the page.
        QTRY_VERIFY(w.page->hasFocus());
    }

    void prayerLockOnRealTicks()
    {
        // A lock with 2 seconds left, on its own timer (shortened), closes by itself.
        World w(QStringLiteral("2025-03-07 12:44:58"), false, {3600000, 20});
        w.select(child(12));
        check(w.gate);
        QVERIFY(w.lock());
        QCOMPARE(w.lock()->remaining(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!w.nav->isDialogOpen(), 20000);
        QTRY_VERIFY(!w.gate->isBusy());
    }

    void prayerLockAcrossMidnight_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("remaining"); // -1: no lock
        QTest::newRow("before midnight") << "2025-03-07 23:55:00" << 1500;
        QTest::newRow("after midnight") << "2025-03-08 00:10:00" << 600;
        QTest::newRow("after its end") << "2025-03-08 00:20:00" << -1;
    }
    // Isha at 23:50 for 30 minutes still holds the application at a check after midnight.
    void prayerLockAcrossMidnight()
    {
        QFETCH(QString, now);
        QFETCH(int, remaining);
        World w(now);
        FamilyMember m = child(12, {}, {}, true, false);
        PrayerReminder p;
        p.lockMinutes = 30;
        p.prayers = {QStringLiteral("isha")};
        p.times = {{QStringLiteral("isha"), QStringLiteral("23:50")}};
        m.prayerReminder = p;
        w.select(m);
        check(w.gate);
        if (remaining < 0) {
            QVERIFY(!w.nav->isDialogOpen());
            QVERIFY(!w.gate->isBusy());
        } else {
            QVERIFY(w.lock());
            QCOMPARE(w.lock()->remaining(), remaining);
        }
    }

    void countdownText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("470") << qint64(470) << "07:50";
        QTest::newRow("125") << qint64(125) << "02:05";
        QTest::newRow("6000") << qint64(6000) << "100:00";
        QTest::newRow("0") << qint64(0) << "00:00";
        QTest::newRow("59") << qint64(59) << "00:59";
    }
    void countdownText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(PrayerLockOverlay::format(seconds), text);
    }

    void lockOfNoneOrOneSecondClosesAfterOneTick_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("0") << qint64(0);
        QTest::newRow("1") << qint64(1);
    }
    void lockOfNoneOrOneSecondClosesAfterOneTick()
    {
        QFETCH(qint64, seconds);
        PrayerLockOverlay lock(seconds);
        QSignalSpy finished(&lock, &PrayerLockOverlay::finished);
        tick(&lock);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!lock.isCounting());
    }

    void lockBeforeAdhkarInOneCheck()
    {
        World w(QStringLiteral("2025-03-07 12:37:10"));
        w.select(child(12, QStringLiteral("12:00")));
        const QString key = ReminderSchedule::adhkarFlagKey(12, ReminderSchedule::kMorning, QDate(2025, 3, 7));
        check(w.gate);
        QVERIFY(w.lock());
        QVERIFY(!w.flag(key));
        // The lock ends; the clock has moved past its window meanwhile.
        PrayerLockOverlay *lock = w.lock();
        for (int i = 0; i < 470; ++i) tick(lock);
        QTRY_VERIFY(!w.gate->isBusy());
        w.clock->set(at(QStringLiteral("2025-03-07 12:45:00")));
        check(w.gate);
        QVERIFY(w.adhkar());
        QVERIFY(w.flag(key));
        QCOMPARE(w.adhkar()->reminder().videoId, QStringLiteral("morningVid1"));
    }

    void adhkarOncePerChildPerSlotPerDay()
    {
        // Started at 19:00 for the first time today: the morning video, then the evening one.
        World w(QStringLiteral("2025-03-07 19:00:00"));
        w.select(child(12, QStringLiteral("6:00"), QStringLiteral("18:00"), true, false));
        const QString morning = QStringLiteral("adhkar_shown_12_morning_2025-3-7");
        const QString evening = QStringLiteral("adhkar_shown_12_evening_2025-3-7");
        check(w.gate);
        QVERIFY(w.adhkar());
        QCOMPARE(FakeYoutubePlayer::last()->videoId(), QStringLiteral("morningVid1"));
        // The flag is in the store's memory before the overlay has closed.
        QVERIFY(w.flag(morning));
        QVERIFY(!w.flag(evening));
        check(w.gate);
        QCOMPARE(FakeYoutubePlayer::madeCount(), 1);

        // Closed at once: the slot still counts as shown today.
        w.key(Qt::Key_Back);
        QTRY_VERIFY(!w.gate->isBusy());
        QVERIFY(!w.nav->isDialogOpen());
        check(w.gate);
        QVERIFY(w.adhkar());
        QCOMPARE(FakeYoutubePlayer::last()->videoId(), QStringLiteral("eveningVid1"));
        QVERIFY(w.flag(evening));
        FakeYoutubePlayer::last()->finish();
        QTRY_VERIFY(!w.gate->isBusy());
        check(w.gate);
        QVERIFY(!w.nav->isDialogOpen());

        // Saved, and read again after a restart: nothing today.
        w.store.flush();
        QVERIFY(w.store.readFile(QStringLiteral("app.gs")).contains(morning.toUtf8()));
        w.store.reopenAll();
        w.store.awaitOpen();
        QVERIFY(w.flag(morning) && w.flag(evening));
        check(w.gate);
        QVERIFY(!w.nav->isDialogOpen());

        // Another child on the same device gets its own.
        w.select(child(17, QStringLiteral("6:00"), {}, true, false));
        check(w.gate);
        QVERIFY(w.adhkar());
        QVERIFY(w.flag(QStringLiteral("adhkar_shown_17_morning_2025-3-7")));
        FakeYoutubePlayer::last()->finish();
        QTRY_VERIFY(!w.gate->isBusy());

        // The next day, again.
        w.select(child(12, QStringLiteral("6:00"), QStringLiteral("18:00"), true, false));
        w.clock->set(at(QStringLiteral("2025-03-08 06:00:00")));
        check(w.gate);
        QVERIFY(w.adhkar());
        QVERIFY(w.flag(QStringLiteral("adhkar_shown_12_morning_2025-3-8")));
    }

    void adhkarTimeForms_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("shown");
        QTest::newRow("7:5 at 07:05") << "7:5" << "2025-03-07 07:05:00" << true;
        QTest::newRow("7:5 at 07:04:59") << "7:5" << "2025-03-07 07:04:59" << false;
        QTest::newRow("0705 never") << "0705" << "2025-03-07 23:00:00" << false;
        QTest::newRow("07:05:00 never") << "07:05:00" << "2025-03-07 23:00:00" << false;
    }
    void adhkarTimeForms()
    {
        QFETCH(QString, time);
        QFETCH(QString, now);
        QFETCH(bool, shown);
        World w(now);
        w.select(child(12, time, {}, true, false));
        check(w.gate);
        QCOMPARE(bool(w.adhkar()), shown);
    }

    void adhkarClosing_data()
    {
        QTest::addColumn<bool>("earlyClose");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closes");
        for (const bool early : {true, false}) {
            const QString tag = early ? QStringLiteral("early close: ") : QStringLiteral("no early close: ");
            QTest::newRow(qPrintable(tag + "back key")) << early << "back" << early;
            QTest::newRow(qPrintable(tag + "mouse back button")) << early << "mouseBack" << early;
            QTest::newRow(qPrintable(tag + "escape")) << early << "escape" << false;
            QTest::newRow(qPrintable(tag + "tap")) << early << "tap" << false;
            QTest::newRow(qPrintable(tag + "end of the video")) << early << "end" << true;
            QTest::newRow(qPrintable(tag + "video fails")) << early << "fail" << true;
        }
        QTest::newRow("early close: close button") << true << "button" << true;
    }
    void adhkarClosing()
    {
        QFETCH(bool, earlyClose);
        QFETCH(QString, how);
        QFETCH(bool, closes);
        World w(QStringLiteral("2025-03-07 07:10:00"));
        w.select(child(12, QStringLiteral("07:00"), {}, earlyClose, false));
        check(w.gate);
        AdhkarReminderOverlay *overlay = w.adhkar();
        QVERIFY(overlay);
        FakeYoutubePlayer *player = FakeYoutubePlayer::last();
        QVERIFY(player);
        QCOMPARE(player->videoId(), QStringLiteral("morningVid1"));
        // The close button only when early closing is allowed, never focused.
        QCOMPARE(bool(overlay->closeButton()), earlyClose);
        if (overlay->closeButton()) QVERIFY(!overlay->closeButton()->isFocused());
        // The video is centred at 16:9 and never takes the focus from the remote.
        QCOMPARE(player->view()->geometry(), QRect(0, 0, 1280, 720));
        QVERIFY(!player->view()->hasFocus());
        QCOMPARE(w.page->holds, QList<bool>{true});

        if (how == QLatin1String("back")) w.key(Qt::Key_Back);
        else if (how == QLatin1String("mouseBack")) QTest::mouseClick(overlay, Qt::BackButton, {}, QPoint(40, 40));
        else if (how == QLatin1String("escape")) w.key(Qt::Key_Escape);
        else if (how == QLatin1String("tap")) QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(40, 40));
        else if (how == QLatin1String("end")) player->finish();
        else if (how == QLatin1String("fail")) player->fail(QStringLiteral("embedding not allowed"));
        else if (how == QLatin1String("button")) {
            CornerIconButton *b = overlay->closeButton();
            // The circle 12 from the top and right edges.
            QCOMPARE(b->mapTo(overlay, b->circleRect().topRight()), QPoint(1280 - 12 - 1, 12));
            // A tap lands on whatever lies under the pointer in the circle.
            const QPoint centre = b->circleRect().center();
            QWidget *under = b->childAt(centre);
            QVERIFY(under);
            QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(b, centre));
        }

        if (closes) {
            QTRY_VERIFY(!w.nav->isDialogOpen());
            QTRY_VERIFY(!w.gate->isBusy());
            QCOMPARE(w.page->holds, (QList<bool>{true, false}));
            QTRY_VERIFY(w.page->hasFocus());
        } else {
            QCOMPARE(w.adhkar(), overlay);
            QVERIFY(w.gate->isBusy());
            // Nothing queued meanwhile.
            check(w.gate);
            QCOMPARE(FakeYoutubePlayer::madeCount(), 1);
        }
    }

    void adhkarWithAnUnusableVideoClosesItself()
    {
        World w(QStringLiteral("2025-03-07 07:10:00"));
        FamilyMember m = child(12, QStringLiteral("07:00"), {}, false, false);
        m.adhkarReminders.morning->videoId = QStringLiteral("not an id");
        w.select(m);
        check(w.gate);
        QTRY_VERIFY(!w.nav->isDialogOpen());
        QTRY_VERIFY(!w.gate->isBusy());
        QCOMPARE(FakeYoutubePlayer::madeCount(), 0);
        QVERIFY(w.flag(QStringLiteral("adhkar_shown_12_morning_2025-3-7")));
    }

    // A video that stays loading or buffering closes once it has gone the stall limit without
    // playing, even where it may not be closed early; playing or pausing starts the count anew.
    void adhkarThatNeverPlaysClosesAfterALongWhile()
    {
        constexpr int limit = AdhkarReminderOverlay::kStallLimitMs;
        World w(QStringLiteral("2025-03-07 07:10:00"));
        w.select(child(12, QStringLiteral("07:00"), {}, false, false));
        check(w.gate);
        AdhkarReminderOverlay *overlay = w.adhkar();
        QVERIFY(overlay);
        FakeYoutubePlayer *player = FakeYoutubePlayer::last();
        QCOMPARE(player->state(), EmbeddedYoutubePlayer::State::Loading);
        w.clock->advanceMs(limit - 1000);
        player->setState(EmbeddedYoutubePlayer::State::Playing);
        w.clock->advanceMs(2 * limit);
        player->setState(EmbeddedYoutubePlayer::State::Buffering);
        w.clock->advanceMs(limit - 1000);
        player->setState(EmbeddedYoutubePlayer::State::Paused);
        w.clock->advanceMs(2 * limit);
        player->setState(EmbeddedYoutubePlayer::State::Buffering);
        w.clock->advanceMs(limit - 1000);
        QCOMPARE(w.adhkar(), overlay);
        QVERIFY(w.gate->isBusy());
        w.clock->advanceMs(1000);
        QTRY_VERIFY(!w.nav->isDialogOpen());
        QTRY_VERIFY(!w.gate->isBusy());
        QCOMPARE(w.page->holds, (QList<bool>{true, false}));
        // Still shown for today.
        QVERIFY(w.flag(QStringLiteral("adhkar_shown_12_morning_2025-3-7")));
        check(w.gate);
        QVERIFY(!w.nav->isDialogOpen());
    }

    void adhkarScreenshots_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<bool>("earlyClose");
        QTest::newRow("English with close") << false << true;
        QTest::newRow("English without close") << false << false;
        QTest::newRow("Arabic with close") << true << true;
        QTest::newRow("Arabic without close") << true << false;
    }
    void adhkarScreenshots()
    {
        QFETCH(bool, rtl);
        QFETCH(bool, earlyClose);
        World w(QStringLiteral("2025-03-07 07:10:00"), rtl);
        w.select(child(12, QStringLiteral("07:00"), {}, earlyClose, false));
        check(w.gate);
        QVERIFY(w.adhkar());
        // The test player's view stands for the video.
        FakeYoutubePlayer::last()->view()->setStyleSheet(QStringLiteral("background: #3b82c4;"));
        FakeYoutubePlayer::last()->view()->setAttribute(Qt::WA_StyledBackground);
        if (CornerIconButton *b = w.adhkar()->closeButton()) {
            QTRY_COMPARE(b->focusLevel(), 0.0);
            // Top right in both languages.
            QVERIFY(b->geometry().center().x() > 1200);
        }
        Screenshot::save(&w.window, QStringLiteral("adhkar-%1-%2").arg(earlyClose ? "close" : "noclose", rtl ? "ar" : "en"));
    }

    void pagePushedUnderAnOverlayIsHeldToo()
    {
        World w(QStringLiteral("2025-03-07 12:37:10"));
        w.select(child(12));
        check(w.gate);
        QVERIFY(w.lock());
        auto *second = new CoveredPage;
        auto pushed = w.nav->push(second);
        Q_UNUSED(pushed);
        QCOMPARE(second->holds, QList<bool>{true});
        // The overlay stays above the new page.
        QVERIFY(w.nav->isDialogOpen());
        PrayerLockOverlay *lock = w.lock();
        for (int i = 0; i < 470; ++i) tick(lock);
        QTRY_VERIFY(!w.gate->isBusy());
        QCOMPARE(second->holds, (QList<bool>{true, false}));
        QCOMPARE(w.page->holds, (QList<bool>{true, false}));
    }

    void keyWalk_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QString>("overlay"); // "lock", "adhkar" (may close early) or "held adhkar"
        for (const bool rtl : {true, false}) {
            const char *language = rtl ? "arabic" : "english";
            for (const char *overlay : {"lock", "adhkar", "held adhkar"})
                QTest::addRow("%s, %s", language, overlay) << rtl << QString::fromLatin1(overlay);
        }
    }
    // Each overlay tried with each key of the remote: it uses none, so all travel on to the
    // navigator, whose back request closes only the adhkar that may close early; the focus stays
    // on the overlay, never on the page beneath.
    void keyWalk()
    {
        QFETCH(bool, rtl);
        QFETCH(QString, overlay);
        const bool lock = overlay == QLatin1String("lock");
        World w(lock ? QStringLiteral("2025-03-07 12:37:10") : QStringLiteral("2025-03-07 07:10:00"), rtl);
        w.select(lock ? child(12) : child(12, QStringLiteral("07:00"), {}, overlay == QLatin1String("adhkar"), false));
        KeyWalk walk;
        walk.nav = w.nav;
        walk.dialog = true;
        int shown = 0;
        walk.start = [&] {
            [[maybe_unused]] const bool idle = QTest::qWaitFor([&] { return !w.gate->isBusy(); });
            // The day's flag, so that the adhkar shows again.
            KeyValueStore::app()->remove(QStringLiteral("adhkar_shown_12_morning_2025-3-7"));
            check(w.gate);
            ++shown;
            [[maybe_unused]] const bool focused = QTest::qWaitFor([&] {
                QWidget *top = w.nav->topDialog();
                return top && (top->hasFocus() || top->isAncestorOf(QApplication::focusWidget()));
            });
        };
        walk.position = [&] {
            if (w.lock()) return QStringLiteral("prayer lock");
            return w.adhkar() ? QStringLiteral("adhkar") : QString();
        };
        walk.passesOn = [](const QString &, int) { return true; };
        const QStringList problems = walk.run();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QCOMPARE(walk.visited, QStringList{lock ? QStringLiteral("prayer lock") : QStringLiteral("adhkar")});
        // Only back on the adhkar that may close early took it away, and the walk showed it anew.
        QCOMPARE(shown, overlay == QLatin1String("adhkar") ? 2 : 1);
        QVERIFY(w.page->keys.isEmpty());
    }
};

QTEST_MAIN(tst_ReminderGate)
#include "tst_ReminderGate.moc"
