/*
 * Tests how LocaleApi stores the IPTV user record and the device identity in the default store. A
 * UserModel built from a sample reply is saved, its password is checked to be sealed in memory and
 * on disk, and the record is read back after a reopen. Stored values of the wrong shape must read
 * as nullopt, log one error and stay in the store. init and cleanup route DebugLog output into
 * m_lines and clear DebugLog's secrets around every test, so each test starts with an empty log
 * and no redaction state. The last test feeds DeviceIdentity replies through saveDeviceIdentity
 * and compares the exact store content.
 */
#include "platform/core/DebugLog.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Protector.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/DeviceIdentity.h"
#include "repository/models/JsonReaders.h"
#include "repository/models/UserModel.h"
#include "support/TempStore.h"

#include <QTest>

// The device identity and the IPTV user in the default store container.
class tst_LocaleApiRecords final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void savedUserReadsBackWithItsPasswordSealed();
    void passwordIsASecretOnceRead();
    void storedUserThatDoesNotRead_data();
    void storedUserThatDoesNotRead();
    void plainPasswordIsTakenAndSealed();
    void userWithoutAccountPart();
    void saveWithoutStoreFails();
    void identityEntries_data();
    void identityEntries();

private:
    // Collects every line DebugLog emits during the current test; tests count its entries to count
    // logged errors.
    QStringList m_lines;
};

namespace {
// Searched for verbatim in files and log lines, so any trace of the plain password is caught.
const char *kPassword = "Pa55&w=rd";

// The base URL passed to fromJson becomes the record's server URL; later tests expect serverUrl to
// equal it rather than the url and port of the reply.
UserModel sampleUser()
{
    const auto user = JsonReaders::parseDocument(
        QByteArray(R"({"user_info": {"username": "kid", "password": ")") + kPassword
            + R"(", "auth": 1, "exp_date": null, "allowed_output_formats": ["ts"]},
              "server_info": {"url": "iptv.test", "port": "8080"}})",
        [](JsonReaders::Element e) { return UserModel::fromJson(e, QStringLiteral("http://iptv.test:8080")); });
    return *user;
}

KeyValueStore::Json parse(const QByteArray &text) { return KeyValueStore::Json::parse(text.toStdString()); }
} // namespace

void tst_LocaleApiRecords::init()
{
    m_lines.clear();
    DebugLog::clearSecrets();
    // cleanup replaces this sink with an empty one, so output after the test no longer reaches
    // m_lines.
    DebugLog::setSink([this](const QString &line) { m_lines.append(line); });
}

void tst_LocaleApiRecords::cleanup()
{
    DebugLog::setSink({});
    DebugLog::clearSecrets();
}

void tst_LocaleApiRecords::savedUserReadsBackWithItsPasswordSealed()
{
    TempStore temp;
    KeyValueStore *app = temp.awaitOpen();
    const UserModel user = sampleUser();
    QVERIFY(LocaleApi::saveUser(user));

    // Reads the raw stored tree rather than going through getUser, to see the password as it is
    // kept.
    const KeyValueStore::Json stored = app->read(QStringLiteral("user"));
    const QString sealed = QString::fromStdString(stored["user_info"]["password"].get<std::string>());
    QVERIFY(Protector::isProtected(sealed));
    // Everything but the password stays in the written form.
    KeyValueStore::Json expected = user.toJson();
    // The expected tree is the user's own toJson with only the password swapped for the sealed
    // text, so equal dumps show that no other field changed.
    expected["user_info"]["password"] = sealed.toStdString();
    QCOMPARE(QString::fromStdString(stored.dump()), QString::fromStdString(expected.dump()));

    temp.flush();
    QVERIFY(!temp.readFile(QStringLiteral("app.gs")).contains(kPassword));
    QVERIFY(!temp.readFile(QStringLiteral("app.bak")).contains(kPassword));

    temp.reopenAll();
    temp.awaitOpen();
    const std::optional<UserModel> back = LocaleApi::getUser();
    QVERIFY(back);
    // After a full reload the record equals the original and the password is plain again, so the
    // seal opens after reopening.
    QCOMPARE(*back, user);
    QCOMPARE(back->userInfo->password, kPassword);
    QCOMPARE(back->serverInfo->serverUrl, "http://iptv.test:8080");
    // No line is logged across the whole save, flush and reload cycle.
    QVERIFY(m_lines.isEmpty());
}

