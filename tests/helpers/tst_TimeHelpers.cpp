/*
 * Tests getTimeFromDate and checkEpgTimeIsNow under a fixed +03 zone and a manual clock. Every log
 * line goes into m_log, which is emptied before each row. This lets a test require silence on good
 * text and exactly one "Error: " line on bad text.
 */
#include "helpers/TimeHelpers.h"
#include "platform/core/Clock.h"
#include "platform/core/DebugLog.h"

#include <QtTest>
#include <ctime>

class tst_TimeHelpers final : public QObject {
    Q_OBJECT

private:
    // Holds the lines the DebugLog sink has received since init last ran.
    QStringList m_log;

private Q_SLOTS:
    void initTestCase()
    {
        // A fixed zone three hours ahead of UTC, without summer time, so zoned texts have a known local time.
        qputenv("TZ", "<+03>-3");
        tzset();
        // The sink holds this object, so cleanupTestCase replaces it with an empty sink.
        DebugLog::setSink([this](const QString &line) { m_log << line; });
    }
    void cleanupTestCase()
    {
        DebugLog::setSink({});
        // Leaves no manual clock behind for later code.
        Clock::setInstance(nullptr);
    }
    // QtTest calls init before each row of a data-driven test, so each row counts only its own log
    // lines.
    void init() { m_log.clear(); }

