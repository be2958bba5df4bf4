// The pure parts of the YouTube screens: the focus of the player as a table with a direction
// column (keys as they arrive; the lists' grid is tst_GridFocus's), and the reading of the
// videos' dates: years distinct and newest first from mixed ISO forms, in local time, and
// the "05 Mar, 2024" label. The suite runs in a time zone three hours east of UTC.
#include "platform/ui/Keys.h"
#include "presentation/screens/youtube/YoutubeDates.h"
#include "presentation/screens/youtube/YoutubePlayerFocus.h"
#include "support/KeyLetters.h"

#include <QKeyEvent>
#include <QTest>
#include <cstdlib>
#include <ctime>

Q_DECLARE_METATYPE(YoutubePlayerFocus::Action)

namespace {

KidYoutubeVideo video(const QString &id, std::optional<QString> published)
{
    KidYoutubeVideo v;
    v.videoId = id;
    v.title = id;
    v.publishedAt = std::move(published);
    return v;
}

} // namespace

class tst_YoutubeFocusAndDates final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void playerKeys_data();
    void playerKeys();
    void seekTargets();
    void years_data();
    void years();
    void videosOfAYear();
    void publishedLabel_data();
    void publishedLabel();
};

void tst_YoutubeFocusAndDates::playerKeys_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("back");
    QTest::addColumn<YoutubePlayerFocus::Action>("last");
    using A = YoutubePlayerFocus::Action;
    for (const bool rtl : {false, true}) {
        const char *dir = rtl ? "rtl" : "ltr";
        // The physical keys: Right seeks forward in both directions.
        QTest::addRow("%s right seeks forward", dir) << rtl << "R" << false << A::SeekForward;
        QTest::addRow("%s left seeks back", dir) << rtl << "L" << false << A::SeekBack;
        QTest::addRow("%s ok toggles", dir) << rtl << "O" << false << A::TogglePlay;
        QTest::addRow("%s up lights back", dir) << rtl << "U" << true << A::Handled;
        QTest::addRow("%s up then ok leaves", dir) << rtl << "UO" << true << A::Exit;
        QTest::addRow("%s up then down returns", dir) << rtl << "UD" << false << A::Handled;
        QTest::addRow("%s up down right seeks", dir) << rtl << "UDR" << false << A::SeekForward;
        QTest::addRow("%s on back, right passes", dir) << rtl << "UR" << true << A::PassOn;
        QTest::addRow("%s down on the player passes", dir) << rtl << "D" << false << A::PassOn;
        QTest::addRow("%s escape leaves", dir) << rtl << "E" << false << A::Exit;
        QTest::addRow("%s back key leaves from back", dir) << rtl << "UB" << true << A::Exit;
        QTest::addRow("%s other key passes", dir) << rtl << "x" << false << A::PassOn;
    }
}

void tst_YoutubeFocusAndDates::playerKeys()
{
    QFETCH(bool, rtl);
    QFETCH(QString, keys);
    QFETCH(bool, back);
    QFETCH(YoutubePlayerFocus::Action, last);
    Q_UNUSED(rtl); // the player reads the physical key; the column shows that direction changes nothing
    YoutubePlayerFocus focus;
    YoutubePlayerFocus::Action action = YoutubePlayerFocus::Action::PassOn;
    for (const QChar c : keys) {
        const QKeyEvent event(QEvent::KeyPress, keyOfLetter(c.toLatin1()), Qt::NoModifier);
        const auto r = YoutubePlayerFocus::next(focus, Keys::physical(&event));
        focus = r.focus;
        action = r.action;
    }
    QCOMPARE(focus.backFocused, back);
    QCOMPARE(action, last);
}

void tst_YoutubeFocusAndDates::seekTargets()
{
    using A = YoutubePlayerFocus::Action;
    QCOMPARE(YoutubePlayerFocus::seekTarget(5, A::SeekBack), 0.0);
    QCOMPARE(YoutubePlayerFocus::seekTarget(25.5, A::SeekBack), 15.5);
    QCOMPARE(YoutubePlayerFocus::seekTarget(25.5, A::SeekForward), 35.5);
    QCOMPARE(YoutubePlayerFocus::seekTarget(0, A::SeekForward), 10.0);
}