void tst_LocaleApiRecords::passwordIsASecretOnceRead()
{
    TempStore temp;
    temp.awaitOpen();
    QVERIFY(LocaleApi::saveUser(sampleUser()));
    // Saving registers the password as a DebugLog secret, so redact hides it.
    QVERIFY(!DebugLog::redact(QStringLiteral("login with %1").arg(kPassword)).contains(kPassword));

    // Clearing the secrets means getUser must register the password again when it opens the seal.
    DebugLog::clearSecrets(); // as in a new process
    QVERIFY(LocaleApi::getUser());
    // debugLog output reaches the sink already redacted, so the one captured line lacks the
    // password.
    debugLog(QStringLiteral("request failed: password=%1").arg(kPassword));
    QCOMPARE(m_lines.size(), 1);
    QVERIFY2(!m_lines[0].contains(kPassword), qPrintable(m_lines[0]));
}

void tst_LocaleApiRecords::storedUserThatDoesNotRead_data()
{
    // Every row but "absent" is raw JSON written as the user entry; the @DAMAGED@ marker is
    // replaced below by a seal that no longer opens.
    QTest::addColumn<QByteArray>("stored"); // empty: the key is absent
    QTest::addColumn<int>("lines");
    QTest::newRow("absent") << QByteArray() << 0;
    QTest::newRow("a text") << QByteArray(R"("user")") << 1;
    QTest::newRow("null") << QByteArray("null") << 1;
    QTest::newRow("a list") << QByteArray("[]") << 1;
    QTest::newRow("no server part") << QByteArray(R"({"user_info": {"username": "u", "password": "p"}})") << 1;
    QTest::newRow("server part null") << QByteArray(R"({"user_info": null, "server_info": null})") << 1;
    QTest::newRow("no server address") << QByteArray(R"({"user_info": null, "server_info": {"url": "h"}})") << 1;
    QTest::newRow("server address null") << QByteArray(R"({"server_info": {"server_url": null}})") << 1;
    QTest::newRow("server part a text") << QByteArray(R"({"server_info": "h"})") << 1;
    QTest::newRow("record fails") << QByteArray(R"({"user_info": {"exp_date": 5}, "server_info": {"server_url": "h"}})") << 1;
    QTest::newRow("sealed for another key") << QByteArray(R"({"user_info": {"password": "@DAMAGED@"}, "server_info": {"server_url": "h"}})") << 1;
}

void tst_LocaleApiRecords::storedUserThatDoesNotRead()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, lines);
    TempStore temp;
    KeyValueStore *app = temp.awaitOpen();
    if (!stored.isEmpty()) {
        // A fresh seal of "secret" has its middle character flipped between A and B, so for a
        // 20-character seal index 10 changes. The value still looks sealed but no longer opens.
        QString sealed = Protector::protect(QStringLiteral("secret"));
        sealed[sealed.size() / 2] = sealed[sealed.size() / 2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        stored.replace("@DAMAGED@", sealed.toUtf8());
        app->write(QStringLiteral("user"), parse(stored));
    }
    // Every row yields nullopt; the absent key logs nothing, and each other row logs exactly one
    // read error.
    QCOMPARE(LocaleApi::getUser(), std::nullopt);
    QCOMPARE(m_lines.size(), lines);
    if (lines)
        QVERIFY2(m_lines[0].startsWith(QLatin1String("Error read User: ")), qPrintable(m_lines[0]));
    // A failed read leaves the stored value alone.
    if (!stored.isEmpty())
        QVERIFY(app->contains(QStringLiteral("user")));
}

