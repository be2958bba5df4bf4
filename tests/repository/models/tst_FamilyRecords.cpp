/*
 * Checks how the JSON readers turn the backend's child profiles and device identity into
 * FamilyMember and DeviceIdentity records, and how they read ISO date-times. Each data-driven slot
 * has a matching _data table of JSON rows and an expected flag. The slot parses every row with
 * JsonReaders::parseObject and compares ok() with that flag. The other slots parse one complete
 * reply and compare single fields, which pins down defaults and the text form that loose fields
 * take. Family lists go through parseMemberList, and these tests expect it to refuse the whole
 * list when any one element is refused.
 */
#include "repository/models/DeviceIdentity.h"
#include "repository/models/FamilyMember.h"
#include "repository/models/JsonReaders.h"

#include <QTest>

// The backend's device identity and child profiles: their typed fields fail the whole record,
// and with it the whole family list.
class tst_FamilyRecords final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void memberTypedFields_data();
    void memberTypedFields();
    void memberDefaults();
    void memberFullProfile();
    void badges_data();
    void badges();
    void oneBadMemberEmptiesTheList();
    void identity_data();
    void identity();
    void identityFields();
    void isoDates_data();
    void isoDates();
};

namespace {
// QTest checks each streamed value against the column's declared type, so rows wrap their literals
// here to give the QByteArray the json columns expect.
QByteArray bytes(const char *json) { return QByteArray(json); }

// A member with the given members added to a valid minimum.
QByteArray member(const QByteArray &extra)
{
    // With an empty extra no stray comma appears. Otherwise the extra text goes between the fixed
    // name and the trailing "id": 3, so a row fails only because of the member it adds.
    return R"({"name": "Lina")" + (extra.isEmpty() ? QByteArray() : ", " + extra) + R"(, "id": 3})";
}
} // namespace

void tst_FamilyRecords::memberTypedFields_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("reads");
    // The minimum has only a text name and an integer id, so every other field of FamilyMember is
    // optional.
    QTest::newRow("minimum") << member({}) << true;
    QTest::newRow("id as text") << bytes(R"({"id": "12"})") << false;
    // Even a real with no fraction is refused for id, so the reader tells integer JSON numbers
    // from reals.
    QTest::newRow("id as whole real") << bytes(R"({"id": 12.0})") << false;
    QTest::newRow("id null") << bytes(R"({"id": null})") << false;
    QTest::newRow("id missing") << bytes(R"({"name": "x"})") << false;
    // can_close_app must be a JSON boolean: text and the number 0 both fail the member.
    QTest::newRow("can_close_app as text") << member(R"("can_close_app": "false")") << false;
    QTest::newRow("can_close_app as number") << member(R"("can_close_app": 0)") << false;
    // Unlike can_close_app, a mistyped has_pin does not fail the record; memberDefaults shows that
    // it falls back to false.
    QTest::newRow("has_pin as text") << member(R"("has_pin": "true")") << true;
    QTest::newRow("avatar_url a number") << member(R"("avatar_url": 1)") << false;
    QTest::newRow("ui_language a list") << member(R"("ui_language": ["ar"])") << false;
    QTest::newRow("hidden_features a text") << member(R"("hidden_features": "games")") << false;
    QTest::newRow("session seconds as text") << member(R"("session_seconds_remaining": "60")") << false;
    QTest::newRow("session seconds as real") << member(R"("session_seconds_remaining": 60.5)") << false;
    QTest::newRow("adhkar_reminders a list") << member(R"("adhkar_reminders": [])") << false;
    // Nested objects are checked member by member, so one slot of the wrong shape fails the whole
    // child.
    QTest::newRow("morning slot a text") << member(R"("adhkar_reminders": {"morning": "06:00"})") << false;
    QTest::newRow("motivation a list") << member(R"("motivation": [])") << false;
    QTest::newRow("points as text") << member(R"("motivation": {"points": "5"})") << false;
    QTest::newRow("reward points as real") << member(R"("motivation": {"next_reward": {"points_remaining": 1.5}})") << false;
    QTest::newRow("games an object") << member(R"("games": {})") << false;
    // One element of the wrong type inside games is enough to refuse the child, even when the
    // other elements are valid.
    QTest::newRow("one game not an object") << member(R"("games": [{"id": 1}, "x"])") << false;
    QTest::newRow("game without id") << member(R"("games": [{"key": "memory_match"}])") << false;
    QTest::newRow("game key a number") << member(R"("games": [{"id": 1, "key": 7}])") << false;
    QTest::newRow("story id as text") << member(R"("stories": [{"id": "1"}])") << false;
    // A channel title takes any JSON value in its text form, so a list reads, while the banner
    // image must be a text.
    QTest::newRow("channel title a list is a text") << member(R"("youtube_channels": [{"title": [1]}])") << true;
    QTest::newRow("channel banner a number") << member(R"("youtube_channels": [{"banner_image_url": 2}])") << false;
    QTest::newRow("pusher a text") << member(R"("pusher": "key")") << false;
    // Inside pusher the wrong types are accepted; only a pusher that is neither an object nor null
    // fails.
    QTest::newRow("pusher an object") << member(R"("pusher": {"key": 1, "channel": [1, 2]})") << true;
    QTest::newRow("pusher null") << member(R"("pusher": null)") << true;
    QTest::newRow("prayer times a list") << member(R"("prayer_reminder": {"times": []})") << false;
    QTest::newRow("lock minutes as text") << member(R"("prayer_reminder": {"lock_minutes": "10"})") << false;
    // The top level must be an object. An array fails before any field is looked at.
    QTest::newRow("not an object") << bytes("[]") << false;
}

