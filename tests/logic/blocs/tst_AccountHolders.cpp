/*
 * Tests the device-pairing, login, family-member and selected-child state holders against one
 * loopback ScriptServer that is scripted route by route. Each test builds a World, with a
 * temporary store, the server, a log capture and a shared DeviceApi, which points BackendClient at
 * the server for as long as the World lives. A test adds an event to a bloc and records the states
 * it emits as short words through Recorder, so that QTRY_ macros can wait for the expected
 * sequence. Checks then read what LocaleApi stored and which requests the server received.
 * `cleanup` resets the process-wide orientation handler, exit provider and catalogue memo after
 * every test.
 */
#include "logic/ExitPermission.h"
#include "logic/OrientationRequest.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/blocs/DeviceAuthBloc.h"
#include "logic/blocs/FamilyMemberEntryBloc.h"
#include "logic/blocs/FamilyMembersBloc.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/DebugLog.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Protector.h"
#include "repository/api/BackendClient.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/LogCapture.h"
#include "support/ScriptServer.h"
#include "support/TempStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <new>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

// The states a holder emits, as short words, in the order they arrive.
template <class State, class Describe>
class Recorder final {
public:
    // Members are initialised in declaration order before this body runs, so `m_describe` is ready
    // before the listener can fire. The lambda captures `this`, and the QObject member makes
    // Recorder non-copyable, which keeps that pointer valid.
    Recorder(Cubit<State> &holder, Describe describe) : m_describe(describe)
    {
        holder.listen(&m_context, [this](const State &s) { seen << m_describe(s); });
    }
    // The words describing each state, appended in the order the states are emitted.
    QStringList seen;

private:
    Describe m_describe;
    QObject m_context;
};

// Lets `Recorder rec(bloc, describe)` deduce State from the holder's Cubit base and Describe from
// the describing function.
template <class State, class Describe>
Recorder(Cubit<State> &, Describe) -> Recorder<State, Describe>;

// Maps the four DeviceAuth states to words. A failure with no message reads "failed:-", so rows
// can tell "no message" apart from a message text. The last branch reads the variant with
// `std::get`, which assumes the state is one of these four kinds.
QString describe(const DeviceAuthState &s)
{
    if (std::holds_alternative<DeviceAuthInitial>(s)) return QStringLiteral("initial");
    if (std::holds_alternative<DeviceAuthLoading>(s)) return QStringLiteral("loading");
    if (std::holds_alternative<DeviceAuthSuccess>(s)) return QStringLiteral("success");
    const auto &failed = std::get<DeviceAuthFailed>(s);
    return QStringLiteral("failed:") + failed.message.value_or(QStringLiteral("-"));
}

QString describeAuth(const AuthState &s)
{
    if (std::holds_alternative<AuthLoading>(s)) return QStringLiteral("loading");
    if (std::holds_alternative<AuthFailed>(s)) return QStringLiteral("failed");
    // A success carries the stored user's name, so `getUser` can see which user was loaded.
    if (const auto *ok = std::get_if<AuthSuccess>(&s)) return QStringLiteral("success:") + ok->user.userInfo->username;
    return QStringLiteral("initial");
}

// Members are joined by commas in their received order; an empty list gives "success:", as in the
// "no children yet" row.
QString describeMembers(const FamilyMembersState &s)
{
    if (std::holds_alternative<FamilyMembersLoading>(s)) return QStringLiteral("loading");
    if (const auto *ok = std::get_if<FamilyMembersSuccess>(&s)) {
        QStringList names;
        for (const FamilyMember &m : ok->members) names << m.name;
        return QStringLiteral("success:") + names.join(QLatin1Char(','));
    }
    if (const auto *failed = std::get_if<FamilyMembersFailed>(&s)) return QStringLiteral("failed:") + failed->message;
    return QStringLiteral("initial");
}

QString describeEntry(const FamilyMemberEntryState &s)
{
    if (std::holds_alternative<FamilyMemberEntering>(s)) return QStringLiteral("entering");
    if (const auto *ok = std::get_if<FamilyMemberEntered>(&s)) return QStringLiteral("entered:") + ok->member.name;
    if (const auto *failed = std::get_if<FamilyMemberEntryFailed>(&s))
        return QStringLiteral("failed:") + failed->message;
    return QStringLiteral("initial");
}