    void timeFromDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The hour stays on the 24-hour clock, and only the marker says AM or PM.
        QTest::newRow("just after midnight") << "2025-03-05 00:07:00" << "00:07 AM";
        QTest::newRow("afternoon keeps 24-hour hour") << "2025-03-05 14:05:00" << "14:05 PM";
        QTest::newRow("T separator") << "2025-03-05T09:30:00" << "09:30 AM";
        QTest::newRow("noon is PM") << "2025-03-05 12:00:00" << "12:00 PM";
        QTest::newRow("one before noon") << "2025-03-05 11:59:59" << "11:59 AM";
        QTest::newRow("fraction") << "2025-03-05 23:59:59.999" << "23:59 PM";
        QTest::newRow("no seconds") << "2025-03-05 14:05" << "14:05 PM";
        QTest::newRow("date only") << "2025-03-05" << "00:00 AM";
        // 11:05 UTC plus three hours is 14:05 local time.
        QTest::newRow("UTC mark shown on local clock") << "2025-03-05T11:05:00Z" << "14:05 PM";
        QTest::newRow("offset equal to local") << "2025-03-05T14:05:00+03:00" << "14:05 PM";
        // 14:05 at +01:00 is 13:05 UTC, which is 16:05 here.
        QTest::newRow("offset without colon") << "2025-03-05T14:05:00+0100" << "16:05 PM";
        // 20:30 at -05:00 is 01:30 UTC on 6 March, which is 04:30 here.
        QTest::newRow("negative offset crosses midnight") << "2025-03-05 20:30:00-05:00" << "04:30 AM";
        QTest::newRow("fraction and zone") << "2025-03-05T11:05:00.250Z" << "14:05 PM";
        QTest::newRow("surrounding spaces") << " 2025-03-05 14:05:00 " << "14:05 PM";
    }
    void timeFromDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(getTimeFromDate(text), expected);
        // Good text must log nothing.
        QVERIFY(m_log.isEmpty());
    }

    void timeFromDateRefusesBadText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no date") << "not a date";
        QTest::newRow("empty") << "";
        QTest::newRow("time only") << "14:05";
        QTest::newRow("month 13") << "2025-13-05 10:00:00";
        QTest::newRow("hour 25") << "2025-03-05 25:00:00";
        QTest::newRow("30 February") << "2025-02-30 10:00:00";
        QTest::newRow("trailing garbage") << "2025-03-05 10:00:00 tomorrow";
    }
    void timeFromDateRefusesBadText()
    {
        QFETCH(QString, text);
        // Bad text gives an empty string and exactly one log line that starts with "Error: ".
        QCOMPARE(getTimeFromDate(text), QString());
        QCOMPARE(m_log.size(), 1);
        QVERIFY2(m_log.first().startsWith(QLatin1String("Error: ")), qPrintable(m_log.first()));
    }

    void markerStaysEnglishUnderArabic()
    {
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        const QString text = getTimeFromDate(QStringLiteral("2025-03-05 14:05:00"));
        // The default locale is restored before the comparison, since a failing QCOMPARE returns
        // at once and would leave Arabic in force for later tests.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(text, QStringLiteral("14:05 PM"));
    }

    void epgNow_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("expected");
        // The clock reads 2025-03-05 14:05:00 local time.
        QTest::newRow("running") << "2025-03-05 14:00:00" << "2025-03-05 15:00:00" << true;
        // Start and end are both exclusive, so a programme that starts or ends at 14:05 is not
        // running.
        QTest::newRow("starts exactly now") << "2025-03-05 14:05:00" << "2025-03-05 15:00:00" << false;
        QTest::newRow("ends exactly now") << "2025-03-05 13:00:00" << "2025-03-05 14:05:00" << false;
        // 14:04:59.999 to 14:05:00.001 holds 14:05:00, so a margin of one millisecond counts.
        QTest::newRow("a millisecond either side") << "2025-03-05 14:04:59.999" << "2025-03-05 14:05:00.001" << true;
        // A reversed range is never running, even when now falls between its two ends.
        QTest::newRow("end before start") << "2025-03-05 15:00:00" << "2025-03-05 13:00:00" << false;
        QTest::newRow("end before start around now") << "2025-03-05 14:10:00" << "2025-03-05 14:00:00" << false;
        QTest::newRow("later today") << "2025-03-05 16:00:00" << "2025-03-05 17:00:00" << false;
        QTest::newRow("already over") << "2025-03-05 12:00:00" << "2025-03-05 13:00:00" << false;
        // 11:00 to 11:30 UTC is 14:00 to 14:30 here, which takes in 14:05.
        QTest::newRow("zoned, running") << "2025-03-05T11:00:00Z" << "2025-03-05T11:30:00Z" << true;
        // 14:00 UTC is 17:00 here, still ahead of the clock.
        QTest::newRow("zoned, over in local terms") << "2025-03-05T14:00:00Z" << "2025-03-05T15:00:00Z" << false;
        // 12:00 at +01:00 is 14:00 here, and the end has no zone, so it reads as local 14:30.
        QTest::newRow("mixed zone and local") << "2025-03-05T12:00:00+01:00" << "2025-03-05 14:30:00" << true;
    }
    void epgNow()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, expected);
        Clock::setInstance(std::make_shared<ManualClock>(QDateTime(QDate(2025, 3, 5), QTime(14, 5), Qt::LocalTime)));
        QCOMPARE(checkEpgTimeIsNow(start, end), expected);
        QVERIFY(m_log.isEmpty());
    }

    void epgNowFollowsTheClock()
    {
        auto clock = std::make_shared<ManualClock>(QDateTime(QDate(2025, 3, 5), QTime(13, 59, 59), Qt::LocalTime));
        Clock::setInstance(clock);
        const QString start = QStringLiteral("2025-03-05 14:00:00");
        const QString end = QStringLiteral("2025-03-05 14:30:00");
        QVERIFY(!checkEpgTimeIsNow(start, end));
        // 13:59:59 plus 1001 ms is 14:00:00.001, just past the exclusive start.
        clock->advanceMs(1001);
        QVERIFY(checkEpgTimeIsNow(start, end));
        // Thirty more minutes reach 14:30:00.001, which is past the end.
        clock->advanceMs(30 * 60 * 1000);
        QVERIFY(!checkEpgTimeIsNow(start, end));
    }

    void epgNowRefusesBadText_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("bad start") << "soon" << "2025-03-05 15:00:00";
        QTest::newRow("bad end") << "2025-03-05 14:00:00" << "";
        // Even with both texts bad, a single log line is expected.
        QTest::newRow("both bad") << "x" << "y";
    }
    void epgNowRefusesBadText()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        Clock::setInstance(std::make_shared<ManualClock>(QDateTime(QDate(2025, 3, 5), QTime(14, 5), Qt::LocalTime)));
        QVERIFY(!checkEpgTimeIsNow(start, end));
        QCOMPARE(m_log.size(), 1);
        QVERIFY(m_log.first().startsWith(QLatin1String("Error: ")));
    }
};

QTEST_GUILESS_MAIN(tst_TimeHelpers)
#include "tst_TimeHelpers.moc"
