#include "helpers/Translator.h"
#include "logic/blocs/FamilyMemberEntryBloc.h"
#include "logic/blocs/FamilyMembersBloc.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/cubits/SettingsCubit.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/ToastHost.h"
#include "platform/ui/Units.h"
#include "presentation/Routes.h"
#include "presentation/screens/children/ChildAvatar.h"
#include "presentation/screens/children/ChildSelectionScreen.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationClock.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/ConfirmDialog.h"
#include "presentation/widgets/KidAvatarTile.h"
#include "presentation/widgets/LogOutDialog.h"
#include "presentation/widgets/PinKeypad.h"
#include "repository/api/BackendClient.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/AppHolders.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/ScriptServer.h"
#include "support/SoundRecorder.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"
#include "support/ui/StandInPage.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {

// The asset the sound recorder reports for each move and select. Tests compare sounds.assets()
// with lists of it.
const QString kPop = QStringLiteral("sounds/pop.wav");
const QString kMembersPath = QStringLiteral("/api/family-members");

// The per-child POST path, for example id 7 gives /api/family-members/7/enter. entries() picks
// these requests out by their suffix.
QString enterPath(qint64 id) { return QStringLiteral("/api/family-members/%1/enter").arg(id); }

// (Plain concatenation: moc cannot read raw strings across lines.)
QByteArray membersJson(const QByteArray &members) { return "{\"family_members\":[" + members + "]}"; }
// Builds one member object. `extra` is raw JSON members added after a comma: childJson(8, "X",
// "\"has_pin\":true") gives {"id":8,"name":"X","has_pin":true}. The name goes in as it is, so it
// must already be valid JSON string text.
QByteArray childJson(qint64 id, const QByteArray &name, const QByteArray &extra = {})
{
    return "{\"id\":" + QByteArray::number(id) + ",\"name\":\"" + name + "\"" + (extra.isEmpty() ? "" : "," + extra)
        + "}";
}
// Wraps a child in the shape of a successful enter reply. The selected child and the language are
// read from that profile.
QByteArray enteredJson(const QByteArray &child) { return "{\"family_member\":" + child + "}"; }

// Three children: one plain, one with a PIN, one blocked.
QByteArray threeChildren()
{
    // The order sets the grid positions. Index 0 is id 7, index 1 is id 8 with a PIN and index 2
    // is id 9, which is blocked. Tests reach them with zero, one or two forward keys.
    return membersJson(childJson(7, "Lina") + "," + childJson(8, "Omar", "\"has_pin\":true") + ","
                       + childJson(9, "Sami", "\"blocked_message\":\"Bedtime, see you tomorrow\""));
}

// One test's world: a fresh store with a device token, the loopback backend, the real holders
// over it and a 1280 × 720 window whose navigator follows the language as the shell's does.
struct World : LoopbackBackend {
    // Records the sound assets played, in order. Tests clear it before the keys whose sounds they
    // count.
    SoundRecorder sounds;
    LogCapture log;
    AppHolders holders;
    QWidget window;
    // Set in the constructor from TestWindow and used for routes, pages, dialogs and the stack
    // names.
    Navigator *nav = nullptr;

    explicit World(const QString &language, bool paired = true)
    {
        // The starting interface language is stored under language_code. Entering a child may
        // overwrite it with the child's profile language.
        store->write(QStringLiteral("language_code"), language.toStdString());
        // With a paired device, requests carry this token. enteringAChildWithoutPin checks it as
        // "Bearer tok-1".
        if (paired) LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
        // A minute-long display keeps a toast current while the tests poll for it and read its
        // title and message.
        ToastHost::setDisplayDurationMs(60000);

        nav = TestWindow::followingLanguage(window);
        // The screen under test by its route; the pages it opens stand in as plain pages.
        nav->addRoute(QString::fromLatin1(Routes::childSelection), [] { return new ChildSelectionScreen; });
        nav->addRoute(QString::fromLatin1(Routes::welcome), StandInPage::builder());
        nav->addRoute(QString::fromLatin1(Routes::parentLogin), StandInPage::builder());
        // The translator starts in the same locale as the store, so i18n::tr in the checks gives
        // the text the screen shows.
        Translator::instance().setLocale(localeFromCode(language));
        // The result is not checked. A window that fails to activate shows up in the checks that
        // come later.
        [[maybe_unused]] const bool shown = TestWindow::showActive(window);
    }
    ~World()
    {
        // Dismisses any toast still on this window before the window goes.
        ToastHost::find(&window) ? ToastHost::find(&window)->dismiss() : void();
        // Detaches Units from this window, which is destroyed right after.
        Units::setWindow(nullptr);
    }

    // Opens the screen by its route; with `waitFor`, until the list of that many children shows.
    ChildSelectionScreen *open(int waitFor = -1)
    {
        // Clears the stack and builds a new screen from the route. Each call therefore starts over
        // with a page that asks for the list again.
        nav->replaceAllNamed(QString::fromLatin1(Routes::childSelection));
        auto *screen = qobject_cast<ChildSelectionScreen *>(nav->currentPage());
        // -1 skips the wait, for spinner and failure cases. 0 waits for a loaded, empty list. A
        // timeout is ignored, and the test's own comparisons report it instead.
        if (screen && waitFor >= 0)
            [[maybe_unused]] bool ok = QTest::qWaitFor([&] {
                return screen->isLoaded() && screen->children().size() == waitFor;
            });
        // Waits for the screen itself to take the focus, so that the first key sent goes to it.
        if (screen) [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return screen->hasFocus(); });
        return screen;
    }

    // One key as the remote would send it: to whatever has the focus.
    void key(int k)
    {
        // Keys go to the focused widget, such as the keypad during a prompt. They fall back to the
        // window when nothing has the focus.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, Qt::Key(k));
    }
    void keys(const QList<int> &ks)
    {
        for (int k : ks) key(k);
    }

    // Keeps only the requests whose path ends in /enter, so the GETs for the list are never
    // counted as entries.
    QList<RecordedRequest> entries() const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : server.requests())
            if (r.path.endsWith(QLatin1String("/enter"))) out << r;
        return out;
    }
    // The toast currently shown on this window, or empty when none is up.
    std::optional<ToastInfo> toast() { return ToastHost::current(&window); }
    // The member held by the selected-child cubit, or empty when no child is selected.
    std::optional<FamilyMember> selected() { return holders.get<SelectedChildCubit>()->state()->member; }
    bool entryIsInitial()
    {
        // True when the entry bloc is in its initial state, with no entry under way and none left
        // over from a refusal or a success.
        return std::holds_alternative<FamilyMemberEntryInitial>(*holders.get<FamilyMemberEntryBloc>()->state());
    }
    // The top dialog if it is a ConfirmDialog. qobject_cast gives null when there is no dialog or
    // it is of another kind.
    ConfirmDialog *dialog() const { return qobject_cast<ConfirmDialog *>(nav->topDialog()); }
};