void tst_FamilyRecords::memberTypedFields()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, reads);
    const auto child = JsonReaders::parseObject<FamilyMember>(json);
    // On a mismatch the reader's own error is printed, which names the field that decided the row.
    QVERIFY2(child.ok() == reads, qPrintable(child.error()));
    // Every refusal must come with a non-empty error, so a failed family list can always be traced
    // to its cause.
    if (!reads)
        QVERIFY(!child.error().isEmpty());
}

void tst_FamilyRecords::memberDefaults()
{
    // Reuses the has_pin-as-text row to show what a refused optional boolean becomes.
    const auto child = JsonReaders::parseObject<FamilyMember>(member(R"("has_pin": "true")"));
    QVERIFY2(child, qPrintable(child.error()));
    QCOMPARE(child->id, 3);
    // The text "true" is not taken as true: the field keeps its default of false.
    QCOMPARE(child->hasPin, false);
    // An absent can_close_app defaults to true, the opposite of has_pin.
    QCOMPARE(child->canCloseApp, true);
    QVERIFY(child->hiddenFeatures.isEmpty());
    // Optional sections that are absent stay nullopt rather than becoming empty values.
    QCOMPARE(child->games, std::nullopt);
    QCOMPARE(child->stories, std::nullopt);
    QCOMPARE(child->youtubeChannels, std::nullopt);
    QCOMPARE(child->adhkarReminders.morning, std::nullopt);
    QCOMPARE(child->adhkarReminders.evening, std::nullopt);
    QCOMPARE(child->prayerReminder, std::nullopt);
    QCOMPARE(child->motivation, std::nullopt);
    QCOMPARE(child->sessionSecondsRemaining, std::nullopt);
    QCOMPARE(child->avatarUrl, std::nullopt);

    // A missing name does not fail the member. It reads as the four letters "null", the same as a
    // null value would.
    const auto nameless = JsonReaders::parseObject<FamilyMember>(R"({"id": 4})");
    QVERIFY(nameless);
    QCOMPARE(nameless->name, "null");

    // hidden_features null is accepted and gives an empty list, while an empty games array is
    // present-but-empty, not nullopt.
    const auto emptyGames = JsonReaders::parseObject<FamilyMember>(member(R"("games": [], "hidden_features": null)"));
    QVERIFY(emptyGames);
    QCOMPARE(emptyGames->games, std::optional<QList<KidGame>>(QList<KidGame>()));
}