void tst_YoutubeFocusAndDates::years_data()
{
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QList<int>>("years");
    QTest::newRow("distinct, newest first") << QStringList{"2023-05-01T10:00:00Z", "2025-01-02T10:00:00Z",
                                                           "2023-07-01T10:00:00Z", "2024-03-05T08:00:00Z"}
                                            << QList<int>{2025, 2024, 2023};
    // Three hours east of UTC: the last half hour of 2023 in UTC is already 2024 here; without a
    // zone the text is read as local time.
    QTest::newRow("utc converted to local") << QStringList{"2023-12-31T23:30:00Z"} << QList<int>{2024};
    QTest::newRow("no zone is local") << QStringList{"2023-12-31T23:30:00"} << QList<int>{2023};
    QTest::newRow("offset converted to local") << QStringList{"2024-12-31T22:00:00-05:00"} << QList<int>{2025};
    QTest::newRow("mixed forms") << QStringList{"2022-06-01", "2021-06-01 12:00", "20200601T120000Z",
                                                "2019-06-01T12:00:00.123+02:00"}
                                 << QList<int>{2022, 2021, 2020, 2019};
    QTest::newRow("unreadable and absent left out")
        << QStringList{"yesterday", "", "<none>", "2024-13-01T00:00:00Z", "2024-02-01T00:00:00Z"} << QList<int>{2024};
    QTest::newRow("all absent") << QStringList{"<none>", "<none>"} << QList<int>{};
}

void tst_YoutubeFocusAndDates::years()
{
    QFETCH(QStringList, dates);
    QFETCH(QList<int>, years);
    QList<KidYoutubeVideo> videos;
    for (const QString &d : dates)
        videos << video(QStringLiteral("v%1").arg(videos.size()),
                        d == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(d));
    QCOMPARE(YoutubeDates::yearsNewestFirst(videos), years);
}

void tst_YoutubeFocusAndDates::videosOfAYear()
{
    const QList<KidYoutubeVideo> videos{video("a", "2024-01-01T00:00:00Z"), video("b", "2023-12-31T23:30:00Z"),
                                        video("c", "2023-06-01T00:00:00Z"), video("d", std::nullopt),
                                        video("e", "2024-05-01")};
    QStringList ids;
    for (const KidYoutubeVideo &v : YoutubeDates::videosOfYear(videos, 2024)) ids << v.videoId;
    QCOMPARE(ids, (QStringList{"a", "b", "e"}));
    ids.clear();
    for (const KidYoutubeVideo &v : YoutubeDates::videosOfYear(videos, 2023)) ids << v.videoId;
    QCOMPARE(ids, QStringList{"c"});
}

void tst_YoutubeFocusAndDates::publishedLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::newRow("utc") << "2024-03-05T08:00:00Z" << "05 Mar, 2024";
    QTest::newRow("utc late evening is the next local day") << "2024-03-04T22:30:00Z" << "05 Mar, 2024";
    QTest::newRow("date only") << "2024-11-09" << "09 Nov, 2024";
    QTest::newRow("unreadable") << "not a date" << "";
    QTest::newRow("absent") << "<none>" << "";
}

void tst_YoutubeFocusAndDates::publishedLabel()
{
    QFETCH(QString, text);
    QFETCH(QString, label);
    const std::optional<QString> published = text == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(text);
    QCOMPARE(YoutubeDates::publishedLabel(published), label);
    // The interface language does not change it.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    QCOMPARE(YoutubeDates::publishedLabel(published), label);
    QLocale::setDefault(QLocale::c());
}

int main(int argc, char **argv)
{
    // A fixed zone without summer time, three hours east of UTC, before anything reads the clock.
    qputenv("TZ", "UTC-03:00");
    tzset();
    QCoreApplication app(argc, argv);
    tst_YoutubeFocusAndDates test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_YoutubeFocusAndDates.moc"