// The key towards the next tile in reading order.
int forwardKey(const QString &language)
{
    // Any code starting with "ar" counts as right to left. For example, ar_SA gives Key_Left and
    // en_US gives Key_Right.
    return language.startsWith(QLatin1String("ar")) ? Qt::Key_Left : Qt::Key_Right;
}

void tapOn(QWidget *w)
{
    // Clicks the widget's centre with the left button. That is a tap, not a key, so no focus move
    // or sound is implied.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

} // namespace

class tst_ChildSelection final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Loads the app's fonts, so text metrics, and with them layout and screenshots, match the
        // app.
        MyThemApp::loadFonts();
        // Holds the animation clock at a fixed time, so animated parts look the same in every
        // screenshot. cleanupTestCase gives real time back.
        AnimationClock::instance()->setTime(4000);
    }
    void cleanupTestCase() { AnimationClock::instance()->resumeRealTime(); }

    void enteringAChildWithoutPin_data();
    void enteringAChildWithoutPin();
    void childWithPinSendsItsPin_data();
    void childWithPinSendsItsPin();
    void refusedPinStaysInItsPrompt();
    void blockedChildSendsNothing_data();
    void blockedChildSendsNothing();
    void refusalWithoutPrompt_data();
    void refusalWithoutPrompt();
    void unreachableBackendSaysSo();
    void focusWalk_data();
    void focusWalk();
    void logOutIsReachableBeforeAndWithoutChildren_data();
    void logOutIsReachableBeforeAndWithoutChildren();
    void promptKeysAndClosing_data();
    void promptKeysAndClosing();
    void logOutClearsTheSession_data();
    void logOutClearsTheSession();
    void routeOpensTheScreen();
    void manyChildrenWrapAndScroll_data();
    void manyChildrenWrapAndScroll();
    void promptUnderAReloadLeavesTheKeys();
    void keyWalk_data();
    void keyWalk();
    void gallery_data();
    void gallery();
};

void tst_ChildSelection::enteringAChildWithoutPin_data()
{
    QTest::addColumn<QString>("startLanguage");
    QTest::addColumn<QByteArray>("profileExtra");
    QTest::addColumn<bool>("byTap");
    QTest::addColumn<QString>("expectedLanguage");
    // The language comes from the profile the backend returns, not from the list.
    QTest::newRow("arabic to english by select") << "ar_SA" << QByteArray("\"ui_language\":\"en_US\"") << false
                                                 << "en_US";
    // The code is stored exactly as the profile sends it, here "ur", with no mapping to a longer
    // code.
    QTest::newRow("child's own code kept as sent") << "en_US" << QByteArray("\"ui_language\":\"ur\"") << false << "ur";
    QTest::newRow("no language keeps the interface") << "en_US" << QByteArray() << false << "en_US";
    QTest::newRow("empty language keeps the interface") << "ar_SA" << QByteArray("\"ui_language\":\"\"") << false
                                                        << "ar_SA";
    // The profile carries Arabic, so entering by tap switches an English interface to ar_SA.
    QTest::newRow("tap enters without sound") << "en_US" << QByteArray("\"ui_language\":\"ar_SA\"") << true
                                              << "ar_SA";
}

void tst_ChildSelection::enteringAChildWithoutPin()
{
    QFETCH(QString, startLanguage);
    QFETCH(QByteArray, profileExtra);
    QFETCH(bool, byTap);
    QFETCH(QString, expectedLanguage);
    World w(startLanguage);
    // Two children. The one entered, id 7, is second, one forward key from the first tile.
    w.server.script("GET", kMembersPath,
                    ScriptReply::json(membersJson(childJson(3, "Hadi") + "," + childJson(7, "Lina"))));
    w.server.script("POST", enterPath(7), ScriptReply::json(enteredJson(childJson(7, "Lina B.", profileExtra))));
    // Waits for both children, so the keys and the tap hit a filled grid.
    ChildSelectionScreen *screen = w.open(2);
    QVERIFY(screen);
    QCOMPARE(screen->bodyName(), QStringLiteral("grid"));
    // Drops the sounds from opening the screen, so only the entering keys are counted below.
    w.sounds.clear();
    if (byTap) {
        // A tap on the second tile enters it without moving the keyboard focus, which stays on
        // index 0.
        tapOn(screen->avatars()[1]->tile());
        QCOMPARE(screen->focusIndex(), 0);
    } else {
        w.keys({forwardKey(startLanguage), Qt::Key_Return});
    }
    // A successful entry replaces the whole stack with the welcome page.
    QTRY_COMPARE(w.nav->stackRouteNames(), QStringList{QStringLiteral("/welcome")});
    const auto entries = w.entries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].path, enterPath(7));
    // A child without a PIN is entered with an empty JSON object. The device token from World
    // rides in the Authorization header.
    QCOMPARE(entries[0].body, QByteArray("{}"));
    QCOMPARE(entries[0].header("Authorization"), QByteArray("Bearer tok-1"));
    // The selected child is the backend's profile.
    QVERIFY(w.selected());
    QCOMPARE(w.selected()->name, QStringLiteral("Lina B."));
    // The profile's language, or the starting one when the profile has none or an empty one, ends
    // up in three places: the store, the settings cubit and the translator.
    QCOMPARE(w.store->readText(QStringLiteral("language_code")), std::optional<QString>(expectedLanguage));
    QCOMPARE(w.holders.get<SettingsCubit>()->state()->uiLanguage, expectedLanguage);
    QCOMPARE(Translator::instance().currentLocale()->name(), localeFromCode(expectedLanguage).name());
    // After success the entry bloc is back in its initial state.
    QVERIFY(w.entryIsInitial());
    // A move and a select each play the pop; a tap plays nothing.
    const QStringList expectedSounds = byTap ? QStringList{} : QStringList{kPop, kPop};
    QCOMPARE(w.sounds.assets(), expectedSounds);
}