void tst_FamilyRecords::memberFullProfile()
{
    // Fills every section at once, with a few values in loose types, to pin down how each nested
    // reader maps its fields.
    const auto child = JsonReaders::parseObject<FamilyMember>(R"({
        "id": 12, "name": "Omar", "avatar_url": "a.png", "has_pin": true, "can_close_app": false, "ui_language": "en",
        "hidden_features": ["games", 5], "session_seconds_remaining": 900, "blocked_message": "Bedtime",
        "birthdate": "2017-03-09",
        "motivation": {"points": 40, "current_stage": null,
                       "current_reward": {"name_ar": "جائزة", "name_en": "Prize", "image_url": null, "points_remaining": 0},
                       "next_reward": {"points_remaining": 15}},
        "games": [{"id": 1, "key": "memory_match", "name_ar": "ذاكرة", "match_image_urls": ["1.png", "2.png"]}],
        "stories": [{"id": 2, "title": "Moon", "pdf_url": "moon.pdf"}],
        "youtube_channels": [{"youtube_id": "UC1", "title": "Songs", "language": "ar"}],
        "adhkar_reminders": {"morning": {"time": "06:30", "allow_early_close": true, "video_id": "v1"}, "evening": null},
        "prayer_reminder": {"lock_minutes": 10, "prayers": ["fajr", "dhuhr"], "times": {"fajr": "04:50", "dhuhr": 12}},
        "pusher": {"channel": "c"}})");
    QVERIFY2(child, qPrintable(child.error()));
    QCOMPARE(child->canCloseApp, false);
    QCOMPARE(child->hasPin, true);
    // List elements take their text form, so the number 5 in hidden_features becomes "5".
    QCOMPARE(child->hiddenFeatures, QList<QString>({QStringLiteral("games"), QStringLiteral("5")}));
    QCOMPARE(child->sessionSecondsRemaining, std::optional<qint64>(900));
    QCOMPARE(child->birthdate, std::optional<QString>("2017-03-09"));
    QCOMPARE(child->motivation->currentReward->nameEn, std::optional<QString>("Prize"));
    // A points_remaining of 0 stays a present zero; only a missing value is nullopt.
    QCOMPARE(child->motivation->currentReward->pointsRemaining, std::optional<qint64>(0));
    QCOMPARE(child->motivation->nextReward->pointsRemaining, std::optional<qint64>(15));
    QCOMPARE(child->games->at(0).key, std::optional<QString>("memory_match"));
    QCOMPARE(child->games->at(0).matchImageUrls.size(), 2);
    // A missing plain-text description on a game reads as the letters "null".
    QCOMPARE(child->games->at(0).descriptionAr, "null");
    QCOMPARE(child->stories->at(0).pdfUrl, std::optional<QString>("moon.pdf"));
    QCOMPARE(child->youtubeChannels->at(0).youtubeId, "UC1");
    QCOMPARE(child->adhkarReminders.morning->allowEarlyClose, true);
    QCOMPARE(child->adhkarReminders.morning->time, "06:30");
    // A null evening slot is accepted and reads as absent.
    QCOMPARE(child->adhkarReminders.evening, std::nullopt);
    QCOMPARE(child->prayerReminder->lockMinutes, 10);
    QCOMPARE(child->prayerReminder->prayers, QList<QString>({QStringLiteral("fajr"), QStringLiteral("dhuhr")}));
    // Prayer times take the text form of any value, so the number 12 reads as "12".
    QCOMPARE(child->prayerReminder->times.value(QStringLiteral("dhuhr")), "12");
    QCOMPARE(child->prayerReminder->times.value(QStringLiteral("fajr")), "04:50");

    // With lock_minutes null the number becomes 0, and times, left out, gives an empty map, yet
    // the section itself is present.
    const auto noLock = JsonReaders::parseObject<FamilyMember>(member(R"("prayer_reminder": {"lock_minutes": null})"));
    QVERIFY(noLock);
    QCOMPARE(noLock->prayerReminder->lockMinutes, 0);
    QVERIFY(noLock->prayerReminder->times.isEmpty());
}