// (Raw strings stay on one line: moc cannot read them across lines.)
QByteArray identityJson(const QString &iptvServer, const QByteArray &user = "u1", const QByteArray &password = "pw-1")
{
    // Builds a pairing or identity reply with token "tok-new", a device label and IPTV credentials
    // for `iptvServer`. That is usually the World's own URL, so the IPTV login goes back to the
    // same server. `pin_enabled` is false, which is why a refreshed identity clears the lock flag
    // in `savedTokenCheck`.
    return QByteArray(R"({"device_token":"tok-new","device_id":42,"device_label":"Living room","owner_name":"Sara",)")
        + R"("iptv_username":")" + user + R"(","iptv_password":")" + password + R"(","iptv_server_url":")"
        + iptvServer.toUtf8() + R"(","pin_enabled":false})";
}
// Has a label but no server URL and a null password: the label is still stored, but no IPTV login
// follows.
const QByteArray kIdentityWithoutIptv =
    R"({"device_token":"tok-new","device_id":42,"device_label":"Kitchen","iptv_username":"u1","iptv_password":null})";

// A reply from the IPTV login route, with the given user and password echoed in `user_info`.
QByteArray loginJson(const QByteArray &user, const QByteArray &password)
{
    return R"({"user_info":{"username":")" + user + R"(","password":")" + password
        + R"(","auth":1,"status":"Active"},"server_info":{"url":"127.0.0.1","port":"80"}})";
}

// Two members, and only the first has `has_pin` set.
const QByteArray kMembers = R"({"family_members":[{"id":7,"name":"Lina","has_pin":true},{"id":8,"name":"Omar"}]})";

// One test's world: a fresh store, and one loopback server standing in for both the backend
// ("/api/...") and the IPTV server ("/player_api.php").
struct World {
    TempStore temp;
    // Depends on `temp` being declared above it: members are initialised in declaration order, so
    // the store opens after the temporary folder exists.
    KeyValueStore *store = temp.awaitOpen();
    ScriptServer server;
    LogCapture log;
    // A single DeviceApi, handed to every bloc that a test builds.
    std::shared_ptr<DeviceApi> deviceApi = std::make_shared<DeviceApi>();

    // Points the backend at this server for the World's lifetime. Tests that switch to an
    // unreachable address do so after construction, and the destructor restores the base URL
    // either way.
    World() { BackendClient::setBaseUrl(server.baseUrl().toString()); }
    ~World() { BackendClient::restoreBaseUrl(); }

    QString iptv() const { return server.baseUrl().toString(); }
    // Counts every request to the IPTV route. Here that route serves only the login reply, except
    // in the catalogue test, which scripts channel lists on it.
    QList<RecordedRequest> logins() const { return server.requestsTo(QStringLiteral("/player_api.php")); }
};

// An address where nothing listens: connections are refused at once.
QString unreachableAddress()
{
    // Starts a server only to learn a free local address, then stops it, so a connection to that
    // address is refused at once instead of waiting for a timeout.
    ScriptServer closed;
    const QString address = closed.baseUrl().toString();
    closed.stop();
    return address;
}

// Builds a member with only id, name and the exit flag set; `canCloseApp` defaults to true.
FamilyMember member(qint64 id, const QString &name, bool canCloseApp = true)
{
    FamilyMember m;
    m.id = id;
    m.name = name;
    m.canCloseApp = canCloseApp;
    return m;
}

} // namespace

class tst_AccountHolders final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after every test function and every data row. It resets the hooks that
    // tests install, so none stays set for the next one.
    void cleanup();

    void savedTokenCheck_data();
    void savedTokenCheck();
    void savedTokenLoginIsAwaitedBeforeSuccess();
    void pairing_data();
    void pairing();
    void pairingStoresTokenIdentityAndUser();
    void pairingWhoseTokenCannotBeSealedFails();
    void overlappingPairsArriveInCompletionOrder();
    void holderDestroyedWhileItsHandlerAwaitsStaysUntouched();
    void newPairingAfterSignOutLoadsItsOwnCatalogue();

    void getUser();

    void familyMembers_data();
    void familyMembers();
    void enterMember_data();
    void enterMember();
    void resetNeedsNoRequest();

    void selectedChildEmitsEveryChange();
    void selectedChildDecidesExit();
};

void tst_AccountHolders::cleanup()
{
    OrientationRequest::setHandler({});
    ExitPermission::setProvider({});
    IpTvApi::clearCatalogueMemo();
}