void tst_ChildSelection::childWithPinSendsItsPin_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QList<int>>("digitKeys");
    // The keypad's focus starts on "1". Each Return types the focused digit and each forward key
    // moves one key along the top row. The seven keys therefore type 1, 2, 3 and 4.
    const int R = Qt::Key_Right, L = Qt::Key_Left, E = Qt::Key_Return;
    // 1, 2, 3, 4 along the top row: forward is left under right-to-left.
    QTest::newRow("english") << "en_US" << QList<int>{E, R, E, R, E, R, E};
    QTest::newRow("arabic") << "ar_SA" << QList<int>{E, L, E, L, E, L, E};
}

void tst_ChildSelection::childWithPinSendsItsPin()
{
    QFETCH(QString, language);
    QFETCH(QList<int>, digitKeys);
    World w(language);
    w.server.script("GET", kMembersPath, ScriptReply::json(threeChildren()));
    // Only id 8 is scripted for a POST, and no entry request is expected until the fourth digit.
    w.server.script("POST", enterPath(8), ScriptReply::json(enteredJson(childJson(8, "Omar", "\"has_pin\":true"))));
    ChildSelectionScreen *screen = w.open(3);
    QVERIFY(screen);
    // Only the PIN child's avatar shows a lock.
    QVERIFY(screen->avatars()[1]->showsLock());
    QVERIFY(!screen->avatars()[0]->showsLock());
    // Selecting a PIN child opens the prompt instead of sending anything.
    w.keys({forwardKey(language), Qt::Key_Select});
    QCOMPARE(screen->promptChild(), std::optional<qint64>(8));
    QCOMPARE(screen->bodyName(), QStringLiteral("prompt"));
    QTRY_VERIFY(screen->keypad() && screen->keypad()->hasFocus());
    // The title is the translated enter_pin_for text with the child's name filled in.
    QCOMPARE(screen->promptTitleText(),
             i18n::tr(QStringLiteral("enter_pin_for"), {{QStringLiteral("name"), QStringLiteral("Omar")}}));
    QVERIFY(screen->promptTitleText().contains(QStringLiteral("Omar")));
    // While the prompt is open, the log-out button is hidden and a back button is shown instead.
    QVERIFY(!screen->logOutButton()->isVisible());
    QVERIFY(screen->backButton()->isVisible());
    QVERIFY(w.entries().isEmpty());
    // The fourth digit sends the entry by itself, without a separate confirm key.
    w.keys(digitKeys);
    QTRY_COMPARE(w.nav->stackRouteNames(), QStringList{QStringLiteral("/welcome")});
    const auto entries = w.entries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].path, enterPath(8));
    // The PIN goes in the body as a JSON string.
    QCOMPARE(entries[0].body, QByteArray("{\"pin\":\"1234\"}"));
    QCOMPARE(w.selected()->id, 8);
}

void tst_ChildSelection::refusedPinStaysInItsPrompt()
{
    World w(QStringLiteral("en_US"));
    // Both children have a PIN. Id 8 is first, so a Return on the starting tile opens its prompt.
    w.server.script("GET", kMembersPath,
                    ScriptReply::json(membersJson(childJson(8, "Omar", "\"has_pin\":true") + ","
                                                  + childJson(4, "Mona", "\"has_pin\":true"))));
    // A 422 with a message is the backend refusing this PIN.
    w.server.script("POST", enterPath(8), ScriptReply::json("{\"message\":\"Wrong PIN for Omar\"}", 422));
    ChildSelectionScreen *screen = w.open(2);
    QVERIFY(screen);
    w.key(Qt::Key_Return);
    QTRY_VERIFY(screen->keypad() && screen->keypad()->hasFocus());
    QPointer<PinKeypad> keypad = screen->keypad();
    // Four Returns on the keypad's starting key type 1111, which is sent as soon as it is
    // complete.
    w.keys({Qt::Key_Return, Qt::Key_Return, Qt::Key_Return, Qt::Key_Return});
    // The backend's message is shown inside the prompt as it came.
    QTRY_COMPARE(screen->promptMessageText(), QStringLiteral("Wrong PIN for Omar"));
    QCOMPARE(w.entries().size(), 1);
    QCOMPARE(w.entries()[0].body, QByteArray("{\"pin\":\"1111\"}"));
    // The prompt stays, the keypad plays its feedback, and no toast is shown.
    QCOMPARE(screen->promptChild(), std::optional<qint64>(8));
    QVERIFY(keypad && keypad->error() && keypad->errorLook());
    QVERIFY(!w.toast());
    // After the error feedback, the keypad empties itself for another try.
    QTRY_VERIFY(keypad->digits().isEmpty());

    // Closing resets the entry: the next child's prompt (and this child's again) starts clean.
    w.key(Qt::Key_Escape);
    QVERIFY(!screen->promptChild());
    QVERIFY(w.entryIsInitial());
    QCOMPARE(screen->focusIndex(), 0);
    w.keys({Qt::Key_Right, Qt::Key_Return});
    // The second child's prompt opens without the message from the first child's refusal.
    QCOMPARE(screen->promptChild(), std::optional<qint64>(4));
    QCOMPARE(screen->promptMessageText(), QString());
    QTRY_VERIFY(screen->keypad() && screen->keypad()->hasFocus());
    QVERIFY(!screen->keypad()->error());
    w.key(Qt::Key_Escape);
    // Back to the first child: its own earlier refusal message is gone as well.
    w.keys({Qt::Key_Left, Qt::Key_Return});
    QCOMPARE(screen->promptChild(), std::optional<qint64>(8));
    QCOMPARE(screen->promptMessageText(), QString());
}

