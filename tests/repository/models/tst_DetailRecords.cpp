/*
 * Checks how JsonReaders::parseObject reads MovieDetail and SerieDetails replies. Table rows pair
 * a body with whether the whole reply reads and which optional parts come out. A part of the wrong
 * type fails the whole reply, while null or missing parts mostly leave an optional empty or a list
 * empty. Some fields take numbers in place of text and turn them into text. The series tests also
 * cover the order of season keys, repeated keys, episode parts and the forms backdrop_path may
 * take.
 */
#include "repository/models/JsonReaders.h"
#include "repository/models/MovieDetail.h"
#include "repository/models/SerieDetails.h"

#include <QTest>

// The movie and series detail replies: which shapes fail the reply and which only leave a part out.
class tst_DetailRecords final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void movieShapes_data();
    void movieShapes();
    void movieFields();
    void seriesShapes_data();
    void seriesShapes();
    void seasonKeysKeepReplyOrder();
    void episodeParts();
    void seriesBackdrops_data();
    void seriesBackdrops();
};

namespace {
// Turns a literal into a QByteArray so the table rows can stream it.
QByteArray bytes(const char *json) { return QByteArray(json); }
} // namespace

void tst_DetailRecords::movieShapes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<bool>("hasInfo");
    QTest::addColumn<bool>("hasVideo");
    // An empty list for info fails the reply, whereas for video an empty or full list is accepted
    // and leaves the part empty.
    QTest::newRow("info an empty list") << bytes(R"({"info": [], "movie_data": {}})") << false << false << false;
    QTest::newRow("info missing") << bytes(R"({"movie_data": {"stream_id": 5}})") << true << false << false;
    QTest::newRow("info null") << bytes(R"({"info": null})") << true << false << false;
    QTest::newRow("info a text") << bytes(R"({"info": "x"})") << false << false << false;
    QTest::newRow("movie_data a list") << bytes(R"({"info": {}, "movie_data": []})") << false << false << false;
    QTest::newRow("video an empty list") << bytes(R"({"info": {"plot": "p", "video": []}})") << true << true << false;
    QTest::newRow("video a full list") << bytes(R"({"info": {"video": [{"codec_name": "h264"}]}})") << true << true << false;
    // Only an object fills video; a number fails the whole reply.
    QTest::newRow("video an object") << bytes(R"({"info": {"video": {"codec_name": "h264"}}})") << true << true << true;
    QTest::newRow("video a number") << bytes(R"({"info": {"video": 0}})") << false << false << false;
    QTest::newRow("video tags a list") << bytes(R"({"info": {"video": {"tags": []}}})") << false << false << false;
    // A single text for backdrop_path fails a movie reply, while a series reply accepts it and
    // leaves an empty list.
    QTest::newRow("backdrop_path a text") << bytes(R"({"info": {"backdrop_path": "b.jpg"}})") << false << false << false;
    QTest::newRow("reply a list") << bytes("[]") << false << false << false;
}

void tst_DetailRecords::movieShapes()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, reads);
    QFETCH(bool, hasInfo);
    QFETCH(bool, hasVideo);
    const auto movie = JsonReaders::parseObject<MovieDetail>(body);
    QCOMPARE(movie.ok(), reads);
    // The part columns are only checked when the reply reads.
    if (!movie)
        return;
    QCOMPARE(movie->info.has_value(), hasInfo);
    // video is checked only when info is present.
    if (movie->info)
        QCOMPARE(movie->info->video.has_value(), hasVideo);
}

void tst_DetailRecords::movieFields()
{
    const auto movie = JsonReaders::parseObject<MovieDetail>(R"({
        "info": {"movie_image": "p.jpg", "tmdb_id": 1234, "youtube_trailer": "abc", "genre": null, "plot": "Story",
                 "releasedate": "2019-05-01", "backdrop_path": ["b1.jpg", 2], "duration_secs": 5400, "rating": 7.5,
                 "video": {"index": 0, "codec_name": "h264", "width": 1920, "r_frame_rate": "25/1",
                           "tags": {"language": "ara", "handler_name": null}},
                 "bitrate": 0},
        "movie_data": {"stream_id": 77, "name": "Film", "container_extension": "mkv"}})");
    QVERIFY2(movie, qPrintable(movie.error()));
    const Info &info = *movie->info;
    QCOMPARE(info.movieImage, std::optional<QString>("p.jpg"));
    // Numbers become their text: 1234 gives "1234", 7.5 gives "7.5" and 5400 gives "5400". A null
    // genre and a missing director both give nullopt.
    QCOMPARE(info.tmdbId, std::optional<QString>("1234"));
    QCOMPARE(info.genre, std::nullopt);
    QCOMPARE(info.director, std::nullopt);
    QCOMPARE(info.rating, std::optional<QString>("7.5"));
    QCOMPARE(info.durationSecs, std::optional<QString>("5400"));
    // List items that are numbers also become text, so 2 gives "2".
    QCOMPARE(info.backdropPath, QList<QString>({QStringLiteral("b1.jpg"), QStringLiteral("2")}));
    QCOMPARE(info.video->codecName, std::optional<QString>("h264"));
    // A zero index becomes "0", not an absent value.
    QCOMPARE(info.video->index, std::optional<QString>("0"));
    QCOMPARE(info.video->width, std::optional<QString>("1920"));
    QCOMPARE(info.video->rFrameRate, std::optional<QString>("25/1"));
    QCOMPARE(info.video->nbFrames, std::nullopt);
    QCOMPARE(info.video->tags->language, std::optional<QString>("ara"));
    QCOMPARE(info.video->tags->handlerName, std::nullopt);
    QCOMPARE(movie->movieData->streamId, std::optional<QString>("77"));
    QCOMPARE(movie->movieData->containerExtension, std::optional<QString>("mkv"));
    QCOMPARE(movie->movieData->added, std::nullopt);

    // A bare info object gives an empty backdrop list and no movieData.
    const auto bare = JsonReaders::parseObject<MovieDetail>(R"({"info": {}})");
    QVERIFY(bare);
    QVERIFY(bare->info->backdropPath.isEmpty());
    QCOMPARE(bare->movieData, std::nullopt);
}