void tst_FamilyRecords::badges_data()
{
    QTest::addColumn<QByteArray>("motivation");
    QTest::addColumn<int>("current"); // -1: the member fails
    QTest::addColumn<int>("previous");
    // Missing or null badges give two empty lists rather than failing motivation.
    QTest::newRow("badges missing") << bytes("{}") << 0 << 0;
    QTest::newRow("badges null") << bytes(R"({"badges": null})") << 0 << 0;
    // A null current is an empty list, while previous keeps both its elements: 0 current, 2
    // previous.
    QTest::newRow("current null, two previous") << bytes(
        R"({"badges": {"current": null, "previous": [{"label": "نجمة", "color": "#FFAA00", "icon": "star"}, {"label": "b"}]}})")
        << 0 << 2;
    QTest::newRow("one current") << bytes(R"({"badges": {"current": [{"label": "a", "label_en": "A"}]}})") << 1 << 0;
    // badges must be an object and current a list; either shape error refuses the whole member.
    QTest::newRow("badges a list") << bytes(R"({"badges": []})") << -1 << 0;
    QTest::newRow("current an object") << bytes(R"({"badges": {"current": {}}})") << -1 << 0;
    QTest::newRow("label_en a number") << bytes(R"({"badges": {"previous": [{"label_en": 1}]}})") << -1 << 0;
}

void tst_FamilyRecords::badges()
{
    QFETCH(QByteArray, motivation);
    QFETCH(int, current);
    QFETCH(int, previous);
    // Each row is spliced in as the motivation member of the minimum child.
    const auto child = JsonReaders::parseObject<FamilyMember>(member(R"("motivation": )" + motivation));
    // A current count of -1 marks the rows that must fail; any other value must read.
    QCOMPARE(child.ok(), current >= 0);
    // A refused child has no fields to compare, so the counts are checked only for rows that read.
    if (!child)
        return;
    QCOMPARE(child->motivation->currentBadges.size(), current);
    QCOMPARE(child->motivation->previousBadges.size(), previous);
}

void tst_FamilyRecords::oneBadMemberEmptiesTheList()
{
    // parseMemberList reads the array found under the named key of the top-level object.
    const auto good = JsonReaders::parseMemberList<FamilyMember>(
        R"({"family_members": [{"id": 1, "name": "a"}, {"id": 2, "name": "b"}]})", "family_members");
    QVERIFY2(good, qPrintable(good.error()));
    QCOMPARE(good->size(), 2);

    const auto bad = JsonReaders::parseMemberList<FamilyMember>(
        R"({"family_members": [{"id": 1, "name": "a"}, {"id": "12", "name": "b"}]})", "family_members");
    QVERIFY(!bad);
    // The error names the key, the element index and the field, e.g. family_members[1].id for the
    // text id of the second child.
    QVERIFY2(bad.error().contains(QLatin1String("family_members[1].id")), qPrintable(bad.error()));

    // A missing key, a null value and a top-level array all fail rather than giving an empty list.
    QVERIFY(!JsonReaders::parseMemberList<FamilyMember>(R"({"members": []})", "family_members"));
    QVERIFY(!JsonReaders::parseMemberList<FamilyMember>(R"({"family_members": null})", "family_members"));
    QVERIFY(!JsonReaders::parseMemberList<FamilyMember>(R"([])", "family_members"));
}

void tst_FamilyRecords::identity_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("reads");
    // device_token must be a text and device_id an integer; these two are required.
    QTest::newRow("minimum") << bytes(R"({"device_token": "t", "device_id": 7})") << true;
    QTest::newRow("token missing") << bytes(R"({"device_id": 7})") << false;
    QTest::newRow("token null") << bytes(R"({"device_token": null, "device_id": 7})") << false;
    QTest::newRow("token a number") << bytes(R"({"device_token": 5, "device_id": 7})") << false;
    QTest::newRow("device_id missing") << bytes(R"({"device_token": "t"})") << false;
    QTest::newRow("device_id as text") << bytes(R"({"device_token": "t", "device_id": "7"})") << false;
    // Optional text fields of the identity refuse numbers instead of taking their text form.
    QTest::newRow("label a number") << bytes(R"({"device_token": "t", "device_id": 7, "device_label": 1})") << false;
    QTest::newRow("iptv password a number") << bytes(R"({"device_token": "t", "device_id": 7, "iptv_password": 1234})") << false;
    // The expiry is read from a text only; a number fails the identity.
    QTest::newRow("expiry a number") << bytes(R"({"device_token": "t", "device_id": 7, "iptv_expires_at": 1735689600})") << false;
    QTest::newRow("pin_enabled as text") << bytes(R"({"device_token": "t", "device_id": 7, "pin_enabled": "true"})") << false;
    QTest::newRow("pusher_key a number") << bytes(R"({"device_token": "t", "device_id": 7, "pusher_key": 1})") << false;
    // A null optional field is accepted as absent.
    QTest::newRow("pusher_cluster null") << bytes(R"({"device_token": "t", "device_id": 7, "pusher_cluster": null})") << true;
}

void tst_FamilyRecords::identity()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, reads);
    const auto identity = JsonReaders::parseObject<DeviceIdentity>(json);
    // Only the outcome is compared here; identityFields checks the values.
    QVERIFY2(identity.ok() == reads, qPrintable(identity.error()));
}

