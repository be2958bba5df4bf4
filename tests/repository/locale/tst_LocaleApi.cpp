/*
 * Exercises LocaleApi's device-session entries against a throwaway store that TempStore opens,
 * seeds, flushes and reopens. Each test seeds the store in one of two ways: through KeyValueStore
 * writes, or by writing the raw app.gs file before awaitOpen so the store loads it as found. It
 * then calls the static LocaleApi functions and checks both their results and the bytes left on
 * disk. The device token must be sealed in both files, read back after reopening, and yield
 * nullopt with one logged line when the stored value cannot be read. The other tests cover the
 * device identifier, session clearing, the PIN flag, identity texts and the IPTV expiry parse, and
 * what each call does when no store is open.
 */
#include "platform/core/DebugLog.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Protector.h"
#include "repository/locale/LocaleApi.h"
#include "support/LogCapture.h"
#include "support/TempStore.h"

#include <QRegularExpression>
#include <QTest>

using Json = KeyValueStore::Json;

namespace {
// Wraps a literal as an engaged optional so QCOMPARE can match it against the getters'
// std::optional results; it never yields nullopt.
std::optional<QString> text(const char *value) { return QString::fromUtf8(value); }
} // namespace

class tst_LocaleApi final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deviceTokenRoundTrip();
    void deviceTokenNeverStandsInClear();
    void unreadableDeviceToken_data();
    void unreadableDeviceToken();
    void plainDeviceTokenIsReadAndSealed();
    void failedProtectionSavesNothing();
    void withoutOpenStore();
    void deviceIdentifier();
    void clearDeviceSessionKeepsTheRest();
    void devicePinFlag_data();
    void devicePinFlag();
    void identityTexts();
    void iptvExpiry_data();
    void iptvExpiry();
};

// A second save replaces the first. Clearing removes the device_token key outright rather than
// storing null, and the unrelated language_code entry written beforehand survives.
void tst_LocaleApi::deviceTokenRoundTrip()
{
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    store->write(QStringLiteral("language_code"), "en_US");
    // Before any save the absent key reads as nullopt, not as an empty text.
    QCOMPARE(LocaleApi::getDeviceToken(), std::nullopt);

    QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("token-1")));
    QCOMPARE(LocaleApi::getDeviceToken(), text("token-1"));
    QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("token-2")));
    QCOMPARE(LocaleApi::getDeviceToken(), text("token-2"));

    QVERIFY(LocaleApi::clearDeviceToken());
    QCOMPARE(LocaleApi::getDeviceToken(), std::nullopt);
    QVERIFY(!store->contains(QStringLiteral("device_token")));
    QCOMPARE(store->readText(QStringLiteral("language_code")), text("en_US"));
}

void tst_LocaleApi::deviceTokenNeverStandsInClear()
{
    // The token holds a quote, a slash and a backslash, so its JSON-escaped form differs from its
    // raw UTF-8 form; both forms are searched for below.
    const QString token = QStringLiteral(R"(eyJhbGciOi.J9"/\x+y=)");
    TempStore temp;
    temp.awaitOpen();
    QVERIFY(LocaleApi::saveDeviceToken(token));
    // flush writes the pending state to app.gs and app.bak, so the file checks below see the save.
    temp.flush();
    // A Json string dumps as its escaped text wrapped in quotes; mid(1, size - 2) drops both
    // quotes, so a 12-byte dump keeps bytes 1 to 10.
    QByteArray escaped = QByteArray::fromStdString(Json(token.toStdString()).dump());
    escaped = escaped.mid(1, escaped.size() - 2);
    for (const QString &file : {QStringLiteral("app.gs"), QStringLiteral("app.bak")}) {
        const QByteArray bytes = temp.readFile(file);
        // The key name must appear, which proves the entry reached each file, while no form of the
        // token does.
        QVERIFY(bytes.contains("device_token"));
        QVERIFY(!bytes.contains(token.toUtf8()));
        QVERIFY(!bytes.contains(escaped));
        // The token's first ten characters are checked on their own, so a value that keeps only a
        // prefix in clear also fails.
        QVERIFY(!bytes.contains("eyJhbGciOi"));
    }
    // Reopening reloads from disk, so the final compare proves that the sealed form reads back to
    // the original token.
    temp.reopenAll();
    temp.awaitOpen();
    QCOMPARE(LocaleApi::getDeviceToken(), std::optional<QString>(token));
}

