// The kid home's small rules: the days until a "M-D" birthday by the clock (calendar days, also
// across a clock change), the countdown text, the rows of `chunked` and `localizedText`'s choice
// by the saved interface language.
#include "helpers/BirthdayDays.h"
#include "helpers/Chunked.h"
#include "helpers/CountdownText.h"
#include "helpers/LocalizedText.h"
#include "platform/core/Clock.h"
#include "platform/core/KeyValueStore.h"
#include "support/TempStore.h"

#include <QtTest>
#include <ctime>

using namespace Qt::StringLiterals;

// Each slot pairs a _data table with a check. The rows fix the clock through Clock::setInstance
// and the zone through TZ, so the results do not depend on the machine.
class tst_KidHomeTexts final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before any test, so every row below reads its local times in this zone.
    void initTestCase()
    {
        // Central European time with its summer time (last Sundays of March and October), written
        // out so no zone database is needed.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // tzset applies the TZ value just set, so the local times below follow it.
        tzset();
    }
    // Removes the manual clock installed by the rows so that it does not outlive the test.
    void cleanupTestCase() { Clock::setInstance(nullptr); }

    void daysUntilBirthday_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: absent
        const QDateTime may14(QDate(2025, 5, 14), QTime(9, 30));
        const QDateTime may15(QDate(2025, 5, 15), QTime(0, 0));
        QTest::newRow("the birthday itself") << may14 << "5-14" << 0;
        QTest::newRow("late on the birthday") << QDateTime(QDate(2025, 5, 14), QTime(23, 59)) << "5-14" << 0;
        QTest::newRow("leading zeros") << may14 << "05-14" << 0;
        // From 15 May 2025 to 14 May 2026 is 364 days, since 2026 has no 29 February.
        QTest::newRow("the day after") << may15 << "5-14" << 364;
        // From 15 May 2027 to 14 May 2028 crosses 29 February 2028, giving 365.
        QTest::newRow("the day after, a 29 February ahead") << QDateTime(QDate(2027, 5, 15), QTime(8, 0)) << "5-14" << 365;
        QTest::newRow("tomorrow") << QDateTime(QDate(2025, 5, 13), QTime(23, 0)) << "5-14" << 1;
        QTest::newRow("new year ahead") << QDateTime(QDate(2025, 12, 31), QTime(12, 0)) << "1-1" << 1;
        // February 2025 has 28 days, so 1 February plus 28 days is 1 March, and one more day is 2
        // March, giving 29.
        QTest::newRow("2-30 is 2 March in a common year") << QDateTime(QDate(2025, 2, 1), QTime(12, 0)) << "2-30" << 29;
        // February 2028 has 29 days, so 1 February plus 29 days lands on 1 March.
        QTest::newRow("2-30 is 1 March in a leap year") << QDateTime(QDate(2028, 2, 1), QTime(12, 0)) << "2-30" << 29;
        QTest::newRow("2-30 rolls over: on 2 March it is today") << QDateTime(QDate(2025, 3, 2), QTime(12, 0)) << "2-30" << 0;
        QTest::newRow("4-31 is 1 May") << QDateTime(QDate(2025, 4, 30), QTime(12, 0)) << "4-31" << 1;
        // Midnight 29 March to midnight 31 March is 47 hours here: still two calendar days.
        QTest::newRow("across the change to summer time") << QDateTime(QDate(2025, 3, 29), QTime(12, 0)) << "3-31" << 2;
        // Midnight 25 October to midnight 27 October is 49 hours, because the clocks go back on
        // the 26th, yet it is still two days.
        QTest::newRow("across the change back") << QDateTime(QDate(2025, 10, 25), QTime(12, 0)) << "10-27" << 2;
        // From here down, each text is refused and the result holds no value.
        QTest::newRow("a full date") << may14 << "2016-05-14" << -1;
        QTest::newRow("empty") << may14 << "" << -1;
        QTest::newRow("a month name") << may14 << "May-14" << -1;
        QTest::newRow("a slash") << may14 << "5/14" << -1;
        QTest::newRow("month 13") << may14 << "13-1" << -1;
        QTest::newRow("month 0") << may14 << "0-5" << -1;
        QTest::newRow("day 0") << may14 << "5-0" << -1;
        QTest::newRow("day 32") << may14 << "1-32" << -1;
        QTest::newRow("no day") << may14 << "5-" << -1;
        QTest::newRow("a decimal") << may14 << "5.5-14" << -1;
    }
    void daysUntilBirthday()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QFETCH(int, expected);
        // Guards the table, so a row written with another time spec fails here instead of skipping
        // the zone rules.
        QCOMPARE(now.timeSpec(), Qt::LocalTime);
        Clock::setInstance(std::make_shared<ManualClock>(now));
        // The leading :: calls the free function rather than this slot of the same name, as in the
        // slots below.
        const std::optional<int> days = ::daysUntilBirthday(text);
        QCOMPARE(days.has_value(), expected >= 0);
        if (days) QCOMPARE(*days, expected);
    }

    void formatCountdown_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");
        // 3725 seconds is 1 hour, 2 minutes and 5 seconds. The hour field appears only from an
        // hour up.
        QTest::newRow("an hour and more") << qint64(3725) << "01:02:05";
        QTest::newRow("just over five minutes") << qint64(301) << "05:01";
        QTest::newRow("five minutes") << qint64(300) << "05:00";
        QTest::newRow("under a minute") << qint64(59) << "00:59";
        QTest::newRow("nothing left") << qint64(0) << "00:00";
        QTest::newRow("exactly an hour") << qint64(3600) << "01:00:00";
        QTest::newRow("one below an hour") << qint64(3599) << "59:59";
        // 360000 seconds is 100 hours, and the hour field widens to three digits.
        QTest::newRow("a hundred hours keep their digits") << qint64(360000) << "100:00:00";
        // Any negative count shows as zero.
        QTest::newRow("a spent limit is not negative") << qint64(-1) << "00:00";
        QTest::newRow("far below zero") << qint64(-4000) << "00:00";
    }
    void formatCountdown()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);
        QCOMPARE(::formatCountdown(seconds), expected);
    }

    void twoDigits()
    {
        QCOMPARE(::twoDigits(0), QStringLiteral("00"));
        QCOMPARE(::twoDigits(7), QStringLiteral("07"));
        QCOMPARE(::twoDigits(42), QStringLiteral("42"));
        // A value of three digits is shown whole, not cut to two.
        QCOMPARE(::twoDigits(123), QStringLiteral("123"));
    }

    void chunked()
    {
        // No items give no rows, not one empty row.
        QCOMPARE(::chunked(QList<int>{}, 4), QList<QList<int>>{});
        QCOMPARE(::chunked(QList<int>{1, 2, 3}, 4), (QList<QList<int>>{{1, 2, 3}}));
        QCOMPARE(::chunked(QList<int>{1, 2, 3, 4}, 4), (QList<QList<int>>{{1, 2, 3, 4}}));
        // Seven items in rows of five leave a last row of two.
        QCOMPARE(::chunked(QList<int>{1, 2, 3, 4, 5, 6, 7}, 5), (QList<QList<int>>{{1, 2, 3, 4, 5}, {6, 7}}));
    }

    void localizedText_data()
    {
        QTest::addColumn<QString>("saved"); // empty: nothing saved
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("expected");
        // With no language saved, the Arabic text is chosen.
        QTest::newRow("nothing saved is Arabic") << "" << "Bike" << u"دراجة"_s;
        QTest::newRow("Arabic") << "ar_SA" << "Bike" << u"دراجة"_s;
        QTest::newRow("English") << "en_US" << "Bike" << "Bike";
        // An empty English text falls back to the Arabic one, even under English.
        QTest::newRow("English, empty English name") << "en_US" << "" << u"دراجة"_s;
        // A language that is neither Arabic nor English also gets the English text.
        QTest::newRow("another language") << "fr" << "Bike" << "Bike";
    }
    void localizedText()
    {
        QFETCH(QString, saved);
        QFETCH(QString, english);
        QFETCH(QString, expected);
        // The store is a local of this call, so each row starts from a store made for it.
        TempStore store;
        KeyValueStore *app = store.awaitOpen();
        // Nothing is written for the row with no saved language, which leaves the key unset.
        if (!saved.isEmpty()) app->write(QStringLiteral("language_code"), saved.toStdString());
        QCOMPARE(::localizedText(u"دراجة"_s, english), expected);
    }
};

QTEST_GUILESS_MAIN(tst_KidHomeTexts)
#include "tst_KidHomeTexts.moc"