// Only a 401 or 403 reply drops the stored session and fails. An unreachable backend, a 503 or a
// 404 keeps the old session and still reports success with the stored "Old" label. A 200 refreshes
// the label, and the IPTV login runs only when the identity carries full credentials.
void tst_AccountHolders::savedTokenCheck_data()
{
    QTest::addColumn<bool>("token");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("meStatus");
    QTest::addColumn<QByteArray>("meBody");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("logins");
    // The stored session is still there afterwards.
    QTest::addColumn<bool>("sessionKept");

    // The row bodies hold the word IPTV, which the test body replaces with the World's server URL,
    // since no server exists yet when the rows are built.
    const QByteArray full = identityJson(QStringLiteral("IPTV"));
    QTest::newRow("no token") << false << true << 200 << full << QStringList{"loading", "failed:-"} << "Old" << 0
                              << true;
    QTest::newRow("backend unreachable") << true << false << 200 << full << QStringList{"loading", "success"}
                                         << "Old" << 0 << true;
    QTest::newRow("server error") << true << true << 503 << QByteArray("{}") << QStringList{"loading", "success"}
                                  << "Old" << 0 << true;
    // A device removed at the backend: its session goes and pairing opens.
    QTest::newRow("token refused 401") << true << true << 401 << QByteArray("{}")
                                       << QStringList{"loading", "failed:-"} << "" << 0 << false;
    QTest::newRow("token refused 403") << true << true << 403 << QByteArray(R"({"message":"revoked"})")
                                       << QStringList{"loading", "failed:-"} << "" << 0 << false;
    QTest::newRow("other refusal") << true << true << 404 << QByteArray("{}") << QStringList{"loading", "success"}
                                   << "Old" << 0 << true;
    QTest::newRow("no IPTV credentials") << true << true << 200 << kIdentityWithoutIptv
                                         << QStringList{"loading", "success"} << "Kitchen" << 0 << true;
    QTest::newRow("full credentials") << true << true << 200 << full << QStringList{"loading", "success"}
                                      << "Living room" << 1 << true;
}

void tst_AccountHolders::savedTokenCheck()
{
    QFETCH(bool, token);
    QFETCH(bool, reachable);
    QFETCH(int, meStatus);
    QFETCH(QByteArray, meBody);
    QFETCH(QStringList, states);
    QFETCH(QString, label);
    QFETCH(int, logins);
    QFETCH(bool, sessionKept);

    World w;
    if (token) QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("tok-1")));
    // Seeds a label and the lock flag, so the test can see which of them the check overwrites or
    // clears.
    w.store->write(QStringLiteral("device_label"), "Old");
    w.store->write(QStringLiteral("device_pin_enabled"), true);
    // Read before the check, so the end of the test can confirm the identifier survives even when
    // the session is dropped.
    const QString identifier = LocaleApi::getOrCreateDeviceIdentifier();
    meBody.replace("IPTV", w.iptv().toUtf8());
    w.server.script("GET", QStringLiteral("/api/devices/me"), ScriptReply::json(meBody, meStatus));
    w.server.script("GET", QStringLiteral("/player_api.php"), ScriptReply::json(loginJson("u1", "pw-1")));
    // Overrides the base URL that the World set, for the unreachable row.
    if (!reachable) BackendClient::setBaseUrl(unreachableAddress());

    DeviceAuthBloc bloc(w.deviceApi);
    Recorder rec(bloc, describe);
    bloc.add(DeviceCheckSavedToken{});
    // Waits until the expected number of states has arrived, then compares the full sequence, so
    // extra or reordered states still fail.
    QTRY_COMPARE(rec.seen.size(), states.size());
    QCOMPARE(rec.seen, states);
    QCOMPARE(LocaleApi::getDeviceLabel().value_or(QString()), label);
    QCOMPARE(w.logins().size(), logins);
    // With no token the check fails without contacting the backend.
    if (!token) QVERIFY(w.server.requests().isEmpty());
    QCOMPARE(LocaleApi::getDeviceToken().has_value(), token && sessionKept);
    // The lock flag stays unless a refreshed identity says otherwise or the session went.
    const bool refreshed = token && reachable && meStatus == 200;
    QCOMPARE(LocaleApi::isDevicePinEnabled(), sessionKept && !refreshed);
    // Re-pairing presents the same device to the backend.
    QCOMPARE(LocaleApi::getOrCreateDeviceIdentifier(), identifier);
}