void tst_ChildSelection::blockedChildSendsNothing_data()
{
    QTest::addColumn<bool>("byTap");
    QTest::newRow("select") << false;
    QTest::newRow("tap") << true;
}

void tst_ChildSelection::blockedChildSendsNothing()
{
    // Run once by keys and once by tap, because both paths must refuse to send anything for a
    // blocked child.
    QFETCH(bool, byTap);
    World w(QStringLiteral("en_US"));
    w.server.script("GET", kMembersPath, ScriptReply::json(threeChildren()));
    ChildSelectionScreen *screen = w.open(3);
    QVERIFY(screen);
    if (byTap) tapOn(screen->avatars()[2]->tile());
    else w.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Enter});
    // The child's own name and message, as they came.
    QTRY_VERIFY(w.toast());
    QCOMPARE(w.toast()->title, QStringLiteral("Sami"));
    QCOMPARE(w.toast()->message, QStringLiteral("Bedtime, see you tomorrow"));
    // Gives any stray request time to arrive, so the empty entry list below means none was sent.
    QTest::qWait(100);
    QVERIFY(w.entries().isEmpty());
    QVERIFY(!screen->promptChild());
    QVERIFY(!w.selected());
    QCOMPARE(w.nav->currentPage(), screen);
}

void tst_ChildSelection::refusalWithoutPrompt_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("backend message as it came")
        << 422 << QByteArray("{\"message\":\"Profile paused by parent\"}") << "Profile paused by parent";
    // The holder's key, shown translated.
    QTest::newRow("server error is a network error") << 503 << QByteArray("{}") << "network_error";
}

void tst_ChildSelection::refusalWithoutPrompt()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    World w(QStringLiteral("en_US"));
    // The network_error row holds a translation key. It is translated here so it can be compared
    // with the toast text.
    if (message == QLatin1String("network_error")) message = i18n::tr(message);
    // Guards that the key really has a translation. Otherwise the comparison would pass on the raw
    // key.
    QVERIFY(message != QLatin1String("network_error"));
    // A single child without a PIN, so the one Return below enters it directly with no prompt.
    w.server.script("GET", kMembersPath, ScriptReply::json(membersJson(childJson(7, "Lina"))));
    w.server.script("POST", enterPath(7), ScriptReply::json(body, status));
    ChildSelectionScreen *screen = w.open(1);
    QVERIFY(screen);
    w.key(Qt::Key_Return);
    QTRY_VERIFY(w.toast());
    // A refusal outside a prompt shows as a toast titled with the translated select_child text. A
    // 503 with an empty body shows the network error text.
    QCOMPARE(w.toast()->title, i18n::tr(QStringLiteral("select_child")));
    QCOMPARE(w.toast()->message, message);
    QVERIFY(w.entryIsInitial());
    QCOMPARE(w.nav->currentPage(), screen);
    QVERIFY(!w.selected());
}

void tst_ChildSelection::unreachableBackendSaysSo()
{
    World w(QStringLiteral("en_US"));
    // Starts a script server only to learn a free local address, then stops it, so that requests
    // to that address fail.
    const QString down = [] {
        ScriptServer closed;
        const QString address = closed.baseUrl().toString();
        closed.stop();
        return address;
    }();
    BackendClient::setBaseUrl(down);
    // Opens without waiting for a list, because none will come.
    ChildSelectionScreen *screen = w.open();
    QVERIFY(screen);
    // The spinner shows first, then the failed body once the request has failed.
    QCOMPARE(screen->bodyName(), QStringLiteral("spinner"));
    QTRY_COMPARE(screen->bodyName(), QStringLiteral("failed"));
    QCOMPARE(screen->statusText(), i18n::tr(QStringLiteral("network_error")));
    // Still no list: the log-out is not drawn focused, yet select asks for it.
    QVERIFY(!screen->logOutButton()->isFocused());
    w.key(Qt::Key_Return);
    // Even with no list loaded, select opens the log-out dialog.
    QVERIFY(qobject_cast<LogOutDialog *>(w.nav->topDialog()));
}

void tst_ChildSelection::focusWalk_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("pops");
    const int L = Qt::Key_Left, R = Qt::Key_Right, U = Qt::Key_Up, D = Qt::Key_Down;
    // Three children in one line; 3 is the log-out button.
    QTest::newRow("ltr forward stops at the last") << false << QList<int>{R, R, R, R} << 2 << 2;
    QTest::newRow("ltr backward at the first") << false << QList<int>{L} << 0 << 0;
    // R, R, L goes 0 to 1, 1 to 2 and 2 to 1. Three moves give three pops.
    QTest::newRow("ltr forward and back") << false << QList<int>{R, R, L} << 1 << 3;
    QTest::newRow("rtl left is forward") << true << QList<int>{L, L, L} << 2 << 2;
    QTest::newRow("rtl right is backward") << true << QList<int>{L, L, R} << 1 << 3;
    QTest::newRow("rtl right at the first") << true << QList<int>{R} << 0 << 0;
    // R moves to 1 and D to the log-out button at 3, two moves in all.
    QTest::newRow("down reaches log-out from any tile") << false << QList<int>{R, D} << 3 << 2;
    QTest::newRow("down on log-out stays") << true << QList<int>{D, D} << 3 << 1;
    QTest::newRow("sideways on log-out does nothing") << false << QList<int>{D, L, R} << 3 << 1;
    QTest::newRow("rtl sideways on log-out does nothing") << true << QList<int>{D, R, L} << 3 << 1;
    // Up from the log-out button goes to tile 0, not to tile 2 where the Down started. R, R, D, U
    // therefore makes four moves.
    QTest::newRow("up from log-out goes to the first") << false << QList<int>{R, R, D, U} << 0 << 4;
    // Up on a tile is not a move, so only the first Left plays a pop.
    QTest::newRow("up on a tile does nothing") << true << QList<int>{L, U} << 1 << 1;
}