// Each row is the raw JSON placed as the device_token value: values that are not text, null, and
// texts carrying a seal prefix whose body does not open.
void tst_LocaleApi::unreadableDeviceToken_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("number") << QByteArray("5");
    QTest::newRow("object") << QByteArray(R"({"a":1})");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("damaged seal") << QByteArray(R"("enc1:AAAA")");
    QTest::newRow("sealed on another system") << QByteArray(R"("dpapi1:AAAA")");
}

void tst_LocaleApi::unreadableDeviceToken()
{
    QFETCH(QByteArray, stored);
    TempStore temp;
    temp.writeFile(QStringLiteral("app.gs"), "{\"device_token\":" + stored + "}");
    temp.awaitOpen();
    // Exactly one line with the read-error prefix is expected, and the getter returns nullopt
    // rather than the raw stored value.
    LogCapture log;
    QCOMPARE(LocaleApi::getDeviceToken(), std::nullopt);
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines.first().startsWith(QLatin1String("Error read device token: ")), qPrintable(log.lines.first()));
}

// A token stored unsealed is returned as is and is rewritten sealed as a side effect of the read.
// After flush neither file holds the plain text, yet a second read still returns it.
void tst_LocaleApi::plainDeviceTokenIsReadAndSealed()
{
    TempStore temp;
    temp.writeFile(QStringLiteral("app.gs"), R"({"device_token":"plain-token-77"})");
    temp.awaitOpen();
    QCOMPARE(LocaleApi::getDeviceToken(), text("plain-token-77"));
    temp.flush();
    QVERIFY(!temp.readFile(QStringLiteral("app.gs")).contains("plain-token-77"));
    QVERIFY(!temp.readFile(QStringLiteral("app.bak")).contains("plain-token-77"));
    QCOMPARE(LocaleApi::getDeviceToken(), text("plain-token-77"));
}

void tst_LocaleApi::failedProtectionSavesNothing()
{
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    // The first save uses the default key folder, so old-token is stored before protection is made
    // to fail.
    QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("old-token")));
    temp.writeFile(QStringLiteral("blocker"), "x");
    // A fresh key would be needed, but its folder cannot be made below a plain file.
    Protector::setKeyFolder(temp.path(QStringLiteral("blocker/keys")));
    LogCapture log;
    // The save returns false and logs one line with the save-error prefix.
    QVERIFY(!LocaleApi::saveDeviceToken(QStringLiteral("new-token")));
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(log.lines.first().startsWith(QLatin1String("Error save device token: ")));
    // The whole in-memory content is searched, so the plain text of new-token never reached the
    // store.
    QVERIFY(store->content().dump().find("new-token") == std::string::npos);
}

// The TempStore is never opened, so every call finds no store. The three token calls each log one
// line, in call order. The later calls must fall back to false and nullopt, and clearDeviceSession
// must simply return.
void tst_LocaleApi::withoutOpenStore()
{
    TempStore temp;
    LogCapture log;
    QVERIFY(!LocaleApi::saveDeviceToken(QStringLiteral("t")));
    QVERIFY(!LocaleApi::clearDeviceToken());
    QCOMPARE(LocaleApi::getDeviceToken(), std::nullopt);
    QCOMPARE(log.lines.size(), 3);
    QVERIFY(log.lines.at(0).startsWith(QLatin1String("Error save device token: ")));
    QVERIFY(log.lines.at(1).startsWith(QLatin1String("Error clear device token: ")));
    QVERIFY(log.lines.at(2).startsWith(QLatin1String("Error read device token: ")));
    QVERIFY(!LocaleApi::isDevicePinEnabled());
    QCOMPARE(LocaleApi::getDeviceLabel(), std::nullopt);
    LocaleApi::clearDeviceSession();
}