void tst_DetailRecords::seriesShapes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<int>("seasons");
    QTest::addColumn<int>("seasonKeys");
    // episodes is required and must be an object; an empty object reads with no season keys.
    QTest::newRow("episodes missing") << bytes(R"({"seasons": [], "info": {}})") << false << 0 << 0;
    QTest::newRow("episodes null") << bytes(R"({"episodes": null})") << false << 0 << 0;
    QTest::newRow("episodes a list") << bytes(R"({"episodes": []})") << false << 0 << 0;
    QTest::newRow("episodes empty") << bytes(R"({"episodes": {}})") << true << 0 << 0;
    QTest::newRow("seasons missing") << bytes(R"({"episodes": {"1": []}})") << true << 0 << 1;
    // The listed seasons and the season keys are counted separately: two seasons here against one
    // key in episodes.
    QTest::newRow("seasons listed") << bytes(R"({"seasons": [{"season_number": 1}, {"name": "S2"}], "episodes": {"1": []}})") << true << 2 << 1;
    // Any season or episode that is not an object fails the reply, and so does a wrong-typed text
    // field at any depth.
    QTest::newRow("one season not an object") << bytes(R"({"seasons": [{}, 1], "episodes": {}})") << false << 0 << 0;
    QTest::newRow("season's episodes an object") << bytes(R"({"episodes": {"1": {}}})") << false << 0 << 0;
    QTest::newRow("one episode a number") << bytes(R"({"episodes": {"1": [{"id": 1}, 2]}})") << false << 0 << 0;
    QTest::newRow("info a list") << bytes(R"({"info": [], "episodes": {}})") << false << 0 << 0;
    QTest::newRow("trailer a number") << bytes(R"({"info": {"youtube_trailer": 5}, "episodes": {}})") << false << 0 << 0;
    QTest::newRow("episode title a number") << bytes(R"({"episodes": {"1": [{"title": 3}]}})") << false << 0 << 0;
    QTest::newRow("episode info a number") << bytes(R"({"episodes": {"1": [{"info": 3}]}})") << false << 0 << 0;
    QTest::newRow("episode info name a number") << bytes(R"({"episodes": {"1": [{"info": {"name": 3}}]}})") << false << 0 << 0;
}

void tst_DetailRecords::seriesShapes()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, reads);
    QFETCH(int, seasons);
    QFETCH(int, seasonKeys);
    const auto serie = JsonReaders::parseObject<SerieDetails>(body);
    QCOMPARE(serie.ok(), reads);
    if (!serie)
        return;
    QCOMPARE(serie->seasons.size(), seasons);
    // episodes holds key and list pairs, so its size counts distinct season keys.
    QCOMPARE(serie->episodes.size(), seasonKeys);
}

void tst_DetailRecords::seasonKeysKeepReplyOrder()
{
    const auto serie = JsonReaders::parseObject<SerieDetails>(R"({
        "episodes": {"2": [{"id": 21}, {"id": 22}], "1": [{"id": 11}], "10": [], "1": [{"id": 12}, {"id": 13}]}})");
    QVERIFY2(serie, qPrintable(serie.error()));
    QList<QString> keys;
    for (const auto &season : serie->episodes)
        keys.append(season.first);
    QCOMPARE(keys, QList<QString>({QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("10")}));
    QCOMPARE(serie->episodes[0].second.size(), 2);
    // Numeric ids become text, so 22 gives "22".
    QCOMPARE(serie->episodes[0].second[1].id, "22");
    // A repeated key keeps its first place and takes the later list, as a JSON object would.
    QCOMPARE(serie->episodes[1].second.size(), 2);
    QCOMPARE(serie->episodes[1].second[0].id, "12");
    QVERIFY(serie->episodes[2].second.isEmpty());
}

