// The web YouTube player against the iframe API's local stand-in (a YT.Player of our own that
// plays the set-up's WebM clip in the real web engine): autoplay, pause, seek, the end, load
// errors, the id handed over as data, the keyboard focus left where it was, and the engine
// loaded only once a player is made.
#include "platform/ui/EmbeddedYoutubePlayer.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/WebYoutubePlayer.h"
#include "platform/ui/YoutubeWebModule.h"
#include "platform/ui/Navigator.h"
#include "presentation/AppStartup.h"
#include "presentation/MyApp.h"
#include "repository/api/BackendClient.h"
#include "support/DemoService.h"
#include "support/LogCapture.h"
#include "support/TempStore.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/YoutubeStandIn.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

namespace {

using State = EmbeddedYoutubePlayer::State;
constexpr int kWait = 30000;

bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// A window with a focused line edit beside the player's view, as a screen holds the remote's
// focus beside its video.
struct Host {
    QWidget window;
    QLineEdit *edit = new QLineEdit(&window);
    QWidget *slot = new QWidget(&window);

    Host()
    {
        auto *row = new QHBoxLayout(&window);
        row->addWidget(edit);
        row->addWidget(slot, 1);
        new QHBoxLayout(slot);
        window.resize(800, 300);
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        edit->setFocus();
        return QTest::qWaitForWindowActive(&window) && edit->hasFocus();
    }
    std::unique_ptr<EmbeddedYoutubePlayer> make(const QString &id)
    {
        auto player = EmbeddedYoutubePlayer::create(id, slot);
        if (player) slot->layout()->addWidget(player->view());
        return player;
    }
};

} // namespace

class tst_EmbeddedYoutubePlayer final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // First: no player has been made in this process yet.
    void startWithoutPlayerLeavesTheWebEngineUnloaded();
    void sandboxOffAsRootOnly_data();
    void sandboxOffAsRootOnly();
    void badIdIsRefused_data();
    void badIdIsRefused();
    void clipPlaysByItself();
    void pauseAndSeekActOnTheClip();
    void callsBeforeReadyAreHeld();
    void endOfClipEnds();
    void loadErrorFails_data();
    void loadErrorFails();
    void idReachesThePageAsData_data();
    void idReachesThePageAsData();
    void focusStaysBesideTheView();

private:
    std::unique_ptr<YoutubeStandIn> m_standIn;
};

void tst_EmbeddedYoutubePlayer::initTestCase()
{
    EmbeddedYoutubePlayer::setFactory({});
    m_standIn = std::make_unique<YoutubeStandIn>();
    QString error;
    QVERIFY2(m_standIn->isReady(&error), qPrintable(error));
}

void tst_EmbeddedYoutubePlayer::sandboxOffAsRootOnly_data()
{
    QTest::addColumn<QByteArray>("disable"); // "-": not set
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<bool>("turnedOff"); // by the app, when it runs as root
    QTest::newRow("nothing set") << QByteArray("-") << QByteArray() << true;
    QTest::newRow("unrelated flags") << QByteArray("-") << QByteArray("--disable-gpu") << true;
    QTest::newRow("already off") << QByteArray("1") << QByteArray() << false;
    QTest::newRow("set to anything") << QByteArray("0") << QByteArray() << false;
    QTest::newRow("flag among others") << QByteArray("-") << QByteArray("--disable-gpu --no-sandbox") << false;
}

// Started as root the app turns the web engine's sandbox off itself, with one log line; a choice
// the environment made already is left as it is.
void tst_EmbeddedYoutubePlayer::sandboxOffAsRootOnly()
{
    QFETCH(QByteArray, disable);
    QFETCH(QByteArray, flags);
    QFETCH(bool, turnedOff);
    const char *disableName = "QTWEBENGINE_DISABLE_SANDBOX";
    const char *flagsName = "QTWEBENGINE_CHROMIUM_FLAGS";
    const bool hadDisable = qEnvironmentVariableIsSet(disableName);
    const QByteArray oldDisable = qgetenv(disableName);
    const bool hadFlags = qEnvironmentVariableIsSet(flagsName);
    const QByteArray oldFlags = qgetenv(flagsName);
    auto put = [](const char *name, bool set, const QByteArray &value) { set ? qputenv(name, value) : qunsetenv(name); };
    put(disableName, disable != "-", disable);
    put(flagsName, !flags.isEmpty(), flags);

    const bool root = ::geteuid() == 0 || ::getuid() == 0;
    LogCapture log;
    const bool result = YoutubeWebModule::prepareProcess();
    const QByteArray after = qgetenv(disableName);
    const bool setAfter = qEnvironmentVariableIsSet(disableName);
    put(disableName, hadDisable, oldDisable);
    put(flagsName, hadFlags, oldFlags);

    const bool expected = turnedOff && root;
    QCOMPARE(result, expected);
    QCOMPARE(log.lines.size(), expected ? 1 : 0);
    if (expected) QVERIFY2(log.lines.first().contains(u"sandbox"), qPrintable(log.lines.first()));
    QCOMPARE(setAfter, expected || disable != "-");
    if (setAfter) QCOMPARE(after, expected ? QByteArray("1") : disable);
}