// The IPTV login reply is delayed 200 ms. The listener reads the stored user at the moment success
// arrives, so the check shows that success is emitted only after the login has finished and the
// user is saved.
void tst_AccountHolders::savedTokenLoginIsAwaitedBeforeSuccess()
{
    World w;
    QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("tok-1")));
    w.server.script("GET", QStringLiteral("/api/devices/me"), ScriptReply::json(identityJson(w.iptv())));
    ScriptReply login = ScriptReply::json(loginJson("u1", "pw-1"));
    login.delayMs = 200;
    w.server.script("GET", QStringLiteral("/player_api.php"), login);

    DeviceAuthBloc bloc(w.deviceApi);
    std::optional<UserModel> userAtSuccess;
    QObject context;
    bool succeeded = false;
    bloc.listen(&context, [&](const DeviceAuthState &s) {
        if (!std::holds_alternative<DeviceAuthSuccess>(s)) return;
        succeeded = true;
        userAtSuccess = LocaleApi::getUser();
    });
    bloc.add(DeviceCheckSavedToken{});
    QTRY_VERIFY(succeeded);

    QVERIFY(userAtSuccess && userAtSuccess->userInfo);
    QCOMPARE(userAtSuccess->userInfo->username, QStringLiteral("u1"));
    const QList<RecordedRequest> logins = w.logins();
    QCOMPARE(logins.size(), 1);
    // The IPTV credentials travel as query parameters of the login request.
    QCOMPARE(logins.first().query, QByteArray("username=u1&password=pw-1"));
}

// A status of 0 marks the unreachable case. The failure texts "pairing_code_invalid" and
// "network_error" match keys in the translation table list. A 4xx reply with a missing or null
// message falls back to "pairing_code_invalid", while a 5xx reply or no connection gives
// "network_error".
void tst_AccountHolders::pairing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("result");

    QTest::newRow("accepted") << 201 << QByteArray("IDENTITY") << "success";
    QTest::newRow("refused with a message") << 422 << QByteArray(R"({"message":"Code expired"})")
                                            << "failed:Code expired";
    QTest::newRow("refused without a message") << 422 << QByteArray("{}") << "failed:pairing_code_invalid";
    QTest::newRow("refused with a null message") << 400 << QByteArray(R"({"message":null})")
                                                 << "failed:pairing_code_invalid";
    QTest::newRow("server error") << 500 << QByteArray("oops") << "failed:network_error";
    QTest::newRow("backend unreachable") << 0 << QByteArray() << "failed:network_error";
}

void tst_AccountHolders::pairing()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, result);

    World w;
    // Swaps the IDENTITY marker in the accepted row for a real identity that points at this
    // World's server.
    body.replace("IDENTITY", identityJson(w.iptv()));
    w.server.script("POST", QStringLiteral("/api/devices/pair"), ScriptReply::json(body, status));
    w.server.script("GET", QStringLiteral("/player_api.php"), ScriptReply::json(loginJson("u1", "pw-1")));
    if (status == 0) BackendClient::setBaseUrl(unreachableAddress());

    DeviceAuthBloc bloc(w.deviceApi);
    Recorder rec(bloc, describe);
    bloc.add(DevicePair{QStringLiteral("ABC123"), QStringLiteral("TV")});
    QTRY_COMPARE(rec.seen.size(), 2);
    QCOMPARE(rec.seen, (QStringList{"loading", result}));
    // A token is stored and an IPTV login is made only when pairing succeeds.
    QCOMPARE(LocaleApi::getDeviceToken().has_value(), result == QLatin1String("success"));
    QCOMPARE(w.logins().size(), result == QLatin1String("success") ? 1 : 0);
}