void tst_LocaleApiRecords::plainPasswordIsTakenAndSealed()
{
    TempStore temp;
    KeyValueStore *app = temp.awaitOpen();
    // The password is stored unsealed on purpose. The read returns it plain, rewrites it sealed in
    // the store, and a second read returns an equal record without logging.
    app->write(QStringLiteral("user"),
               parse(R"({"user_info": {"username": "u", "password": "plain-pw"}, "server_info": {"server_url": "http:s:1"}})"));
    const std::optional<UserModel> user = LocaleApi::getUser();
    QVERIFY(user);
    QCOMPARE(user->userInfo->password, "plain-pw");
    QCOMPARE(user->serverInfo->serverUrl, "http:s:1");
    const QString now = QString::fromStdString(app->read(QStringLiteral("user"))["user_info"]["password"].get<std::string>());
    QVERIFY(Protector::isProtected(now));
    QCOMPARE(LocaleApi::getUser(), user);
    QVERIFY(m_lines.isEmpty());
}

void tst_LocaleApiRecords::userWithoutAccountPart()
{
    // The IPTV client reports the missing account part itself; the store just hands it over.
    TempStore temp;
    temp.awaitOpen();
    UserModel user = sampleUser();
    // With the account part removed, the record still saves and reads back equal, so its absence
    // is no read error.
    user.userInfo.reset();
    QVERIFY(LocaleApi::saveUser(user));
    QCOMPARE(LocaleApi::getUser(), std::optional<UserModel>(user));
}

void tst_LocaleApiRecords::saveWithoutStoreFails()
{
    TempStore temp; // nothing opened
    // Nothing is open, so the save fails with one save-error line and the later read finds
    // nothing.
    QVERIFY(!LocaleApi::saveUser(sampleUser()));
    QCOMPARE(m_lines.size(), 1);
    QVERIFY(m_lines[0].startsWith(QLatin1String("Error save User: ")));
    QCOMPARE(LocaleApi::getUser(), std::nullopt);
}

void tst_LocaleApiRecords::identityEntries_data()
{
    // Each row pairs a DeviceIdentity reply with the exact store content saveDeviceIdentity must
    // write.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("entries");
    // device_token and device_id from the reply are not written. pin_enabled lands under
    // device_pin_enabled. The expiry at 10:00 +01:00 is stored as 09:00 UTC with milliseconds,
    // since 10 − 1 = 9.
    QTest::newRow("full") << QByteArray(
        R"({"device_token": "t", "device_id": 1, "device_label": "Salon", "device_avatar_url": "a.png", "owner_name": "Sara",
            "iptv_expires_at": "2026-02-01 10:00:00+01:00", "pin_enabled": true})")
        << QByteArray(R"({"device_label":"Salon","device_avatar_url":"a.png","device_pin_enabled":true,"owner_name":"Sara",)"
                      R"("iptv_expires_at":"2026-02-01T09:00:00.000Z"})");
    // Missing fields are written as explicit nulls and the PIN flag as false; the unparseable
    // expiry "soon" is stored as null.
    QTest::newRow("nulls") << QByteArray(R"({"device_token": "t", "device_id": 1, "iptv_expires_at": "soon"})")
        << QByteArray(R"({"device_label":null,"device_avatar_url":null,"device_pin_enabled":false,"owner_name":null,)"
                      R"("iptv_expires_at":null})");
}

void tst_LocaleApiRecords::identityEntries()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, entries);
    TempStore temp;
    KeyValueStore *app = temp.awaitOpen();
    const auto identity = JsonReaders::parseObject<DeviceIdentity>(reply);
    QVERIFY2(identity, qPrintable(identity.error()));
    LocaleApi::saveDeviceIdentity(*identity);
    // The compare covers the whole content dump, so both the key order and the absence of extra
    // keys are checked.
    QCOMPARE(QString::fromStdString(app->content().dump()), QString::fromUtf8(entries));

    // Each getter must agree with the field it was saved from.
    QCOMPARE(LocaleApi::getDeviceLabel(), identity->deviceLabel);
    QCOMPARE(LocaleApi::getDeviceAvatarUrl(), identity->deviceAvatarUrl);
    QCOMPARE(LocaleApi::getOwnerName(), identity->ownerName);
    QCOMPARE(LocaleApi::isDevicePinEnabled(), identity->pinEnabled);
    QCOMPARE(LocaleApi::getIptvExpiresAt(), identity->iptvExpiresAt);
    QVERIFY(m_lines.isEmpty());
}

QTEST_GUILESS_MAIN(tst_LocaleApiRecords)
#include "tst_LocaleApiRecords.moc"
