// The adhkar overlay with the real web player against the iframe API's local stand-in: the clip
// plays at once, the close button shows only when early closing is allowed, and the overlay closes
// itself when the clip has played to its end or cannot be loaded.
#include "helpers/AppLocale.h"
#include "helpers/Translator.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/Clock.h"
#include "platform/ui/EmbeddedYoutubePlayer.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/Units.h"
#include "presentation/screens/gate/AdhkarReminderOverlay.h"
#include "presentation/screens/gate/ReminderGate.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CornerIconButton.h"
#include "support/AppHolders.h"
#include "support/TempStore.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"
#include "support/ui/YoutubeStandIn.h"

#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

namespace {

using State = EmbeddedYoutubePlayer::State;
constexpr int kWait = 30000;

class CoveredPage final : public Page {
public:
    QList<bool> holds;
    void setMediaHeld(bool held) override { holds << held; }
};

// A gate around a navigator in a 1280 × 720 window, with a child whose morning adhkar (07:00)
// plays `videoId`; the clock stands at 07:10, so the gate's first check shows it.
struct World {
    TempStore store;
    KeyValueStore *app = store.awaitOpen();
    AppHolders holders;
    QWidget window;
    Navigator *nav = nullptr;
    ReminderGate *gate = nullptr;
    CoveredPage *page = new CoveredPage;

    World(const QString &videoId, bool earlyClose, bool rtl = false)
    {
        Clock::setInstance(std::make_shared<ManualClock>(QDateTime(QDate(2025, 3, 7), QTime(7, 10))));
        FamilyMember child;
        child.id = 12;
        child.adhkarReminders.morning = AdhkarReminder{QStringLiteral("07:00"), earlyClose, videoId};
        holders.get<SelectedChildCubit>()->select(child);
        Translator::instance().setLocale(localeFromCode(rtl ? QStringLiteral("ar_SA") : QStringLiteral("en_US")));
        window.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        nav = new Navigator;
        gate = new ReminderGate(nav, {3600000, 1000}, &window);
        layout->addWidget(gate);
        auto first = nav->push(page);
        Q_UNUSED(first);
        [[maybe_unused]] const bool shown = TestWindow::showActive(window);
    }
    ~World()
    {
        Units::setWindow(nullptr);
        Clock::setInstance(nullptr);
    }
    AdhkarReminderOverlay *overlay() const { return qobject_cast<AdhkarReminderOverlay *>(nav->topDialog()); }
};

} // namespace

class tst_AdhkarStandIn final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        MyThemApp::loadFonts();
        EmbeddedYoutubePlayer::setFactory({});
        m_standIn = std::make_unique<YoutubeStandIn>();
        QString error;
        QVERIFY2(m_standIn->isReady(&error), qPrintable(error));
    }
    void cleanupTestCase() { m_standIn.reset(); }

    void clipPlaysAndEndsTheOverlay_data()
    {
        QTest::addColumn<bool>("earlyClose");
        QTest::addColumn<bool>("rtl");
        QTest::newRow("with close, English") << true << false;
        QTest::newRow("with close, Arabic") << true << true;
        QTest::newRow("without close, English") << false << false;
        QTest::newRow("without close, Arabic") << false << true;
    }
    void clipPlaysAndEndsTheOverlay()
    {
        QFETCH(bool, earlyClose);
        QFETCH(bool, rtl);
        World w(QString::fromLatin1(YoutubeStandIn::kClipId), earlyClose, rtl);
        QTRY_VERIFY_WITH_TIMEOUT(w.overlay(), kWait);
        AdhkarReminderOverlay *overlay = w.overlay();
        QVERIFY(overlay->player());
        QCOMPARE(bool(overlay->closeButton()), earlyClose);
        QCOMPARE(w.page->holds, QList<bool>{true});
        // Playing at once, in the web engine, without taking the remote's focus.
        QTRY_COMPARE_WITH_TIMEOUT(overlay->player()->state(), State::Playing, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(overlay->player()->position() > 0.5, kWait);
        QVERIFY(!overlay->videoView()->hasFocus());
        QCOMPARE(m_standIn->requestedVideoIds().last(), QString::fromLatin1(YoutubeStandIn::kClipId));
        if (CornerIconButton *b = overlay->closeButton()) b->raise();
        Screenshot::save(&w.window, QStringLiteral("adhkar-stand-in-%1-%2").arg(earlyClose ? "close" : "noclose",
                                                                               rtl ? "ar" : "en"));
        // The four-second clip ends; the overlay goes by itself and the page plays on.
        QTRY_VERIFY_WITH_TIMEOUT(!w.nav->isDialogOpen(), kWait);
        QTRY_VERIFY(!w.gate->isBusy());
        QCOMPARE(w.page->holds, (QList<bool>{true, false}));
    }

    void loadErrorEndsTheOverlay_data()
    {
        QTest::addColumn<QString>("videoId");
        QTest::newRow("no video behind the id") << QString::fromLatin1(YoutubeStandIn::kMissingClipId);
        QTest::newRow("bytes that are no video") << QString::fromLatin1(YoutubeStandIn::kBrokenClipId);
    }
    void loadErrorEndsTheOverlay()
    {
        QFETCH(QString, videoId);
        // No early close: nothing but the failure can end it.
        World w(videoId, false);
        QTRY_VERIFY_WITH_TIMEOUT(w.overlay(), kWait);
        QVERIFY(!w.overlay()->closeButton());
        QTRY_VERIFY_WITH_TIMEOUT(!w.nav->isDialogOpen(), kWait);
        QTRY_VERIFY(!w.gate->isBusy());
        QCOMPARE(w.page->holds, (QList<bool>{true, false}));
    }

private:
    std::unique_ptr<YoutubeStandIn> m_standIn;
};

QTEST_MAIN(tst_AdhkarStandIn)
#include "tst_AdhkarStandIn.moc"