// The listener snapshots the stored user and token at the moment success is emitted, so both must
// already be saved by then. The test waits on the token, which is set only inside that branch.
void tst_AccountHolders::pairingStoresTokenIdentityAndUser()
{
    World w;
    w.server.script("POST", QStringLiteral("/api/devices/pair"), ScriptReply::json(identityJson(w.iptv()), 201));
    w.server.script("GET", QStringLiteral("/player_api.php"), ScriptReply::json(loginJson("u1", "pw-1")));

    DeviceAuthBloc bloc(w.deviceApi);
    std::optional<UserModel> userAtSuccess;
    std::optional<QString> tokenAtSuccess;
    QObject context;
    bloc.listen(&context, [&](const DeviceAuthState &s) {
        if (!std::holds_alternative<DeviceAuthSuccess>(s)) return;
        userAtSuccess = LocaleApi::getUser();
        tokenAtSuccess = LocaleApi::getDeviceToken();
    });
    bloc.add(DevicePair{QStringLiteral("ABC123"), QString()});
    QTRY_VERIFY(tokenAtSuccess.has_value());

    QCOMPARE(*tokenAtSuccess, QStringLiteral("tok-new"));
    QVERIFY(userAtSuccess && userAtSuccess->userInfo);
    QCOMPARE(userAtSuccess->userInfo->password, QStringLiteral("pw-1"));
    QCOMPARE(LocaleApi::getDeviceLabel(), std::optional<QString>(QStringLiteral("Living room")));

    const QList<RecordedRequest> pairs = w.server.requestsTo(QStringLiteral("/api/devices/pair"));
    QCOMPARE(pairs.size(), 1);
    const QByteArray identifier = LocaleApi::getOrCreateDeviceIdentifier().toUtf8();
    // The identifier created for this device is 16 characters long.
    QCOMPARE(identifier.size(), 16);
    // The pairing body must carry the identifier exactly as stored, alongside the pairing code.
    const QByteArray sentIdentifier = "\"device_identifier\":\"" + identifier + '"';
    QVERIFY(pairs.first().body.contains(sentIdentifier));
    QVERIFY(pairs.first().body.contains("\"pairing_code\":\"ABC123\""));
    QCOMPARE(w.logins().size(), 1);
    QCOMPARE(w.logins().first().query, QByteArray("username=u1&password=pw-1"));
}

void tst_AccountHolders::pairingWhoseTokenCannotBeSealedFails()
{
    World w;
    w.server.script("POST", QStringLiteral("/api/devices/pair"), ScriptReply::json(identityJson(w.iptv()), 201));
    w.server.script("GET", QStringLiteral("/player_api.php"), ScriptReply::json(loginJson("u1", "pw-1")));
    // The protector's key cannot be made: its folder would lie below a plain file.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Protector::setKeyFolder(dir.filePath(QStringLiteral("file/keys")));

    DeviceAuthBloc bloc(w.deviceApi);
    Recorder rec(bloc, describe);
    bloc.add(DevicePair{QStringLiteral("ABC123"), QString()});
    QTRY_COMPARE_WITH_TIMEOUT(rec.seen.size(), 2, 20000);
    // A token that cannot be protected turns a backend-accepted pairing into a failure.
    QCOMPARE(rec.seen, (QStringList{"loading", "failed:pairing_not_saved"}));
    // Nothing of a half pairing stays: no token, no identity, no IPTV login.
    QVERIFY(!w.store->contains(QStringLiteral("device_token")));
    QCOMPARE(LocaleApi::getDeviceLabel(), std::nullopt);
    QCOMPARE(w.logins().size(), 0);
    // The failure is also logged with this prefix.
    QVERIFY(w.log.lines.join(QLatin1Char('\n')).contains(QStringLiteral("Error save device token: ")));
}

// The first reply is delayed 400 ms and the second comes back at once. The states show that a
// second event starts while the first is still pending, and each result is emitted when it
// completes. The older request's failure therefore arrives last and stays as the final state.
void tst_AccountHolders::overlappingPairsArriveInCompletionOrder()
{
    World w;
    ScriptReply slow = ScriptReply::json(R"({"message":"first"})", 422);
    slow.delayMs = 400;
    w.server.script("POST", QStringLiteral("/api/devices/pair"),
                    QList<ScriptReply>{slow, ScriptReply::json(R"({"message":"second"})", 422)});

    DeviceAuthBloc bloc(w.deviceApi);
    Recorder rec(bloc, describe);
    bloc.add(DevicePair{QStringLiteral("AAAAAA"), QString()});
    // The first request must take the slow reply.
    QTRY_COMPARE(w.server.requests().size(), 1);
    bloc.add(DevicePair{QStringLiteral("BBBBBB"), QString()});
    QTRY_COMPARE(rec.seen.size(), 4);
    QCOMPARE(rec.seen, (QStringList{"loading", "loading", "failed:second", "failed:first"}));
    QCOMPARE(describe(*bloc.state()), QStringLiteral("failed:first"));
}

