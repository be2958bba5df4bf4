/*
 * Checks how JsonReaders reads three kinds of service records: TelegramPost, TmdbCredits and
 * KidYoutubeVideo. A post accepts its id as an integer or as numeric text, and anything else gives
 * 0. Its text fields refuse wrong types, while a date that does not parse becomes absent. Credits
 * report through isEmpty whether anything is left to show. Lists go through parseMemberList and
 * are refused as a whole when one element fails.
 */
#include "repository/models/JsonReaders.h"
#include "repository/models/KidYoutubeVideo.h"
#include "repository/models/TelegramPost.h"
#include "repository/models/TmdbCredits.h"

#include <QTest>

// Posts, cast and YouTube video records of the service backend.
class tst_PostRecords final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void postId_data();
    void postId();
    void postFields();
    void badPostEmptiesTheList();
    void credits_data();
    void credits();
    void creditsFields();
    void youtubeVideo();
};

namespace {
// Wraps literals so the rows carry the QByteArray type their column declares.
QByteArray bytes(const char *json) { return QByteArray(json); }
} // namespace

void tst_PostRecords::postId_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("integer") << bytes("42") << qint64(42);
    QTest::newRow("text") << bytes(R"("42")") << qint64(42);
    QTest::newRow("negative text") << bytes(R"("-7")") << qint64(-7);
    // A null QByteArray marks the row where id is left out altogether; postId builds {} for it.
    QTest::newRow("missing") << QByteArray() << qint64(0);
    QTest::newRow("null") << bytes("null") << qint64(0);
    // Reals, whole ones included, give 0 instead of failing the post.
    QTest::newRow("real") << bytes("4.5") << qint64(0);
    QTest::newRow("whole real") << bytes("4.0") << qint64(0);
    QTest::newRow("word") << bytes(R"("abc")") << qint64(0);
    // A boolean also falls back to 0.
    QTest::newRow("boolean") << bytes("true") << qint64(0);
}

void tst_PostRecords::postId()
{
    QFETCH(QByteArray, id);
    QFETCH(qint64, expected);
    // isNull, not isEmpty, picks the missing case, so only the row built from QByteArray() drops
    // the member.
    const QByteArray json = id.isNull() ? QByteArray("{}") : R"({"id": )" + id + "}";
    const auto post = JsonReaders::parseObject<TelegramPost>(json);
    // Every row must read; the id alone never refuses a post.
    QVERIFY2(post, qPrintable(post.error()));
    QCOMPARE(post->id, expected);
}

void tst_PostRecords::postFields()
{
    const auto post = JsonReaders::parseObject<TelegramPost>(
        R"({"id": 1, "title": null, "type": "movie", "photo": "p.jpg", "date": "2025-03-01 12:00:00", "url": null})");
    QVERIFY2(post, qPrintable(post.error()));
    // A null title reads as an empty QString, not as the letters "null".
    QCOMPARE(post->title, QString());
    QCOMPARE(post->text, QString());
    QCOMPARE(post->type, std::optional<QString>("movie"));
    // A space-separated date without a zone reads as local time.
    QCOMPARE(post->date, std::optional<QDateTime>(QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::LocalTime)));

    // A number, unparsable text, null and an object all leave the date absent without failing the
    // post or losing its text.
    for (const char *date : {R"("date": 1740830400)", R"("date": "yesterday")", R"("date": null)", R"("date": {})"}) {
        const auto undated = JsonReaders::parseObject<TelegramPost>(QByteArray(R"({"id": 2, "text": "body", )") + date + "}");
        // The date fragment doubles as the failure message, naming the case that broke.
        QVERIFY2(undated, date);
        QCOMPARE(undated->date, std::nullopt);
        QCOMPARE(undated->text, "body");
    }

    // Text fields of the wrong type refuse the post, even with no id present.
    QVERIFY(!JsonReaders::parseObject<TelegramPost>(R"({"title": 5})"));
    QVERIFY(!JsonReaders::parseObject<TelegramPost>(R"({"text": ["a"]})"));
    QVERIFY(!JsonReaders::parseObject<TelegramPost>(R"({"photo": 1})"));
    QVERIFY(!JsonReaders::parseObject<TelegramPost>(R"({"url": 1})"));
}

void tst_PostRecords::badPostEmptiesTheList()
{
    // The second post's numeric title fails it, and with it the whole list.
    const auto posts = JsonReaders::parseMemberList<TelegramPost>(
        R"({"posts": [{"id": 1, "title": "a"}, {"id": 2, "title": 3}]})", "posts");
    QVERIFY(!posts);
    // Ids as text still read, so "2" becomes 2 in the second element.
    const auto fine = JsonReaders::parseMemberList<TelegramPost>(R"({"posts": [{"id": 1}, {"id": "2"}]})", "posts");
    QVERIFY(fine);
    QCOMPARE(fine->at(1).id, 2);
}