void tst_ChildSelection::focusWalk()
{
    QFETCH(bool, rtl);
    QFETCH(QList<int>, keys);
    QFETCH(int, expected);
    QFETCH(int, pops);
    World w(rtl ? QStringLiteral("ar_SA") : QStringLiteral("en_US"));
    w.server.script("GET", kMembersPath, ScriptReply::json(threeChildren()));
    ChildSelectionScreen *screen = w.open(3);
    QVERIFY(screen);
    w.sounds.clear();
    // Arrows alone must neither enter a child nor open a dialog, which the last two checks
    // confirm.
    w.keys(keys);
    QCOMPARE(screen->focusIndex(), expected);
    for (int i = 0; i < 3; ++i) QCOMPARE(screen->avatars()[i]->isFocused(), i == expected);
    QCOMPARE(screen->logOutButton()->isFocused(), expected == 3);
    // Only a move that changes the position plays the pop.
    QCOMPARE(w.sounds.assets().size(), pops);
    // The first tile stands at the start side: left in English, right in Arabic.
    const bool firstOnRight = screen->avatars()[0]->x() > screen->avatars()[2]->x();
    QCOMPARE(firstOnRight, rtl);
    // The log-out button stays at the bottom right in both languages.
    const QRect logOut = screen->logOutButton()->geometry();
    // QRect's right() and bottom() are inclusive, hence the -1 when the gap to the screen edge is
    // measured.
    QCOMPARE(screen->width() - logOut.right() - 1, ChildSelectionScreen::kCornerMargin);
    QCOMPARE(screen->height() - logOut.bottom() - 1, ChildSelectionScreen::kCornerMargin);
    QVERIFY(w.entries().isEmpty());
    QVERIFY(!w.nav->isDialogOpen());
}

void tst_ChildSelection::logOutIsReachableBeforeAndWithoutChildren_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("drawnFocused");
    QTest::addColumn<QString>("body");
    // With an empty list, the log-out button is drawn focused and the body shows the no-children
    // text.
    QTest::newRow("no children") << membersJson({}) << 0 << true << "empty";
    // While a delayed list is on its way, the body is a spinner and the log-out button is not
    // drawn focused. Enter still reaches it.
    QTest::newRow("list not arrived yet") << threeChildren() << 1500 << false << "spinner";
}

void tst_ChildSelection::logOutIsReachableBeforeAndWithoutChildren()
{
    QFETCH(QByteArray, members);
    QFETCH(int, delayMs);
    QFETCH(bool, drawnFocused);
    QFETCH(QString, body);
    World w(QStringLiteral("en_US"));
    ScriptReply reply = ScriptReply::json(members);
    reply.delayMs = delayMs;
    w.server.script("GET", kMembersPath, reply);
    // With a delay, open does not wait. Otherwise it waits for an empty loaded list.
    ChildSelectionScreen *screen = w.open(delayMs ? -1 : 0);
    QVERIFY(screen);
    QCOMPARE(screen->bodyName(), body);
    if (body == QLatin1String("empty")) QCOMPARE(screen->statusText(), i18n::tr(QStringLiteral("no_children_yet")));
    QCOMPARE(screen->logOutButton()->isFocused(), drawnFocused);
    // Enter opens the log-out dialog and plays one pop.
    w.key(Qt::Key_Enter);
    QVERIFY(qobject_cast<LogOutDialog *>(w.nav->topDialog()));
    QCOMPARE(w.sounds.assets(), QStringList{kPop});
    // Answering no leaves everything as it was.
    w.key(Qt::Key_Return);
    QTRY_VERIFY(!w.nav->isDialogOpen());
    // Answering no keeps the device token.
    QVERIFY(LocaleApi::getDeviceToken());
    QCOMPARE(w.nav->currentPage(), screen);
    // The holders go with the test: the list has to be in first.
    QTRY_VERIFY_WITH_TIMEOUT(screen->isLoaded(), 20000);
}

void tst_ChildSelection::promptKeysAndClosing_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("tapBack");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("backLit");
    QTest::addColumn<QString>("keypadKey");
    const int L = Qt::Key_Left, R = Qt::Key_Right, U = Qt::Key_Up, D = Qt::Key_Down;
    const QString one = QStringLiteral("1");
    QTest::newRow("arrows move in the keypad") << false << QList<int>{R, R, D} << false << false << false
                                               << QStringLiteral("8");
    QTest::newRow("rtl arrows move in the keypad") << true << QList<int>{L, L, D, D} << false << false << false
                                                   << QStringLiteral("back");
    QTest::newRow("up on the top row lights back") << false << QList<int>{U} << false << false << true << one;
    QTest::newRow("sideways on exit stays lit") << true << QList<int>{U, L, R, U} << false << false << true << one;
    QTest::newRow("down from exit unlights") << false << QList<int>{R, U, D} << false << false << false
                                             << QStringLiteral("2");
    QTest::newRow("up then select closes") << false << QList<int>{U, Qt::Key_Select} << false << true << false << one;
    QTest::newRow("escape closes") << false << QList<int>{R, Qt::Key_Escape} << false << true << false << one;
    QTest::newRow("back key closes") << true << QList<int>{Qt::Key_Back} << false << true << false << one;
    QTest::newRow("tap on back closes") << false << QList<int>{} << true << true << false << one;
}