// The bloc is built with placement new in a local byte buffer. After its destructor runs, the
// buffer is filled with a fixed byte. The first reply, 300 ms, reaches the destroyed bloc's
// pending handler, which must not write into that memory or raise an uncaught error.
void tst_AccountHolders::holderDestroyedWhileItsHandlerAwaitsStaysUntouched()
{
    World w;
    ScriptReply first = ScriptReply::json(R"({"message":"first"})", 422);
    first.delayMs = 300;
    ScriptReply second = ScriptReply::json(R"({"message":"second"})", 422);
    second.delayMs = 900;
    w.server.script("POST", QStringLiteral("/api/devices/pair"), QList<ScriptReply>{first, second});

    // The holder lives in storage the test owns, so that a write through the dead holder shows:
    // after its destruction the storage is filled with a pattern that must stay as it is.
    alignas(DeviceAuthBloc) unsigned char storage[sizeof(DeviceAuthBloc)];
    auto *doomed = new (storage) DeviceAuthBloc(w.deviceApi);
    doomed->add(DevicePair{QStringLiteral("AAAAAA"), QString()});
    // Destroys the bloc only after its request has reached the server, so its handler is really
    // waiting on a reply.
    QTRY_COMPARE_WITH_TIMEOUT(w.server.requests().size(), 1, 20000);
    doomed->~DeviceAuthBloc();
    std::memset(storage, 0xA5, sizeof storage);

    // A later pairing whose reply comes after the first one's: once it is in, the first reply
    // has reached the destroyed holder's handler.
    DeviceAuthBloc witness(w.deviceApi);
    Recorder rec(witness, describe);
    witness.add(DevicePair{QStringLiteral("BBBBBB"), QString()});
    QTRY_COMPARE_WITH_TIMEOUT(rec.seen, (QStringList{"loading", "failed:second"}), 20000);
    QVERIFY(std::all_of(std::begin(storage), std::end(storage), [](unsigned char b) { return b == 0xA5; }));
    QVERIFY(!w.log.lines.join(QLatin1Char('\n')).contains(QStringLiteral("Uncaught error")));
}

// Both accounts use the same IPTV route, so a catalogue kept from account A would be returned for
// B unless signing out or a new pairing drops the memo.
void tst_AccountHolders::newPairingAfterSignOutLoadsItsOwnCatalogue()
{
    World w;
    const QString pair = QStringLiteral("/api/devices/pair");
    const QString iptv = QStringLiteral("/player_api.php");
    DeviceAuthBloc bloc(w.deviceApi);
    Recorder rec(bloc, describe);
    IpTvApi api;

    // Account A, and its catalogue in the memo.
    w.server.script("POST", pair, ScriptReply::json(identityJson(w.iptv(), "ua", "pa"), 201));
    w.server.script("GET", iptv, ScriptReply::json(loginJson("ua", "pa")));
    bloc.add(DevicePair{QStringLiteral("AAAAAA"), QString()});
    QTRY_COMPARE(rec.seen.size(), 2);
    // Scripted after pairing, so the login and catalogue replies on one route come back in this
    // order.
    w.server.script("GET", iptv, ScriptReply::json(R"([{"name":"A channel","stream_id":1}])"));
    // `QCoro::waitFor` runs the coroutine to completion inside this synchronous test.
    QList<ChannelLive> channels = QCoro::waitFor(api.getAllLiveChannels());
    QCOMPARE(channels.size(), 1);
    QCOMPARE(channels.first().name, QStringLiteral("A channel"));

    // Sign-out, then account B on the same IPTV server.
    LocaleApi::clearDeviceSession();
    w.server.script("POST", pair, ScriptReply::json(identityJson(w.iptv(), "ub", "pb"), 201));
    w.server.script("GET", iptv, ScriptReply::json(loginJson("ub", "pb")));
    bloc.add(DevicePair{QStringLiteral("BBBBBB"), QString()});
    QTRY_COMPARE(rec.seen.size(), 4);
    QCOMPARE(rec.seen.last(), QStringLiteral("success"));
    w.server.script("GET", iptv, ScriptReply::json(R"([{"name":"B channel","stream_id":2}])"));
    channels = QCoro::waitFor(api.getAllLiveChannels());
    QCOMPARE(channels.size(), 1);
    QCOMPARE(channels.first().name, QStringLiteral("B channel"));

    // Clearing the session itself forgets the memo: the same user stored again loads afresh.
    const std::optional<UserModel> user = LocaleApi::getUser();
    QVERIFY(user);
    LocaleApi::clearDeviceSession();
    QVERIFY(LocaleApi::saveUser(*user));
    w.server.clear();
    w.server.script("GET", iptv, ScriptReply::json(R"([{"name":"B again","stream_id":3}])"));
    channels = QCoro::waitFor(api.getAllLiveChannels());
    QCOMPARE(w.server.requests().size(), 1);
    QCOMPARE(channels.first().name, QStringLiteral("B again"));
}