void tst_LocaleApi::deviceIdentifier()
{
    // Sixteen lowercase hexadecimal characters and nothing else.
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{16}$"));
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    temp.flush();
    // The save count is taken after a flush, so the next compare shows that creating the
    // identifier caused no save of its own.
    const int saves = store->saveCount();

    const QString id = LocaleApi::getOrCreateDeviceIdentifier();
    QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
    // In memory at once, on disk with the next save.
    QCOMPARE(store->readText(QStringLiteral("device_identifier")), std::optional<QString>(id));
    QCOMPARE(store->saveCount(), saves);
    // A second call returns the stored value rather than drawing a new one.
    QCOMPARE(LocaleApi::getOrCreateDeviceIdentifier(), id);
    temp.flush();
    QVERIFY(temp.readFile(QStringLiteral("app.gs")).contains(id.toLatin1()));

    // clearDeviceSession keeps the identifier, and the identifier also survives a flush and a
    // reload from disk.
    LocaleApi::clearDeviceSession();
    QCOMPARE(LocaleApi::getOrCreateDeviceIdentifier(), id);
    temp.flush();
    temp.reopenAll();
    temp.awaitOpen();
    QCOMPARE(LocaleApi::getOrCreateDeviceIdentifier(), id);

    // Another installation draws another identifier.
    TempStore other;
    other.awaitOpen();
    // The second store holds no identifier yet, so a fresh one is drawn, and it must differ from
    // the first.
    const QString second = LocaleApi::getOrCreateDeviceIdentifier();
    QVERIFY(form.match(second).hasMatch());
    QVERIFY(second != id);
}

void tst_LocaleApi::clearDeviceSessionKeepsTheRest()
{
    TempStore temp;
    KeyValueStore *app = temp.awaitOpen();
    // A second store named favorites sits next to the default one, to show that clearing the
    // session touches only the default store.
    KeyValueStore *favorites = temp.awaitOpen(QStringLiteral("favorites"));
    favorites->write(QStringLiteral("favorites_x"), Json::array({1}));
    QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("tok")));
    const QString id = LocaleApi::getOrCreateDeviceIdentifier();
    app->write(QStringLiteral("device_label"), "Living room");
    app->write(QStringLiteral("device_avatar_url"), "http://x/a.png");
    app->write(QStringLiteral("device_pin_enabled"), true);
    app->write(QStringLiteral("owner_name"), "Sara");
    app->write(QStringLiteral("iptv_expires_at"), "2030-01-01T00:00:00Z");
    app->write(QStringLiteral("user"), Json::object({{"user_info", Json::object()}}));
    app->write(QStringLiteral("language_code"), "en_US");
    app->write(QStringLiteral("parent_language_code"), "ar_SA");
    app->write(QStringLiteral("parent_pin"), "1234");
    // The last four entries lie outside the device session and must survive the clear.
    app->write(QStringLiteral("adhkar_shown_7_morning_2025-01-01"), true);
    temp.flush();

    LocaleApi::clearDeviceSession();
    temp.flush();
    temp.reopenAll();
    app = temp.awaitOpen();
    favorites = temp.awaitOpen(QStringLiteral("favorites"));

    // The expected survivors follow their write order rather than alphabetical order, so the dump
    // keeps insertion order. The compare is byte for byte, so key order and formatting both
    // matter.
    const QByteArray expected = QByteArray("{\"device_identifier\":\"") + id.toLatin1()
        + R"(","language_code":"en_US","parent_language_code":"ar_SA","parent_pin":"1234",)"
          R"("adhkar_shown_7_morning_2025-01-01":true})";
    QCOMPARE(QByteArray::fromStdString(app->content().dump()), expected);
    QCOMPARE(QByteArray::fromStdString(favorites->content().dump()), QByteArray(R"({"favorites_x":[1]})"));
    // After the reload the removed entries read as absent through every getter.
    QCOMPARE(LocaleApi::getDeviceToken(), std::nullopt);
    QVERIFY(!LocaleApi::isDevicePinEnabled());
    QCOMPARE(LocaleApi::getDeviceLabel(), std::nullopt);
    QCOMPARE(LocaleApi::getIptvExpiresAt(), std::nullopt);
}