void tst_EmbeddedYoutubePlayer::startWithoutPlayerLeavesTheWebEngineUnloaded()
{
    const QString binary = DemoService::binary();
    if (!QFileInfo::exists(binary)) {
        if (DemoService::partOfTheBuild()) QFAIL("demo service not built");
        QSKIP("demo service not built");
    }
    DemoService demo;
    QString error;
    QVERIFY2(demo.start(&error), qPrintable(error));
    BackendClient::setBaseUrl(demo.baseUrl().toString());
    SystemInterface::setBackend(std::make_unique<QuietBackend>());
    TempStore store;
    {
        std::unique_ptr<MyApp> app(QCoro::waitFor(AppStartup::run(true)));
        QVERIFY(app);
        QTRY_COMPARE_WITH_TIMEOUT(app->navigator()->stackRouteNames(), QStringList{QStringLiteral("/parent-login")}, kWait);
        QVERIFY(!webEngineMapped());
        QVERIFY(!YoutubeWebModule::isLoaded());
    }
    SystemInterface::setBackend(nullptr);
    BackendClient::restoreBaseUrl();
}

void tst_EmbeddedYoutubePlayer::badIdIsRefused_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("empty") << QString();
    QTest::newRow("ten characters") << QStringLiteral("standInCli");
    QTest::newRow("twelve characters") << QStringLiteral("standInClip0");
    QTest::newRow("quote") << QStringLiteral("standInCli\"");
    QTest::newRow("slash") << QStringLiteral("standIn/lip");
    QTest::newRow("space") << QStringLiteral("standIn lip");
    QTest::newRow("non-Latin letter") << QStringLiteral("standInClı");
}

void tst_EmbeddedYoutubePlayer::badIdIsRefused()
{
    QFETCH(QString, id);
    QWidget parent;
    QString error;
    const auto player = EmbeddedYoutubePlayer::create(id, &parent, &error);
    QVERIFY(!player);
    QVERIFY(!error.isEmpty());
    QVERIFY(parent.children().isEmpty());
}

void tst_EmbeddedYoutubePlayer::clipPlaysByItself()
{
    Host host;
    QVERIFY(host.show());
    QString error;
    auto player = EmbeddedYoutubePlayer::create(QString::fromLatin1(YoutubeStandIn::kClipId), host.slot, &error);
    QVERIFY2(player, qPrintable(error));
    QVERIFY(YoutubeWebModule::isLoaded());
    QVERIFY(webEngineMapped());
    QVERIFY(player->view());
    QCOMPARE(player->view()->focusPolicy(), Qt::NoFocus);
    host.slot->layout()->addWidget(player->view());
    QSignalSpy states(player.get(), &EmbeddedYoutubePlayer::stateChanged);
    QSignalSpy positions(player.get(), &EmbeddedYoutubePlayer::positionChanged);
    QSignalSpy failures(player.get(), &EmbeddedYoutubePlayer::failed);

    QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Playing, kWait);
    QVERIFY(player->isPlaying());
    QVERIFY(states.contains(QVariantList{QVariant::fromValue(State::Ready)}));
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0.5, kWait);
    QVERIFY(!positions.isEmpty());
    QVERIFY(std::abs(player->duration() - YoutubeStandIn::kClipSeconds) < 0.1);
    QVERIFY(failures.isEmpty());
    QCOMPARE(m_standIn->requestedVideoIds().last(), QString::fromLatin1(YoutubeStandIn::kClipId));
}

void tst_EmbeddedYoutubePlayer::pauseAndSeekActOnTheClip()
{
    Host host;
    QVERIFY(host.show());
    auto player = host.make(QString::fromLatin1(YoutubeStandIn::kClipId));
    QVERIFY(player);
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Playing, kWait);

    player->pause();
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Paused, kWait);
    QVERIFY(!player->isPlaying());
    QVERIFY(player->position() < 2.0);
    player->seekTo(3.0);
    // The position is taken at once, then confirmed by the page, still paused.
    QCOMPARE(player->position(), 3.0);
    QTest::qWait(600);
    QVERIFY2(std::abs(player->position() - 3.0) < 0.1, qPrintable(QString::number(player->position())));
    QCOMPARE(player->state(), State::Paused);

    player->seekTo(1.0);
    player->play();
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Playing, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 1.2 && player->position() < 3.0, kWait);

    // Negative and past-the-end seeks land on the clip's ends.
    player->pause();
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Paused, kWait);
    player->seekTo(-5);
    QCOMPARE(player->position(), 0.0);
    QTest::qWait(600);
    QVERIFY(player->position() < 0.1);
}

void tst_EmbeddedYoutubePlayer::callsBeforeReadyAreHeld()
{
    Host host;
    QVERIFY(host.show());
    auto player = host.make(QString::fromLatin1(YoutubeStandIn::kClipId));
    QVERIFY(player);
    QCOMPARE(player->state(), State::Loading);
    QSignalSpy failures(player.get(), &EmbeddedYoutubePlayer::failed);
    // Asked before the page is even loaded: sent once the player is ready.
    player->seekTo(2.0);
    player->pause();
    QTRY_VERIFY2_WITH_TIMEOUT(player->state() == State::Paused || !failures.isEmpty(),
                              qPrintable(QVariant::fromValue(player->state()).toString()), kWait);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.value(0).value(0).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(player->position() - 2.0) < 0.3, kWait);
}