// With no stored user the bloc fails and asks for no orientation change. After a user is saved,
// success carries that user and asks for landscape exactly once.
void tst_AccountHolders::getUser()
{
    World w;
    int landscapeRequests = 0;
    OrientationRequest::setHandler([&] { ++landscapeRequests; });
    AuthBloc bloc;
    Recorder rec(bloc, describeAuth);

    bloc.add(AuthGetUser{});
    QTRY_COMPARE(rec.seen.size(), 2);
    QCOMPARE(rec.seen, (QStringList{"loading", "failed"}));
    QCOMPARE(landscapeRequests, 0);

    UserModel user;
    user.userInfo = UserInfo();
    user.userInfo->username = QStringLiteral("u1");
    user.userInfo->password = QStringLiteral("pw-1");
    user.serverInfo = ServerInfo();
    user.serverInfo->serverUrl = QStringLiteral("http://iptv.example");
    QVERIFY(LocaleApi::saveUser(user));
    bloc.add(AuthGetUser{});
    QTRY_COMPARE(rec.seen.size(), 4);
    QCOMPARE(rec.seen.mid(2), (QStringList{"loading", "success:u1"}));
    QCOMPARE(std::get<AuthSuccess>(*bloc.state()).user, user);
    QCOMPARE(landscapeRequests, 1);

    // A stored user that cannot be read counts as none.
    w.store->write(QStringLiteral("user"), "not an object");
    bloc.add(AuthGetUser{});
    QTRY_COMPARE(rec.seen.size(), 6);
    QCOMPARE(rec.seen.mid(4), (QStringList{"loading", "failed"}));
}

// The UNREACHABLE body marks the row that points the backend at a closed address. With no token,
// the bloc fails with "invalid_credentials" before sending any request.
void tst_AccountHolders::familyMembers_data()
{
    QTest::addColumn<bool>("token");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("result");

    QTest::newRow("no token") << false << kMembers << "failed:invalid_credentials";
    QTest::newRow("two children") << true << kMembers << "success:Lina,Omar";
    QTest::newRow("no children yet") << true << QByteArray(R"({"family_members":[]})") << "success:";
    QTest::newRow("backend unreachable") << true << QByteArray("UNREACHABLE") << "failed:network_error";
}

void tst_AccountHolders::familyMembers()
{
    QFETCH(bool, token);
    QFETCH(QByteArray, body);
    QFETCH(QString, result);

    World w;
    if (token) QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("tok-1")));
    w.server.script("GET", QStringLiteral("/api/family-members"), ScriptReply::json(body));
    const bool reachable = body != "UNREACHABLE";
    if (!reachable) BackendClient::setBaseUrl(unreachableAddress());

    FamilyMembersBloc bloc(w.deviceApi);
    Recorder rec(bloc, describeMembers);
    bloc.add(LoadFamilyMembers{});
    QTRY_COMPARE(rec.seen.size(), 2);
    QCOMPARE(rec.seen, (QStringList{"loading", result}));
    // Unreachable rows stop here, because their requests never reach the World's server.
    if (!reachable) return;
    QCOMPARE(w.server.requests().size(), token ? 1 : 0);
    // The saved token is sent as a bearer token.
    if (token) QCOMPARE(w.server.requests().first().header("Authorization"), QByteArray("Bearer tok-1"));
}