void tst_ChildSelection::promptKeysAndClosing()
{
    QFETCH(bool, rtl);
    QFETCH(QList<int>, keys);
    QFETCH(bool, tapBack);
    QFETCH(bool, closed);
    QFETCH(bool, backLit);
    QFETCH(QString, keypadKey);
    World w(rtl ? QStringLiteral("ar_SA") : QStringLiteral("en_US"));
    w.server.script("GET", kMembersPath, ScriptReply::json(threeChildren()));
    ChildSelectionScreen *screen = w.open(3);
    QVERIFY(screen);
    // Forward and Return open the prompt for id 8, the second tile.
    w.keys({rtl ? Qt::Key_Left : Qt::Key_Right, Qt::Key_Return});
    QTRY_VERIFY(screen->keypad() && screen->keypad()->hasFocus());
    // The back arrow points towards the start side.
    QCOMPARE(*screen->backButton()->icon(),
             rtl ? ChildSelectionScreen::kArrowRightIcon : ChildSelectionScreen::kArrowLeftIcon);
    const QRect back = screen->backButton()->geometry();
    // The back button sits in the top right corner, the same margin from the right edge and the
    // top in both directions.
    QCOMPARE(screen->width() - back.right() - 1, ChildSelectionScreen::kCornerMargin);
    QCOMPARE(back.top(), ChildSelectionScreen::kCornerMargin);
    QPointer<PinKeypad> keypad = screen->keypad();
    // Clears the sounds from opening the prompt, so the check below sees only the case's own keys.
    w.sounds.clear();
    w.keys(keys);
    // The tap case sends no keys and clicks the back button instead.
    if (tapBack) tapOn(screen->backButton());
    // Keys of the prompt belong to the keypad: the grid's focus and sound do not react.
    QCOMPARE(screen->focusIndex(), 1);
    QVERIFY(w.sounds.assets().isEmpty());
    QVERIFY(w.entries().isEmpty());
    // Nothing in the prompt, closing it included, changes the navigator stack.
    QCOMPARE(w.nav->stackRouteNames(), QStringList{QString::fromLatin1(Routes::childSelection)});
    if (closed) {
        QVERIFY(!screen->promptChild());
        QCOMPARE(screen->bodyName(), QStringLiteral("grid"));
        QTRY_VERIFY(screen->hasFocus());
        QVERIFY(screen->avatars()[1]->isFocused());
        QVERIFY(screen->logOutButton()->isVisible());
        QVERIFY(!screen->backButton()->isVisible());
        QVERIFY(!screen->isBackLit());
        // Once the prompt is closed the keypad is deleted, and QPointer shows that.
        QTRY_VERIFY(!keypad);
        // The grid takes the keys again.
        w.key(Qt::Key_Down);
        QCOMPARE(screen->focusIndex(), 3);
        return;
    }
    QCOMPARE(screen->promptChild(), std::optional<qint64>(8));
    QVERIFY(keypad->hasFocus());
    QCOMPARE(screen->isBackLit(), backLit);
    QCOMPARE(screen->backButton()->isFocused(), backLit);
    // Where the keypad's focus is: a row, a column and whether it sits on the exit above the top
    // row. labelAt turns the position into a key label. For example, from "1", two forward keys
    // give "3" and a Down gives "8".
    const PinKeypad::Focus f = keypad->focusPosition();
    QCOMPARE(f.exit, backLit);
    QCOMPARE(PinKeypad::labelAt(f.row, f.column), keypadKey);
}

void tst_ChildSelection::logOutClearsTheSession_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void tst_ChildSelection::logOutClearsTheSession()
{
    QFETCH(bool, yes);
    World w(QStringLiteral("en_US"));
    KeyValueStore *store = w.store;
    // The device identifier is made before logging out, so the test can show it is still the same
    // afterwards.
    const QString identifier = LocaleApi::getOrCreateDeviceIdentifier();
    store->write(QStringLiteral("device_label"), "Living room");
    store->write(QStringLiteral("device_avatar_url"), "http://127.0.0.1/a.png");
    // The session keys are filled with plain values, so each one exists before the log-out and its
    // removal is visible.
    store->write(QStringLiteral("device_pin_enabled"), true);
    store->write(QStringLiteral("owner_name"), "Sara");
    store->write(QStringLiteral("iptv_expires_at"), "2027-01-01T00:00:00Z");
    store->write(QStringLiteral("user"), KeyValueStore::Json::object({{"server_info", {{"url", "127.0.0.1"}}}}));
    // The parent's language and PIN are seeded as well. They belong to what a sign-out keeps.
    store->write(QStringLiteral("parent_language_code"), "en_US");
    store->write(QStringLiteral("parent_pin"), "2468");
    // Favorites live in a separate store, and a sign-out leaves them in place.
    KeyValueStore *favorites = w.temp.awaitOpen(QStringLiteral("favorites"));
    favorites->write(QStringLiteral("fav_live"), "[]");
    FamilyMember previous;
    previous.id = 3;
    previous.name = QStringLiteral("Hadi");
    // A child selected before, so the test can show that log-out clears the selection.
    w.holders.get<SelectedChildCubit>()->select(previous);

    w.server.script("GET", kMembersPath, ScriptReply::json(threeChildren()));
    ChildSelectionScreen *screen = w.open(3);
    QVERIFY(screen);
    // Down moves to the log-out button and Return opens its confirm dialog.
    w.keys({Qt::Key_Down, Qt::Key_Return});
    ConfirmDialog *dialog = w.dialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), i18n::tr(QStringLiteral("log_out")));
    // Yes is on the left in English.
    if (yes) w.key(Qt::Key_Left);
    w.key(Qt::Key_Return);
    QTRY_VERIFY(!w.nav->isDialogOpen());

    // The keys a yes removes. A no keeps every one of them.
    const QStringList session{QStringLiteral("device_token"), QStringLiteral("device_label"),
                              QStringLiteral("device_avatar_url"), QStringLiteral("device_pin_enabled"),
                              QStringLiteral("owner_name"), QStringLiteral("iptv_expires_at"), QStringLiteral("user")};
    if (!yes) {
        for (const QString &key : session) QVERIFY2(store->contains(key), qPrintable(key));
        // After a no, the earlier child is still selected and the screen stays.
        QVERIFY(w.selected());
        QCOMPARE(w.nav->currentPage(), screen);
        return;
    }
    // After a yes, the stack is just the parent login page.
    QTRY_COMPARE(w.nav->stackRouteNames(), QStringList{QString::fromLatin1(Routes::parentLogin)});
    for (const QString &key : session) QVERIFY2(!store->contains(key), qPrintable(key));
    QVERIFY(!LocaleApi::getUser());
    QVERIFY(!LocaleApi::isDevicePinEnabled());
    // What outlives a sign-out stays.
    QCOMPARE(LocaleApi::getOrCreateDeviceIdentifier(), identifier);
    // The interface language survives the sign-out.
    QCOMPARE(store->readText(QStringLiteral("language_code")), std::optional<QString>(QStringLiteral("en_US")));
    QCOMPARE(store->readText(QStringLiteral("parent_language_code")), std::optional<QString>(QStringLiteral("en_US")));
    QCOMPARE(store->readText(QStringLiteral("parent_pin")), std::optional<QString>(QStringLiteral("2468")));
    QVERIFY(favorites->contains(QStringLiteral("fav_live")));
    // The previous child is no longer selected.
    QVERIFY(!w.selected());
    // The backend is not told.
    QCOMPARE(w.server.requests().size(), 1);
    // And on disk too: the next start opens pairing.
    w.temp.flush();
    // After the flush, the persisted file no longer holds a device token.
    QVERIFY(!w.temp.readFile(QStringLiteral("app.gs")).contains("device_token"));
}