void tst_PostRecords::credits_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("reads");
    // empty is the expected isEmpty() of the credits; it is compared only when they read.
    QTest::addColumn<bool>("empty");
    QTest::newRow("nothing") << bytes("{}") << true << true;
    // An empty cast with an empty or null overview counts as nothing to show.
    QTest::newRow("empty cast, empty overview") << bytes(R"({"cast": [], "overview": ""})") << true << true;
    QTest::newRow("empty cast, null overview") << bytes(R"({"cast": null, "overview": null})") << true << true;
    QTest::newRow("one member, no overview") << bytes(R"({"cast": [{"name": "A"}]})") << true << false;
    QTest::newRow("overview only") << bytes(R"({"overview": "Story"})") << true << false;
    // Genres alone do not count as content: isEmpty stays true.
    QTest::newRow("genres only") << bytes(R"({"genres": ["Family"]})") << true << true;
    // vote_average must be a JSON number; numeric text and booleans fail the credits.
    QTest::newRow("vote as text") << bytes(R"({"vote_average": "7"})") << false << false;
    QTest::newRow("vote as boolean") << bytes(R"({"vote_average": true})") << false << false;
    QTest::newRow("cast an object") << bytes(R"({"cast": {}})") << false << false;
    // A cast element must be an object and its name a text when present.
    QTest::newRow("cast member a text") << bytes(R"({"cast": ["A"]})") << false << false;
    QTest::newRow("member name a number") << bytes(R"({"cast": [{"name": 1}]})") << false << false;
    QTest::newRow("overview a number") << bytes(R"({"overview": 1})") << false << false;
    QTest::newRow("genres a text") << bytes(R"({"genres": "Family"})") << false << false;
}

void tst_PostRecords::credits()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, reads);
    QFETCH(bool, empty);
    const auto credits = JsonReaders::parseObject<TmdbCredits>(json);
    // reads decides ok(), and empty is only meaningful for credits that read.
    QCOMPARE(credits.ok(), reads);
    if (credits)
        QCOMPARE(credits->isEmpty(), empty);
}

void tst_PostRecords::creditsFields()
{
    const auto credits = JsonReaders::parseObject<TmdbCredits>(
        R"({"vote_average": 7, "genres": ["Animation", 16], "cast": [{"name": null, "character": "Fox", "photo_url": "f.jpg"}, {"name": "B"}]})");
    QVERIFY2(credits, qPrintable(credits.error()));
    // The integer 7 is taken as the double 7.0.
    QCOMPARE(credits->voteAverage, std::optional<double>(7.0));
    // Genre elements take their text form, so 16 becomes "16".
    QCOMPARE(credits->genres, QList<QString>({QStringLiteral("Animation"), QStringLiteral("16")}));
    QCOMPARE(credits->cast.size(), 2);
    // A null cast name reads as an empty QString, and a missing photo is absent.
    QCOMPARE(credits->cast[0].name, QString());
    QCOMPARE(credits->cast[0].character, std::optional<QString>("Fox"));
    QCOMPARE(credits->cast[1].name, "B");
    QCOMPARE(credits->cast[1].photoUrl, std::nullopt);

    const auto real = JsonReaders::parseObject<TmdbCredits>(R"({"vote_average": 6.25})");
    QCOMPARE(real->voteAverage, std::optional<double>(6.25));
    // A null vote is absent, like a missing one.
    const auto none = JsonReaders::parseObject<TmdbCredits>(R"({"vote_average": null})");
    QCOMPARE(none->voteAverage, std::nullopt);
}

void tst_PostRecords::youtubeVideo()
{
    const auto videos = JsonReaders::parseMemberList<KidYoutubeVideo>(
        R"({"videos": [{"video_id": "abc", "title": "Song", "thumbnail_url": "t.jpg", "published_at": "2024-05-01T10:00:00Z"},
                       {"video_id": 5}]})", "videos");
    QVERIFY2(videos, qPrintable(videos.error()));
    QCOMPARE(videos->at(0).publishedAt, std::optional<QString>("2024-05-01T10:00:00Z"));
    // A numeric video_id takes its text form, "5", and a missing title reads as "null".
    QCOMPARE(videos->at(1).videoId, "5");
    QCOMPARE(videos->at(1).title, "null");
    QCOMPARE(videos->at(1).thumbnailUrl, std::nullopt);
    // published_at is kept as the raw text it arrived as, so it must be a text, and a numeric year
    // fails the video.
    QVERIFY(!JsonReaders::parseObject<KidYoutubeVideo>(R"({"published_at": 2024})"));
    QVERIFY(!JsonReaders::parseObject<KidYoutubeVideo>(R"({"thumbnail_url": false})"));
}

// Runs the slots with a core application only.
QTEST_GUILESS_MAIN(tst_PostRecords)
#include "tst_PostRecords.moc"