// Unlike pairing, a refusal without a message falls back to "network_error", and a missing token
// fails with "invalid_credentials" without any request.
void tst_AccountHolders::enterMember_data()
{
    QTest::addColumn<bool>("token");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("result");

    QTest::newRow("no token") << false << true << 200 << QByteArray() << "failed:invalid_credentials";
    QTest::newRow("entered") << true << true << 200 << QByteArray(R"({"family_member":{"id":7,"name":"Lina"}})")
                             << "entered:Lina";
    QTest::newRow("refused with a message") << true << true << 403 << QByteArray(R"({"message":"Wrong PIN"})")
                                            << "failed:Wrong PIN";
    QTest::newRow("refused without a message") << true << true << 403 << QByteArray("{}") << "failed:network_error";
    QTest::newRow("backend unreachable") << true << false << 200 << QByteArray() << "failed:network_error";
}

void tst_AccountHolders::enterMember()
{
    QFETCH(bool, token);
    QFETCH(bool, reachable);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, result);

    World w;
    if (token) QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("tok-1")));
    w.server.script("POST", QStringLiteral("/api/family-members/7/enter"), ScriptReply::json(body, status));
    if (!reachable) BackendClient::setBaseUrl(unreachableAddress());

    FamilyMemberEntryBloc bloc(w.deviceApi);
    Recorder rec(bloc, describeEntry);
    bloc.add(EnterFamilyMember{7, QStringLiteral("1234")});
    QTRY_COMPARE(rec.seen.size(), 2);
    QCOMPARE(rec.seen, (QStringList{"entering", result}));
    if (!token) QVERIFY(w.server.requests().isEmpty());
    // The PIN travels as a JSON body on the enter route.
    const QByteArray pinBody = "{\"pin\":\"1234\"}";
    if (token && reachable) QCOMPARE(w.server.requests().value(0).body, pinBody);
}

// A member entry with no PIN sends an empty JSON object.
void tst_AccountHolders::resetNeedsNoRequest()
{
    World w;
    QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("tok-1")));
    w.server.script("POST", QStringLiteral("/api/family-members/7/enter"),
                    ScriptReply::json(R"({"message":"Wrong PIN"})", 403));
    FamilyMemberEntryBloc bloc(w.deviceApi);
    Recorder rec(bloc, describeEntry);
    bloc.add(EnterFamilyMember{7, std::nullopt});
    QTRY_COMPARE(rec.seen.size(), 2);
    QCOMPARE(w.server.requests().value(0).body, QByteArray("{}"));

    bloc.add(ResetFamilyMemberEntry{});
    // Compared without waiting right after `add`, so the reset to "initial" is emitted within that
    // call, and no further request is sent.
    QCOMPARE(rec.seen, (QStringList{"entering", "failed:Wrong PIN", "initial"}));
    QCOMPARE(w.server.requests().size(), 1);
}

void tst_AccountHolders::selectedChildEmitsEveryChange()
{
    SelectedChildCubit cubit;
    // The cubit starts with no member, and the listener is not given that starting state: the
    // first recorded word comes from the first `select`.
    QVERIFY(!cubit.state()->member);
    QStringList seen;
    QObject context;
    cubit.listen(&context, [&](const SelectedChildState &s) { seen << (s.member ? s.member->name : QStringLiteral("-")); });

    cubit.select(member(7, QStringLiteral("Lina")));
    cubit.select(member(8, QStringLiteral("Omar")));
    cubit.clear();
    cubit.clear();
    // Every call emits, so clearing twice records "-" twice.
    QCOMPARE(seen, (QStringList{"Lina", "Omar", "-", "-"}));
    QVERIFY(!cubit.state()->member);
}

// Exit is allowed while no child is selected, forbidden while the selected child cannot close the
// app, and allowed again after `clear`. Destroying the cubit while such a child is still selected
// also ends the restriction.
void tst_AccountHolders::selectedChildDecidesExit()
{
    QVERIFY(ExitPermission::isExitAllowed());
    {
        SelectedChildCubit cubit;
        QVERIFY(ExitPermission::isExitAllowed());
        cubit.select(member(7, QStringLiteral("Lina"), false));
        QVERIFY(!ExitPermission::isExitAllowed());
        cubit.select(member(8, QStringLiteral("Omar"), true));
        QVERIFY(ExitPermission::isExitAllowed());
        cubit.select(member(7, QStringLiteral("Lina"), false));
        cubit.clear();
        QVERIFY(ExitPermission::isExitAllowed());
        cubit.select(member(7, QStringLiteral("Lina"), false));
    }
    // A cubit that is gone forbids nothing.
    QVERIFY(ExitPermission::isExitAllowed());
}

// Runs the suite without a GUI. The moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(tst_AccountHolders)
#include "tst_AccountHolders.moc"