void tst_FamilyRecords::identityFields()
{
    const auto identity = JsonReaders::parseObject<DeviceIdentity>(R"({
        "device_token": "tok", "device_id": 7, "device_label": "Living room", "device_avatar_url": null,
        "owner_name": "Sara", "iptv_username": "", "iptv_password": "p&w", "iptv_server_url": "http:h",
        "iptv_expires_at": "2026-02-01T10:00:00Z", "pin_enabled": true})");
    QVERIFY2(identity, qPrintable(identity.error()));
    QCOMPARE(identity->deviceToken, "tok");
    QCOMPARE(identity->deviceLabel, std::optional<QString>("Living room"));
    // A null avatar is absent, while an empty iptv_username stays a present empty text.
    QCOMPARE(identity->deviceAvatarUrl, std::nullopt);
    QCOMPARE(identity->iptvUsername, std::optional<QString>(""));
    // The trailing Z gives a UTC date-time, compared at the instant 10:00 on that day.
    QCOMPARE(identity->iptvExpiresAt, std::optional<QDateTime>(QDateTime(QDate(2026, 2, 1), QTime(10, 0), Qt::UTC)));
    QCOMPARE(identity->pinEnabled, true);

    // An expiry text that does not parse leaves the date absent instead of failing the identity.
    const auto plain = JsonReaders::parseObject<DeviceIdentity>(
        R"({"device_token": "t", "device_id": 1, "iptv_expires_at": "not a date"})");
    QVERIFY(plain);
    QCOMPARE(plain->iptvExpiresAt, std::nullopt);
    // A missing pin_enabled defaults to false, and a missing password is absent.
    QCOMPARE(plain->pinEnabled, false);
    QCOMPARE(plain->iptvPassword, std::nullopt);
}

void tst_FamilyRecords::isoDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: does not read
    const QDate day(2025, 1, 31);
    // Without a zone the result is local time; a date alone is midnight.
    QTest::newRow("date only") << "2025-01-31" << QDateTime(day, QTime(0, 0), Qt::LocalTime);
    QTest::newRow("space, local") << "2025-01-31 10:15:30" << QDateTime(day, QTime(10, 15, 30), Qt::LocalTime);
    // Z gives UTC with the same wall-clock time.
    QTest::newRow("T and Z") << "2025-01-31T10:15:30Z" << QDateTime(day, QTime(10, 15, 30), Qt::UTC);
    QTest::newRow("fraction") << "2025-01-31T10:15:30.5Z" << QDateTime(day, QTime(10, 15, 30, 500), Qt::UTC);
    // Fractions beyond milliseconds are cut, not rounded: .123456 gives 123 ms.
    QTest::newRow("microseconds") << "2025-01-31T10:15:30.123456Z" << QDateTime(day, QTime(10, 15, 30, 123), Qt::UTC);
    // An offset is turned into UTC: 10:15:30 at +02:00 gives 08:15:30 UTC.
    QTest::newRow("offset") << "2025-01-31T10:15:30+02:00" << QDateTime(day, QTime(8, 15, 30), Qt::UTC);
    // The offset may lack its colon, and it can carry the date: 23:30 at -01:30 is 01:00 UTC on
    // the next day.
    QTest::newRow("negative offset over midnight") << "2025-01-31T23:30:00-0130" << QDateTime(QDate(2025, 2, 1), QTime(1, 0), Qt::UTC);
    QTest::newRow("hours and minutes") << "2025-01-31T10:15" << QDateTime(day, QTime(10, 15), Qt::LocalTime);
    // The basic form without separators is accepted as well.
    QTest::newRow("compact") << "20250131T101530Z" << QDateTime(day, QTime(10, 15, 30), Qt::UTC);
    QTest::newRow("not a date") << "tomorrow" << QDateTime();
    // Out-of-range month, day or hour, trailing characters and empty text all give no value.
    QTest::newRow("month 13") << "2025-13-01" << QDateTime();
    QTest::newRow("February 30") << "2025-02-30" << QDateTime();
    QTest::newRow("hour 25") << "2025-01-31T25:00:00" << QDateTime();
    QTest::newRow("trailing text") << "2025-01-31T10:00:00Z!" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void tst_FamilyRecords::isoDates()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const std::optional<QDateTime> read = JsonReaders::parseIsoDateTime(text);
    // A value must be present exactly when the expected date-time is valid.
    QCOMPARE(read.has_value(), expected.isValid());
    if (read) {
        QCOMPARE(*read, expected);
        // QDateTime equality compares instants only, so the time spec is checked separately to
        // tell local from UTC.
        QCOMPARE(read->timeSpec(), expected.timeSpec());
    }
}

// Runs the slots with a core application only, since nothing here needs widgets.
QTEST_GUILESS_MAIN(tst_FamilyRecords)
#include "tst_FamilyRecords.moc"