void tst_ChildSelection::routeOpensTheScreen()
{
    World w(QStringLiteral("en_US"));
    w.server.script("GET", kMembersPath, ScriptReply::json(threeChildren()));
    // A separate navigator with the real route table, to show that the registered route builds
    // this screen.
    Navigator shell;
    Routes::registerAll(shell);
    shell.replaceAllNamed(QString::fromLatin1(Routes::childSelection));
    auto *screen = qobject_cast<ChildSelectionScreen *>(shell.currentPage());
    QVERIFY(screen);
    // Made afresh, it asks for the list once.
    QTRY_COMPARE(screen->children().size(), 3);
    // A new screen from the route sends exactly one GET for the list.
    QCOMPARE(w.server.requestsTo(kMembersPath).size(), 1);
}

void tst_ChildSelection::manyChildrenWrapAndScroll_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("english") << "en_US" << "en";
    QTest::newRow("arabic") << "ar_SA" << "ar";
}

void tst_ChildSelection::manyChildrenWrapAndScroll()
{
    QFETCH(QString, language);
    QFETCH(QString, suffix);
    World w(language);
    QByteArray list;
    const int count = 30;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) list += ",";
        // Every third child has a PIN, and with it a lock. The lines then mix tile heights.
        list += childJson(i, "Child " + QByteArray::number(i), i % 3 == 0 ? "\"has_pin\":true" : "");
    }
    w.server.script("GET", kMembersPath, ScriptReply::json(membersJson(list)));
    ChildSelectionScreen *screen = w.open(count);
    QVERIFY(screen);
    const QList<ChildAvatar *> tiles = screen->avatars();
    // 24 between the drawn columns in a line and between lines; one sequence for the keys.
    auto column = [&](int i) { return tiles[i]->columnRect().translated(tiles[i]->pos()); };
    const bool rtl = language.startsWith(QLatin1String("ar"));
    const QRect a = column(0), b = column(1);
    // Under right to left, tile 1 stands left of tile 0, so the gap is measured the other way
    // round.
    QCOMPARE(rtl ? a.left() - b.right() - 1 : b.left() - a.right() - 1, ChildSelectionScreen::kTileSpacing);
    int perLine = 1;
    while (perLine < count && tiles[perLine]->y() == tiles[0]->y()) ++perLine;
    QVERIFY(perLine > 1 && perLine < count);
    // The tallest tile of the first line carries a lock; the next line starts 24 below it.
    int lineBottom = 0;
    for (int i = 0; i < perLine; ++i) lineBottom = std::max(lineBottom, column(i).bottom());
    QCOMPARE(column(perLine).top() - lineBottom - 1, ChildSelectionScreen::kTileSpacing);
    // Lines are centred: a full line leaves the same room on both sides.
    const int left = std::min(column(0).left(), column(perLine - 1).left());
    const int right = std::max(column(0).right(), column(perLine - 1).right());
    // A one-pixel tolerance allows for an odd leftover width.
    QVERIFY(std::abs(left - (tiles[0]->parentWidget()->width() - 1 - right)) <= 1);
    // Twenty-nine forward keys walk from the first child to the thirtieth, crossing every line.
    for (int i = 1; i < count; ++i) w.key(forwardKey(language));
    QCOMPARE(screen->focusIndex(), count - 1);
    QVERIFY(tiles[count - 1]->isFocused());
    // The focused tile was scrolled into view.
    const QRect shown = tiles[count - 1]->rect().translated(tiles[count - 1]->mapTo(screen, QPoint()));
    QVERIFY2(screen->rect().contains(shown), qPrintable(QStringLiteral("tile at %1").arg(shown.top())));
    // Up on a tile does not move, so the focus stays on the last child.
    w.key(Qt::Key_Up);
    QCOMPARE(screen->focusIndex(), count - 1);
    Screenshot::save(&w.window, QStringLiteral("child_selection_many_") + suffix);
}

// A screen made while the holder still has the last list asks for it again; a prompt opened
// meanwhile stays under the spinner until the list is back. Its keypad must not take digits
// unseen: the page holds the keys until then, and the keypad has them once the prompt shows.
void tst_ChildSelection::promptUnderAReloadLeavesTheKeys()
{
    World w(QStringLiteral("en_US"));
    w.server.script("GET", kMembersPath, ScriptReply::json(threeChildren()));
    // The first open loads the list into the holder. The second GET is scripted slow, and that is
    // the reply the new screen waits for.
    QVERIFY(w.open(3));
    ScriptReply slow = ScriptReply::json(threeChildren());
    slow.delayMs = 1500;
    w.server.script("GET", kMembersPath, slow);
    // The wait in open is met by the list the holder still has, while the body shows a spinner
    // until the slow reply arrives.
    ChildSelectionScreen *screen = w.open(3);
    QVERIFY(screen);
    QCOMPARE(screen->bodyName(), QStringLiteral("spinner"));
    // The keys still reach the page. Right and Return open the prompt for id 8 under the spinner.
    w.keys({Qt::Key_Right, Qt::Key_Return});
    QCOMPARE(screen->promptChild(), std::optional<qint64>(8));
    QVERIFY(screen->keypad());
    QVERIFY(!screen->keypad()->isVisible());
    // The focus stays on the page, not on the hidden keypad.
    QCOMPARE(QApplication::focusWidget(), screen);
    // Returns sent while the prompt is hidden type nothing.
    w.keys({Qt::Key_Return, Qt::Key_Return});
    QVERIFY(screen->keypad()->digits().isEmpty());

    // The slow reply is 1.5 s late, so this waits up to 20 s for the prompt to show.
    QTRY_COMPARE_WITH_TIMEOUT(screen->bodyName(), QStringLiteral("prompt"), 20000);
    QVERIFY(screen->keypad()->isVisible());
    QVERIFY(screen->keypad()->hasFocus());
    w.key(Qt::Key_Return);
    // With the prompt shown, the keypad takes keys, and one Return types "1" on an empty keypad.
    QCOMPARE(screen->keypad()->digits(), QStringLiteral("1"));
    // One digit is not a complete PIN, so nothing is sent.
    QVERIFY(w.entries().isEmpty());
}

