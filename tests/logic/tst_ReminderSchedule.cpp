// The reminder gate's rules against a set clock: the prayer lock window and its seconds, the
// adhkar slots and their daily flags, the time texts, and which reminder wins a check.
#include "logic/ReminderSchedule.h"

#include <QSet>
#include <QtTest>
#include <ctime>

namespace {

using Decision = ReminderSchedule::Decision;

// Parses the text as local time, so each test clock follows the zone set in initTestCase; text in
// any other form gives an invalid QDateTime.
QDateTime at(const QString &text) { return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// The child 12 with the given prayer lock (name=time pairs, in checking order) and adhkar slots
// ("" for an absent slot).
FamilyMember child(qint64 lockMinutes, const QList<QPair<QString, QString>> &prayers, const QString &morning = {},
                   const QString &evening = {}, qint64 id = 12)
{
    FamilyMember m;
    m.id = id;
    // The prayer reminder is set only when there is a prayer or a nonzero lock. child(0, {})
    // therefore has none at all, while child(-5, ...) gets one with a negative lock.
    if (!prayers.isEmpty() || lockMinutes) {
        PrayerReminder p;
        p.lockMinutes = lockMinutes;
        for (const auto &[name, time] : prayers) {
            p.prayers << name;
            // A null time keeps the name in the checking order but leaves it out of times; the
            // "name without a time" row is built this way.
            if (!time.isNull()) p.times.insert(name, time);
        }
        m.prayerReminder = p;
    }
    // The two slots differ in their second field and video id, so the check in decide() can tell
    // which slot a decision carries.
    if (!morning.isEmpty()) m.adhkarReminders.morning = AdhkarReminder{morning, true, QStringLiteral("morningVid1")};
    if (!evening.isEmpty()) m.adhkarReminders.evening = AdhkarReminder{evening, false, QStringLiteral("eveningVid1")};
    return m;
}

// "nothing", "lock <seconds>" or "adhkar <slot> <flag key>".
QString describe(const Decision &d)
{
    // get_if yields null unless the variant holds that alternative, so each branch matches one
    // kind and every other decision reads "nothing".
    if (const auto *lock = std::get_if<ReminderSchedule::PrayerLock>(&d)) return QStringLiteral("lock %1").arg(lock->seconds);
    if (const auto *adhkar = std::get_if<ReminderSchedule::Adhkar>(&d))
        return QStringLiteral("adhkar %1 %2").arg(adhkar->slot, adhkar->flagKey);
    return QStringLiteral("nothing");
}

} // namespace

// Lets FamilyMember travel through the data table's columns and QFETCH.
Q_DECLARE_METATYPE(FamilyMember)

class tst_ReminderSchedule final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before any test function, so every local-time conversion in the rows below uses
    // this zone; tzset makes the C runtime read TZ again after qputenv changes it.
    void initTestCase()
    {
        // Central European time with its summer-time change on 30 March 2025 at 02:00.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        tzset();
    }