void tst_EmbeddedYoutubePlayer::endOfClipEnds()
{
    Host host;
    QVERIFY(host.show());
    auto player = host.make(QString::fromLatin1(YoutubeStandIn::kClipId));
    QVERIFY(player);
    QSignalSpy ended(player.get(), &EmbeddedYoutubePlayer::ended);
    QSignalSpy failures(player.get(), &EmbeddedYoutubePlayer::failed);
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Playing, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kWait);
    QCOMPARE(player->state(), State::Ended);
    QVERIFY(!player->isPlaying());
    QVERIFY(player->position() > YoutubeStandIn::kClipSeconds - 0.3);
    // The page's later reports of the same end do not end it again.
    QTest::qWait(1000);
    QCOMPARE(ended.size(), 1);
    QVERIFY(failures.isEmpty());
}

void tst_EmbeddedYoutubePlayer::loadErrorFails_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("brokenScript");
    QTest::newRow("the script does not load") << QString::fromLatin1(YoutubeStandIn::kClipId) << true;
    QTest::newRow("the clip is no video") << QString::fromLatin1(YoutubeStandIn::kBrokenClipId) << false;
    QTest::newRow("the clip is missing") << QString::fromLatin1(YoutubeStandIn::kMissingClipId) << false;
}

void tst_EmbeddedYoutubePlayer::loadErrorFails()
{
    QFETCH(QString, id);
    QFETCH(bool, brokenScript);
    if (brokenScript) m_standIn->breakScript();
    Host host;
    QVERIFY(host.show());
    auto player = host.make(id);
    if (brokenScript) WebYoutubePlayer::setScriptUrl(m_standIn->scriptUrl().toString());
    QVERIFY(player);
    QSignalSpy failures(player.get(), &EmbeddedYoutubePlayer::failed);
    QSignalSpy ended(player.get(), &EmbeddedYoutubePlayer::ended);
    QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, kWait);
    QCOMPARE(player->state(), State::Failed);
    QVERIFY(!failures.first().first().toString().isEmpty());
    // Failed is final: calls do nothing and nothing more is reported.
    player->play();
    player->seekTo(1);
    QTest::qWait(500);
    QCOMPARE(player->state(), State::Failed);
    QCOMPARE(failures.size(), 1);
    QVERIFY(ended.isEmpty());
}

void tst_EmbeddedYoutubePlayer::idReachesThePageAsData_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("id-shaped") << QStringLiteral("a-b_C9d-E_f");
    // Past the id check (made directly): still only data to the page, never page or script text.
    QTest::newRow("quotes and script") << QStringLiteral("x\");fetch('/injected');(\"");
    QTest::newRow("closing tag") << QStringLiteral("</script><script>fetch('/injected')</script>");
    QTest::newRow("markup") << QStringLiteral("<img src=/injected onerror=fetch('/injected')>");
    QTest::newRow("line separator") << QStringLiteral("a\u2028b\\u0022c");
}

void tst_EmbeddedYoutubePlayer::idReachesThePageAsData()
{
    QFETCH(QString, id);
    Host host;
    QVERIFY(host.show());
    QString error;
    auto player = WebYoutubePlayer::make(id, host.slot, &error);
    QVERIFY2(player, qPrintable(error));
    host.slot->layout()->addWidget(player->view());
    // The stand-in asks for the clip named by the id it was given: nothing of it is left out.
    QTRY_VERIFY_WITH_TIMEOUT(m_standIn->requestedVideoIds().contains(id), kWait);
    // Unknown clips fail; by then anything the id could have run has run.
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Failed, kWait);
    QVERIFY(!m_standIn->requestedPaths().contains(QStringLiteral("/injected")));
}

void tst_EmbeddedYoutubePlayer::focusStaysBesideTheView()
{
    Host host;
    QVERIFY(host.show());
    auto player = host.make(QString::fromLatin1(YoutubeStandIn::kClipId));
    QVERIFY(player);
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Playing, kWait);
    QVERIFY(host.edit->hasFocus());

    // A click on the view, and on whatever the engine drew it with, leaves the focus alone.
    QWidget *view = player->view();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    for (QWidget *child : view->findChildren<QWidget *>()) {
        QCOMPARE(child->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(child, Qt::LeftButton, {}, child->rect().center());
        child->setFocus();
    }
    view->setFocus();
    QTest::qWait(200);
    QVERIFY(host.edit->hasFocus());
    QCOMPARE(QApplication::focusWidget(), host.edit);
    // Keys still reach the focused widget.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    QCOMPARE(host.edit->text(), QStringLiteral("a"));
    // The click did not pause the clip either: the view only shows it.
    QCOMPARE(player->state(), State::Playing);
}

QTEST_MAIN(tst_EmbeddedYoutubePlayer)
#include "tst_EmbeddedYoutubePlayer.moc"