void tst_ChildSelection::keyWalk_data()
{
    // Provides the language rows the walk runs in.
    KeyWalk::languageRows();
}

// The three children, the log-out button and, inside Omar's PIN prompt, every key of the keypad
// and its exit position, tried with each key of the remote. The backend refuses every entry, so
// the screen stays; back travels on from the grid and closes the prompt.
void tst_ChildSelection::keyWalk()
{
    QFETCH(QString, language);
    World w(language);
    w.server.script("GET", kMembersPath, ScriptReply::json(threeChildren()));
    // Both entry paths are refused, so no key can leave the screen.
    w.server.script("POST", enterPath(7), ScriptReply::json("{\"message\":\"Not now\"}", 422));
    w.server.script("POST", enterPath(8), ScriptReply::json("{\"message\":\"Wrong PIN for Omar\"}", 422));
    QPointer<ChildSelectionScreen> screen;
    KeyWalk walk;
    walk.nav = w.nav;
    // Each screen asks for the list again: the walk starts once that reply has come.
    walk.start = [&] {
        const qsizetype asked = w.server.requestsTo(kMembersPath).size();
        screen = w.open(3);
        [[maybe_unused]] const bool ok = QTest::qWaitFor([&] {
            return w.server.requestsTo(kMembersPath).size() > asked && screen->bodyName() == QLatin1String("grid");
        }, 20000);
    };
    // Names where the focus is: child i or log-out on the grid, or a keypad key or the exit above
    // it inside the prompt. An empty name means the screen is gone.
    walk.position = [&] {
        if (!screen) return QString();
        if (screen->promptChild()) {
            const PinKeypad *keypad = screen->keypad();
            if (!keypad) return QStringLiteral("prompt without keypad");
            const PinKeypad::Focus f = keypad->focusPosition();
            const QString label = PinKeypad::labelAt(f.row, f.column);
            return (f.exit ? QStringLiteral("prompt, exit above ") : QStringLiteral("prompt, key ")) + label;
        }
        const int i = screen->focusIndex();
        return i < screen->children().size() ? QStringLiteral("child %1").arg(i) : QStringLiteral("log-out");
    };
    // The keys expected to be passed on at each position. On the exit these are Left, Right and
    // Up. Inside the prompt there are none, and on the grid and the log-out button only Back.
    walk.passesOn = [](const QString &at, int key) {
        if (at.startsWith(QLatin1String("prompt, exit")))
            return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up;
        if (at.startsWith(QLatin1String("prompt"))) return false;
        return key == Qt::Key_Back;
    };
    // Any mismatch the walk finds is returned as a line of text and printed when the test fails.
    const QStringList problems = walk.run();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // Three tiles and the log-out button; in the prompt ten digits, the backspace and the exit
    // above each of the top row's five keys.
    QCOMPARE(walk.visited.size(), 4 + 11 + 5);
    // The token is still there, so no key on the walk logged the device out.
    QVERIFY(LocaleApi::getDeviceToken().has_value());
}

void tst_ChildSelection::gallery_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("english") << "en_US" << "en";
    QTest::newRow("arabic") << "ar_SA" << "ar";
}

void tst_ChildSelection::gallery()
{
    QFETCH(QString, language);
    QFETCH(QString, suffix);
    World w(language);
    // Six children: one with a long name, one whose name is given as JSON escapes, and PIN
    // children with ids 2 and 4.
    const QByteArray many = membersJson(
        childJson(1, "Lina") + "," + childJson(2, "Omar", "\"has_pin\":true") + "," + childJson(3, "Sami") + ","
        + childJson(4, "Mona Alexandra Rahman", "\"has_pin\":true") + "," + childJson(5, "\\u0647\\u0627\\u062f\\u064a")
        + "," + childJson(6, "Yara"));
    w.server.script("GET", kMembersPath, ScriptReply::json(many));
    // The PIN child with id 2 is refused, so the prompt screenshot shows its message.
    w.server.script("POST", enterPath(2), ScriptReply::json("{\"message\":\"Wrong PIN, try again\"}", 422));
    ChildSelectionScreen *screen = w.open(6);
    QVERIFY(screen);
    // One forward key focuses the second child. The short wait lets the focus look draw before the
    // screenshot.
    w.key(forwardKey(language));
    QTest::qWait(50);
    Screenshot::save(&w.window, QStringLiteral("child_selection_grid_") + suffix);

    w.key(Qt::Key_Return);
    QTRY_VERIFY(screen->keypad() && screen->keypad()->hasFocus());
    // Four Returns type and send 1111. The wait then lasts until the message shows and the error
    // look has faded.
    w.keys({Qt::Key_Return, Qt::Key_Return, Qt::Key_Return, Qt::Key_Return});
    QTRY_VERIFY(!screen->promptMessageText().isEmpty());
    QTRY_VERIFY(!screen->keypad()->errorLook());
    // Up lights the exit above the keypad for the prompt screenshot.
    w.key(Qt::Key_Up);
    QTest::qWait(50);
    Screenshot::save(&w.window, QStringLiteral("child_selection_prompt_") + suffix);
}

QTEST_MAIN(tst_ChildSelection)
#include "tst_ChildSelection.moc"