    // An empty expected value means no result. Only H:M with integer parts parses, and parts out
    // of range carry over: 6:75 is 6 h plus 75 min, 07:15; 25:30 is a day plus 01:30; -1:30 is
    // half an hour before midnight, 23:30 the day before.
    void parseTimeToday_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("expected"); // empty: nothing
        const QString noon = QStringLiteral("2025-03-07 12:00:00");
        QTest::newRow("hours and minutes") << "12:30" << noon << "2025-03-07 12:30:00";
        QTest::newRow("7:5 is 07:05") << "7:5" << noon << "2025-03-07 07:05:00";
        QTest::newRow("leading zeros") << "07:05" << noon << "2025-03-07 07:05:00";
        QTest::newRow("0705 has no colon") << "0705" << noon << "";
        QTest::newRow("three parts") << "07:05:00" << noon << "";
        QTest::newRow("empty") << "" << noon << "";
        QTest::newRow("empty minutes") << "7:" << noon << "";
        QTest::newRow("empty hours") << ":05" << noon << "";
        QTest::newRow("letters") << "ab:cd" << noon << "";
        QTest::newRow("decimal minutes") << "7:5.5" << noon << "";
        QTest::newRow("the word null") << "null" << noon << "";
        QTest::newRow("25:30 carries into the next day") << "25:30" << noon << "2025-03-08 01:30:00";
        QTest::newRow("minutes carry into hours") << "6:75" << noon << "2025-03-07 07:15:00";
        QTest::newRow("negative hour goes back a day") << "-1:30" << noon << "2025-03-06 23:30:00";
        QTest::newRow("month end carries") << "24:00" << "2025-03-31 12:00:00" << "2025-04-01 00:00:00";
        // That day is an hour short, so adding 12 h 30 min of seconds to midnight would give
        // 13:30; the wall time must stay 12:30.
        QTest::newRow("clock change day keeps the wall time") << "12:30" << "2025-03-30 09:00:00"
                                                               << "2025-03-30 12:30:00";
        // An hour too large for any integer type gives no result rather than a wrapped time.
        QTest::newRow("far too large") << "99999999999999999999:00" << noon << "";
    }
    void parseTimeToday()
    {
        QFETCH(QString, text);
        QFETCH(QString, now);
        QFETCH(QString, expected);
        const std::optional<QDateTime> parsed = ReminderSchedule::parseTimeToday(text, at(now));
        if (expected.isEmpty()) {
            // On failure, the message shows whatever time came back, in ISO form.
            QVERIFY2(!parsed, qPrintable(parsed ? parsed->toString(Qt::ISODate) : QString()));
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(*parsed, at(expected));
        QCOMPARE(parsed->time().second(), 0);
    }

    // Keys take the form adhkar_shown_<child id>_<slot>_<year>-<month>-<day>, with month and day
    // unpadded; keys with padded dates would not match flags already stored.
    void flagKey_data()
    {
        QTest::addColumn<qint64>("child");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no leading zeros") << qint64(12) << "morning" << QDate(2025, 3, 7)
                                          << "adhkar_shown_12_morning_2025-3-7";
        QTest::newRow("two-digit month and day") << qint64(7) << "evening" << QDate(2025, 12, 25)
                                                 << "adhkar_shown_7_evening_2025-12-25";
    }
    void flagKey()
    {
        QFETCH(qint64, child);
        QFETCH(QString, slot);
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(ReminderSchedule::adhkarFlagKey(child, slot, date), expected);
    }

    void decide_data()
    {
        QTest::addColumn<FamilyMember>("member");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("flags"); // keys the store holds true under
        QTest::addColumn<QString>("expected");
        const QList<QPair<QString, QString>> dhuhr{{"dhuhr", "12:30"}};
        const QString day = QStringLiteral("2025-03-07 ");
        const QString morningKey = QStringLiteral("adhkar_shown_12_morning_2025-3-7");
        const QString eveningKey = QStringLiteral("adhkar_shown_12_evening_2025-3-7");

        QTest::newRow("nothing set") << child(0, {}) << day + "12:37:10" << QStringList() << "nothing";
        // A 15-minute lock from 12:30 covers [12:30:00, 12:45:00). At 12:37:10, 7 min 50 s are
        // left, which is 470 s; at the start, 900 s; at 12:44:59, 1 s; at 12:45:00 the window has
        // closed.
        QTest::newRow("inside the lock window") << child(15, dhuhr) << day + "12:37:10" << QStringList() << "lock 470";
        QTest::newRow("at the window's start") << child(15, dhuhr) << day + "12:30:00" << QStringList() << "lock 900";
        QTest::newRow("a second before the start") << child(15, dhuhr) << day + "12:29:59" << QStringList() << "nothing";
        QTest::newRow("one second left") << child(15, dhuhr) << day + "12:44:59" << QStringList() << "lock 1";
        QTest::newRow("at the window's end") << child(15, dhuhr) << day + "12:45:00" << QStringList() << "nothing";
        QTest::newRow("no lock minutes") << child(0, dhuhr) << day + "12:30:00" << QStringList() << "nothing";
        // A window of -5 minutes would end before it begins, so it never locks, even inside its
        // minutes.
        QTest::newRow("negative lock minutes") << child(-5, dhuhr) << day + "12:28:00" << QStringList() << "nothing";
        const QList<QPair<QString, QString>> isha{{"isha", "23:50"}};
        // 23:50 plus 30 minutes ends at 00:20 the next day. At 00:10, 600 s are left, so decide
        // also checks the previous day's times; at 23:55, 1500 s are left.
        QTest::newRow("a window begun yesterday locks after midnight")
            << child(30, isha) << "2025-03-08 00:10:00" << QStringList() << "lock 600";
        QTest::newRow("the same window before midnight") << child(30, isha) << day + "23:55:00" << QStringList()
                                                         << "lock 1500";
        QTest::newRow("yesterday's window at its end") << child(30, isha) << "2025-03-08 00:20:00" << QStringList()
                                                       << "nothing";
        // fajr has no time and is passed over; dhuhr at 12:31 leaves 14 minutes, 840 s.
        QTest::newRow("a name without a time is skipped")
            << child(15, {{"fajr", QString()}, {"dhuhr", "12:30"}}) << day + "12:31:00" << QStringList() << "lock 840";
        // Three parts and a missing colon both fail to parse, so neither prayer opens a window.
        QTest::newRow("a malformed time is skipped")
            << child(15, {{"fajr", "12:30:00"}, {"dhuhr", "1230"}}) << day + "12:31:00" << QStringList() << "nothing";
        // asr covers 12:40 to 13:00 and dhuhr 12:30 to 12:50, so both contain 12:45. asr is listed
        // first and gives 900 s, where dhuhr would give 300.
        QTest::newRow("list order wins between overlapping windows")
            << child(20, {{"asr", "12:40"}, {"dhuhr", "12:30"}}) << day + "12:45:00" << QStringList() << "lock 900";
        QTest::newRow("the lock wins over a due adhkar")
            << child(15, dhuhr, "12:00") << day + "12:37:10" << QStringList() << "lock 470";
        // At 12:45 the window has closed, and the morning slot from 12:00 is due and not yet
        // flagged.
        QTest::newRow("adhkar after the lock window")
            << child(15, dhuhr, "12:00") << day + "12:45:00" << QStringList() << "adhkar morning " + morningKey;
        QTest::newRow("7:5 fires at 07:05") << child(0, {}, "7:5") << day + "07:05:00" << QStringList()
                                            << "adhkar morning " + morningKey;
        QTest::newRow("7:5 not at 07:04:59") << child(0, {}, "7:5") << day + "07:04:59" << QStringList() << "nothing";
        QTest::newRow("0705 never fires") << child(0, {}, "0705") << day + "23:59:00" << QStringList() << "nothing";
        // The morning slot comes first whenever it is due and unflagged, even past the evening
        // time; the evening slot comes up only once today's morning flag is set.
        QTest::newRow("morning first however late")
            << child(0, {}, "6:00", "18:00") << day + "19:00:00" << QStringList() << "adhkar morning " + morningKey;
        QTest::newRow("evening once the morning is shown")
            << child(0, {}, "6:00", "18:00") << day + "19:00:00" << QStringList{morningKey}
            << "adhkar evening " + eveningKey;
        QTest::newRow("both shown today")
            << child(0, {}, "6:00", "18:00") << day + "19:00:00" << QStringList{morningKey, eveningKey} << "nothing";
        QTest::newRow("evening not due yet")
            << child(0, {}, "6:00", "18:00") << day + "17:00:00" << QStringList{morningKey} << "nothing";
        // The flag key carries the date, so the previous day's flag does not match today's key.
        QTest::newRow("yesterday's flag does not count")
            << child(0, {}, "6:00") << day + "07:00:00" << QStringList{"adhkar_shown_12_morning_2025-3-6"}
            << "adhkar morning " + morningKey;
        QTest::newRow("another child's flag does not count")
            << child(0, {}, "6:00", {}, 17) << day + "07:00:00" << QStringList{morningKey}
            << "adhkar morning adhkar_shown_17_morning_2025-3-7";
        // "6" has no colon and never becomes due, so the evening slot is judged on its own.
        QTest::newRow("a malformed morning leaves the evening")
            << child(0, {}, "6", "18:00") << day + "19:00:00" << QStringList() << "adhkar evening " + eveningKey;
        // 25:00 resolves to 01:00 the next day, after the 23:00 clock, so it is not yet due.
        QTest::newRow("a slot past midnight is not due today")
            << child(0, {}, "25:00") << day + "23:00:00" << QStringList() << "nothing";
    }
    void decide()
    {
        QFETCH(FamilyMember, member);
        QFETCH(QString, now);
        QFETCH(QStringList, flags);
        QFETCH(QString, expected);
        const QSet<QString> shown(flags.begin(), flags.end());
        // The store lookup answers true for exactly the keys listed in the row.
        const Decision d = ReminderSchedule::decide(member, at(now), [&](const QString &key) { return shown.contains(key); });
        QCOMPARE(describe(d), expected);
        // For an adhkar decision, the reminder it carries must equal the one stored in the slot it
        // names.
        if (const auto *adhkar = std::get_if<ReminderSchedule::Adhkar>(&d)) {
            const auto &slot = adhkar->slot == ReminderSchedule::kMorning ? member.adhkarReminders.morning
                                                                           : member.adhkarReminders.evening;
            QCOMPARE(adhkar->reminder, *slot);
        }
    }
};

// Builds main without an application object, so none of these checks may need an event loop.
QTEST_APPLESS_MAIN(tst_ReminderSchedule)
#include "tst_ReminderSchedule.moc"