void tst_LocaleApi::devicePinFlag_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("enabled");
    // An empty file column means no app.gs is written, so the store opens fresh.
    QTest::newRow("fresh store") << QByteArray() << false;
    QTest::newRow("absent") << QByteArray(R"({"owner_name":"x"})") << false;
    QTest::newRow("null") << QByteArray(R"({"device_pin_enabled":null})") << false;
    QTest::newRow("false") << QByteArray(R"({"device_pin_enabled":false})") << false;
    QTest::newRow("true") << QByteArray(R"({"device_pin_enabled":true})") << true;
    // Only a JSON true enables the PIN; the text "true" and the number 1 both read as false.
    QTest::newRow("text true") << QByteArray(R"({"device_pin_enabled":"true"})") << false;
    QTest::newRow("number") << QByteArray(R"({"device_pin_enabled":1})") << false;
}

void tst_LocaleApi::devicePinFlag()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, enabled);
    TempStore temp;
    if (!file.isEmpty()) temp.writeFile(QStringLiteral("app.gs"), file);
    temp.awaitOpen();
    QCOMPARE(LocaleApi::isDevicePinEnabled(), enabled);
    // Clearing the session turns the flag off, whichever row set it.
    LocaleApi::clearDeviceSession();
    QVERIFY(!LocaleApi::isDevicePinEnabled());
}

void tst_LocaleApi::identityTexts()
{
    TempStore temp;
    // The label is non-ASCII text and must round-trip intact. A null avatar and a numeric owner
    // name both yield nullopt rather than a converted text.
    temp.writeFile(QStringLiteral("app.gs"),
                   R"({"device_label":"غرفة","device_avatar_url":null,"owner_name":7})");
    temp.awaitOpen();
    QCOMPARE(LocaleApi::getDeviceLabel(), text("غرفة"));
    QCOMPARE(LocaleApi::getDeviceAvatarUrl(), std::nullopt);
    QCOMPARE(LocaleApi::getOwnerName(), std::nullopt);
}

void tst_LocaleApi::iptvExpiry_data()
{
    QTest::addColumn<QByteArray>("stored"); // "<none>": key absent
    QTest::addColumn<QDateTime>("expected"); // invalid: no date-time
    // Reference instant, 12:00 UTC, shared by several rows.
    const QDateTime utc(QDate(2025, 6, 30), QTime(12, 0), Qt::UTC);
    QTest::newRow("absent") << QByteArray("<none>") << QDateTime();
    QTest::newRow("null") << QByteArray("null") << QDateTime();
    QTest::newRow("not a text") << QByteArray("20250630") << QDateTime();
    QTest::newRow("not a date") << QByteArray(R"("soon")") << QDateTime();
    QTest::newRow("empty") << QByteArray(R"("")") << QDateTime();
    QTest::newRow("impossible date") << QByteArray(R"("2025-13-40T00:00:00Z")") << QDateTime();
    QTest::newRow("utc") << QByteArray(R"("2025-06-30T12:00:00Z")") << utc;
    // A .250 fraction adds 250 ms. Six zero digits give the same instant as no fraction.
    QTest::newRow("milliseconds") << QByteArray(R"("2025-06-30T12:00:00.250Z")") << utc.addMSecs(250);
    QTest::newRow("microseconds") << QByteArray(R"("2025-06-30T12:00:00.000000Z")") << utc;
    // 15:00 at +03:00 is 15 − 3 = 12:00 UTC, and QDateTime equality compares instants, so it
    // matches the reference.
    QTest::newRow("offset") << QByteArray(R"("2025-06-30T15:00:00+03:00")") << utc;
    // A time without a zone is read as local time, not UTC.
    QTest::newRow("no zone") << QByteArray(R"("2025-06-30T12:00:00")")
                             << QDateTime(QDate(2025, 6, 30), QTime(12, 0), Qt::LocalTime);
}

void tst_LocaleApi::iptvExpiry()
{
    QFETCH(QByteArray, stored);
    QFETCH(QDateTime, expected);
    TempStore temp;
    if (stored != "<none>") temp.writeFile(QStringLiteral("app.gs"), "{\"iptv_expires_at\":" + stored + "}");
    temp.awaitOpen();
    const std::optional<QDateTime> at = LocaleApi::getIptvExpiresAt();
    // An invalid expected value stands for no result at all.
    QCOMPARE(at.has_value(), expected.isValid());
    if (at) QCOMPARE(*at, expected);
}

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_LocaleApi)
#include "tst_LocaleApi.moc"