void tst_DetailRecords::episodeParts()
{
    const auto serie = JsonReaders::parseObject<SerieDetails>(R"({
        "seasons": [{"season_number": 1, "cover": "", "cover_big": "big.jpg", "episode_count": 2}],
        "info": {"name": "Show", "cover": "show.jpg", "releaseDate": "2020-01-01", "youtube_trailer": null,
                 "rating_5based": 4.0},
        "episodes": {"1": [
            {"id": "101", "episode_num": 1, "title": "One", "container_extension": "mp4",
             "info": {"movie_image": "e1.jpg", "plot": null, "duration_secs": 1500, "name": null}},
            {"id": 102, "title": null},
            {"id": 103, "info": []},
            {"id": 104, "info": {"plot": 5, "movie_image": ""}}]}})");
    QVERIFY2(serie, qPrintable(serie.error()));
    const Season &season = serie->seasons[0];
    QCOMPARE(season.seasonNumber, "1");
    // An empty cover text reads as nullopt. A missing air date reads as the text "null", not as an
    // empty text.
    QCOMPARE(season.cover, std::nullopt);
    QCOMPARE(season.coverBig, std::optional<QString>("big.jpg"));
    QCOMPARE(season.airDate, "null");
    QCOMPARE(serie->info->cover, std::optional<QString>("show.jpg"));
    QCOMPARE(serie->info->releaseDate, "2020-01-01");
    // 4.0 becomes "4.0", keeping the decimal.
    QCOMPARE(serie->info->rating5based, "4.0");
    QCOMPARE(serie->info->youtubeTrailer, std::nullopt);

    const QList<Episode> &episodes = serie->episodes[0].second;
    QCOMPARE(episodes.size(), 4);
    QCOMPARE(episodes[0].title, std::optional<QString>("One"));
    QCOMPARE(episodes[0].episodeNum, "1");
    QCOMPARE(episodes[0].info->movieImage, std::optional<QString>("e1.jpg"));
    // A null plot gives an empty text, while a missing rating gives the text "null", so these
    // fields tell null and absent apart.
    QCOMPARE(episodes[0].info->plot, QString());
    QCOMPARE(episodes[0].info->rating, "null");
    QCOMPARE(episodes[0].info->durationSecs, "1500");
    QCOMPARE(episodes[0].info->name, std::nullopt);
    QCOMPARE(episodes[1].id, "102");
    QCOMPARE(episodes[1].title, std::nullopt);
    // A null title and a missing info give nullopt, and so does an info given as a list, whereas a
    // list for the series info fails the reply.
    QCOMPARE(episodes[1].info, std::nullopt);
    QCOMPARE(episodes[1].containerExtension, "null");
    QCOMPARE(episodes[2].info, std::nullopt);
    // A numeric plot becomes "5", and an empty movie image becomes nullopt.
    QCOMPARE(episodes[3].info->plot, "5");
    QCOMPARE(episodes[3].info->movieImage, std::nullopt);
}

void tst_DetailRecords::seriesBackdrops_data()
{
    QTest::addColumn<QByteArray>("backdrops");
    // A null QByteArray in the first column leaves the member out entirely.
    QTest::addColumn<int>("count"); // -1: the reply fails
    QTest::newRow("missing") << QByteArray() << 0;
    QTest::newRow("null") << bytes("null") << 0;
    QTest::newRow("a single text") << bytes(R"("b.jpg")") << 0;
    QTest::newRow("a list") << bytes(R"(["a.jpg", "b.jpg"])") << 2;
    QTest::newRow("a number") << bytes("3") << -1;
    QTest::newRow("an object") << bytes("{}") << -1;
}

void tst_DetailRecords::seriesBackdrops()
{
    QFETCH(QByteArray, backdrops);
    QFETCH(int, count);
    // isNull rather than isEmpty marks the missing row, since only a default-constructed
    // QByteArray is null.
    const QByteArray member = backdrops.isNull() ? QByteArray() : R"("backdrop_path": )" + backdrops;
    // For the list row the body becomes {"episodes": {}, "info": {"backdrop_path": ["a.jpg",
    // "b.jpg"]}}.
    const auto serie = JsonReaders::parseObject<SerieDetails>(R"({"episodes": {}, "info": {)" + member + "}}");
    QCOMPARE(serie.ok(), count >= 0);
    if (serie)
        QCOMPARE(serie->info->backdropPath.size(), count);
}

// Runs the slots without a GUI application; the moc include is needed for the Q_OBJECT class in
// this .cpp.
QTEST_GUILESS_MAIN(tst_DetailRecords)
#include "tst_DetailRecords.moc"
