/*
 * Checks the shared reading rules of JsonReaders and the IPTV catalogue records built on them. The
 * textForm rows fix how any JSON value is rendered as text. Catalogue fields use that rendering,
 * so a number and the same number as text give equal records. Further slots cover absent versus
 * null, the image rule, body limits, and the repair of out-of-range numbers and invalid UTF-8
 * before parsing. They also cover round trips through toJson and fromStored, which stored
 * favourites, the account and continue-watching entries rely on, and the typed fields of UserModel
 * and WatchingModel.
 */
#include "repository/models/CategoryModel.h"
#include "repository/models/ChannelLive.h"
#include "repository/models/ChannelMovie.h"
#include "repository/models/ChannelSerie.h"
#include "repository/models/DeviceIdentity.h"
#include "repository/models/EpgModel.h"
#include "repository/models/FamilyMember.h"
#include "repository/models/JsonReaders.h"
#include "repository/models/TelegramPost.h"
#include "repository/models/TmdbCredits.h"
#include "repository/models/UserModel.h"
#include "repository/models/WatchingModel.h"

#include <QTest>
#include <nlohmann/json.hpp>

// Reading rules and the catalogue records, as the IPTV server sends them.
class tst_Records final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textForm_data();
    void textForm();
    void absentVersusNullText();
    void imageRule_data();
    void imageRule();
    void numbersAndTextsGiveTheSameRecord();
    void emptyObjectIsARecord();
    void writtenFormsKeepTheirMemberOrder();
    void writtenRecordsReadBack_data();
    void writtenRecordsReadBack();
    void listReplies_data();
    void listReplies();
    void listLimitReadsOnlyTheFirstElements();
    void oversizedBodyIsRefused();
    void repeatedKeyTakesTheLastValue();
    void numberOutOfRangeReadsAsAbsent();
    void numberRepairLeavesTextsAndOtherFaults();
    void invalidUtf8_data();
    void invalidUtf8();
    void invalidUtf8KeepsTheRestOfTheReply();

    void userServerAddress_data();
    void userServerAddress();
    void userTypedFields_data();
    void userTypedFields();
    void userWrittenFormAndReadBack();

    void watchingWrittenExactly();
    void watchingTimes_data();
    void watchingTimes();
    void watchingReadsBack();
};

namespace {
// Wraps literals so each row carries the QByteArray type of its column.
QByteArray bytes(const char *json) { return QByteArray(json); }

// Renders the whole document's root through textForm. A parse failure comes back as a marked text,
// so it shows up in the QCOMPARE diff instead of needing a separate check.
QString textOf(const QByteArray &json)
{
    const JsonResult<QString> r = JsonReaders::parseDocument(
        json, [](JsonReaders::Element e) { return JsonResult<QString>(JsonReaders::textForm(e)); });
    return r ? *r : QStringLiteral("<failed: %1>").arg(r.error());
}

// ordered_json keeps insertion order and dump() writes no spaces, so written forms can be compared
// as exact strings.
QString dump(const nlohmann::ordered_json &j) { return QString::fromStdString(j.dump()); }
} // namespace

void tst_Records::textForm_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("string") << bytes(R"("abc")") << "abc";
    QTest::newRow("integer") << bytes("12") << "12";
    QTest::newRow("negative integer") << bytes("-3") << "-3";
    // A real keeps its ".0" even when whole, so 4.0 and 4 give different texts.
    QTest::newRow("real with zero fraction") << bytes("4.0") << "4.0";
    QTest::newRow("real") << bytes("4.5") << "4.5";
    QTest::newRow("whole real") << bytes("100.0") << "100.0";
    // An exponent makes the number a real: 1e2 gives "100.0".
    QTest::newRow("exponent read as real") << bytes("1e2") << "100.0";
    // Reals are written in the shortest form that reads back to the same double, so 0.1 stays 0.1.
    QTest::newRow("shortest round trip") << bytes("0.1") << "0.1";
    QTest::newRow("negative real") << bytes("-2.25") << "-2.25";
    QTest::newRow("small real") << bytes("0.000001") << "0.000001";
    // Very small and very large reals switch to exponent form, and a positive exponent gets a "+":
    // 1e21 gives 1e+21.
    QTest::newRow("tiny real") << bytes("1.5e-7") << "1.5e-7";
    QTest::newRow("huge real") << bytes("1e21") << "1e+21";
    QTest::newRow("large whole real") << bytes("123456789.0") << "123456789.0";
    // The largest unsigned 64-bit value is kept exactly, not turned into a real.
    QTest::newRow("largest unsigned") << bytes("18446744073709551615") << "18446744073709551615";
    QTest::newRow("true") << bytes("true") << "true";
    QTest::newRow("false") << bytes("false") << "false";
    QTest::newRow("null") << bytes("null") << "null";
    // List elements are joined with ", " in their own text form, and strings lose their quotes.
    QTest::newRow("list") << bytes(R"([1, "a", 2.0, null])") << "[1, a, 2.0, null]";
    // Objects write key: value pairs in order, with nested values in text form.
    QTest::newRow("object") << bytes(R"({"a": 1, "b": [true]})") << "{a: 1, b: [true]}";
    QTest::newRow("unicode") << bytes(R"("\u0642\u0646\u0627\u0629")") << QString::fromUtf8("قناة");
    // Beyond what a 64-bit integer or a double holds: the number as the reply wrote it.
    QTest::newRow("integer beyond 64 bits") << bytes("123456789012345678901") << "123456789012345678901";
    // The same holds below the smallest 64-bit integer: the digits stay as written.
    QTest::newRow("integer below 64 bits") << bytes("-9223372036854775809") << "-9223372036854775809";
    // A real beyond double range keeps its original spelling, exponent case included.
    QTest::newRow("real beyond double") << bytes("1e400") << "1e400";
    QTest::newRow("negative real beyond double") << bytes("-2.5E+400") << "-2.5E+400";
    QTest::newRow("list with one beyond") << bytes("[1, 1e400]") << "[1, 1e400]";
    // Too small to hold is zero, which the parser takes itself.
    QTest::newRow("real below the smallest") << bytes("1e-400") << "0.0";
}

void tst_Records::textForm()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(textOf(json), expected);
}

void tst_Records::absentVersusNullText()
{
    // text: null and missing give the letters "null"; text or absent keeps them absent.
    const auto live = JsonReaders::parseObject<ChannelLive>(R"({"name": null})");
    QVERIFY(live);
    QCOMPARE(live->name, "null");
    // A field left out reads as "null" too, just as a null one does.
    QCOMPARE(live->streamIcon, "null");

    const auto movie = JsonReaders::parseObject<ChannelMovie>(R"({"name": null, "rating": "null"})");
    QVERIFY(movie);
    // ChannelMovie keeps its fields optional, so null and missing are nullopt, while the text
    // "null" stays a present value.
    QCOMPARE(movie->name, std::nullopt);
    QCOMPARE(movie->streamIcon, std::nullopt);
    QCOMPARE(movie->rating, std::optional<QString>("null"));

    const auto serie = JsonReaders::parseObject<ChannelSerie>(R"({"last_modified": null})");
    QVERIFY(serie);
    // ChannelSerie mixes both kinds: last_modified is optional and plot is plain text.
    QCOMPARE(serie->lastModified, std::nullopt);
    QCOMPARE(serie->plot, "null");
}

void tst_Records::imageRule_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<QString>>("cover");
    // Missing, null, empty text and the number 0 all leave the cover absent.
    QTest::newRow("missing") << bytes("{}") << std::optional<QString>();
    QTest::newRow("null") << bytes(R"({"cover": null})") << std::optional<QString>();
    QTest::newRow("empty text") << bytes(R"({"cover": ""})") << std::optional<QString>();
    QTest::newRow("number zero") << bytes(R"({"cover": 0})") << std::optional<QString>();
    // Any non-empty text is kept as given, even one character.
    QTest::newRow("one character") << bytes(R"({"cover": "x"})") << std::optional<QString>("x");
    QTest::newRow("address") << bytes(R"({"cover": "http:a/b.jpg"})") << std::optional<QString>("http:a/b.jpg");
}

void tst_Records::imageRule()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<QString>, cover);
    // Every row must read; only the cover differs.
    const auto serie = JsonReaders::parseObject<ChannelSerie>(json);
    QVERIFY(serie);
    QCOMPARE(serie->cover, cover);
}

void tst_Records::numbersAndTextsGiveTheSameRecord()
{
    // The same record given with numbers and with numeric texts.
    const auto asNumbers = JsonReaders::parseObject<ChannelLive>(R"({"stream_id": 12, "category_id": 7, "tv_archive": 0})");
    const auto asTexts = JsonReaders::parseObject<ChannelLive>(R"({"stream_id": "12", "category_id": "7", "tv_archive": "0"})");
    QVERIFY(asNumbers && asTexts);
    // The whole records compare equal, so nothing records whether a value came in as a number.
    QCOMPARE(*asNumbers, *asTexts);
    QCOMPARE(asNumbers->categoryId, "7");

    const auto movie = JsonReaders::parseObject<ChannelMovie>(R"({"rating": 4.0, "rating_5based": 2.25, "num": -3})");
    QVERIFY(movie);
    // Reals keep their real form, 4.0 as "4.0", and a negative integer keeps its sign.
    QCOMPARE(movie->rating, std::optional<QString>("4.0"));
    QCOMPARE(movie->rating5based, std::optional<QString>("2.25"));
    QCOMPARE(movie->num, std::optional<QString>("-3"));

    const auto category = JsonReaders::parseObject<CategoryModel>(R"({"category_id": 7, "category_name": "Kids", "parent_id": 0})");
    QVERIFY(category);
    QCOMPARE(category->categoryId, "7");
    QCOMPARE(category->parentId, "0");

    // The title is kept verbatim; the reader does not transform it.
    const auto epg = JsonReaders::parseObject<EpgModel>(R"({"start_timestamp": 1700000000, "title": "VGl0bGU="})");
    QVERIFY(epg);
    QCOMPARE(epg->startTimestamp, "1700000000");
    QCOMPARE(epg->title, "VGl0bGU=");
    // A stop time that is left out reads as "null".
    QCOMPARE(epg->stopTimestamp, "null");
}

void tst_Records::emptyObjectIsARecord()
{
    // An empty object is a valid record with every field at its default.
    const auto live = JsonReaders::parseObject<ChannelLive>("{}");
    QVERIFY(live);
    // Each plain text field of a live channel defaults to "null".
    for (const QString &field : {live->num, live->name, live->streamId, live->tvArchiveDuration})
        QCOMPARE(field, "null");

    const auto movie = JsonReaders::parseObject<ChannelMovie>("{}");
    QVERIFY(movie);
    // A movie from {} equals a default-constructed one, so all its optional fields start empty.
    QCOMPARE(*movie, ChannelMovie());

    const auto serie = JsonReaders::parseObject<ChannelSerie>("{}");
    QVERIFY(serie);
    QCOMPARE(serie->seriesId, "null");
    QCOMPARE(serie->cover, std::nullopt);
    QCOMPARE(serie->lastModified, std::nullopt);
}

void tst_Records::writtenFormsKeepTheirMemberOrder()
{
    // Favourites are stored as this text: member order and the string/null choice are fixed.
    const auto live = JsonReaders::parseObject<ChannelLive>(R"({"tv_archive_duration": 3, "stream_id": 12, "name": "A"})");
    QVERIFY(live);
    // A live channel writes every field as a string, in a fixed order whatever the input order,
    // with absent fields as the text "null".
    QCOMPARE(dump(live->toJson()),
             R"({"num":"null","name":"A","stream_type":"null","stream_id":"12","stream_icon":"null",)"
             R"("epg_channel_id":"null","added":"null","is_adult":"null","category_id":"null","custom_sid":"null",)"
             R"("tv_archive":"null","direct_source":"null","tv_archive_duration":"3"})");

    const auto movie = JsonReaders::parseObject<ChannelMovie>(R"({"direct_source": "", "stream_id": 9, "rating": 4.0})");
    QVERIFY(movie);
    // A movie writes absent fields as JSON null, and an empty direct_source stays "".
    QCOMPARE(dump(movie->toJson()),
             R"({"num":null,"name":null,"stream_type":null,"stream_id":"9","stream_icon":null,"rating":"4.0",)"
             R"("rating_5based":null,"added":null,"is_adult":null,"category_id":null,"container_extension":null,)"
             R"("custom_sid":null,"direct_source":""})");

    const auto serie = JsonReaders::parseObject<ChannelSerie>(R"({"last_modified": 1, "cover": "", "series_id": 5})");
    QVERIFY(serie);
    // The serie's empty cover becomes null by the image rule, while its other absent fields are
    // the text "null" and last_modified 1 becomes "1".
    QCOMPARE(dump(serie->toJson()),
             R"({"num":"null","name":"null","series_id":"5","cover":null,"plot":"null","rating":"null",)"
             R"("rating_5based":"null","category_id":"null","last_modified":"1"})");
}

void tst_Records::writtenRecordsReadBack_data()
{
    QTest::addColumn<QByteArray>("json");
    // One object carries the fields of all three types; each type picks out its own and ignores
    // the rest.
    QTest::newRow("full") << bytes(
        R"({"num": 1, "name": "قناة", "stream_type": "live", "stream_id": 12, "stream_icon": "http:i/1.png",
            "epg_channel_id": null, "added": "1700000000", "is_adult": 0, "category_id": 7, "custom_sid": "",
            "tv_archive": 1, "direct_source": "", "tv_archive_duration": 4.5, "series_id": 3, "cover": "c.jpg",
            "plot": "p", "rating": 4.0, "rating_5based": 2, "last_modified": "x", "container_extension": "mp4"})");
    QTest::newRow("empty") << bytes("{}");
    // Nulls are the case where the plain and optional fields of the types differ.
    QTest::newRow("nulls") << bytes(R"({"name": null, "stream_icon": null, "cover": null, "last_modified": null})");
}

void tst_Records::writtenRecordsReadBack()
{
    QFETCH(QByteArray, json);
    const auto live = JsonReaders::parseObject<ChannelLive>(json);
    const auto movie = JsonReaders::parseObject<ChannelMovie>(json);
    const auto serie = JsonReaders::parseObject<ChannelSerie>(json);
    QVERIFY(live && movie && serie);

    // fromStored reads a stored JSON object rather than raw bytes.
    const auto liveBack = ChannelLive::fromStored(live->toJson());
    const auto movieBack = ChannelMovie::fromStored(movie->toJson());
    const auto serieBack = ChannelSerie::fromStored(serie->toJson());
    QVERIFY2(liveBack, qPrintable(liveBack.error()));
    QVERIFY2(movieBack, qPrintable(movieBack.error()));
    QVERIFY2(serieBack, qPrintable(serieBack.error()));
    // A record read back must equal the one written, so no field loses its value or its absent
    // state on the way.
    QCOMPARE(*liveBack, *live);
    QCOMPARE(*movieBack, *movie);
    QCOMPARE(*serieBack, *serie);

    // Through the favourites' compact text as well.
    const QByteArray text = QByteArray::fromStdString(movie->toJson().dump());
    // Parsing the dumped bytes goes through the same reader as server replies.
    const auto fromText = JsonReaders::parseObject<ChannelMovie>(text);
    QVERIFY(fromText);
    QCOMPARE(*fromText, *movie);
}

void tst_Records::listReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("count"); // -1: the whole list fails
    QTest::newRow("two movies") << bytes(R"([{"name": "b"}, {"name": "a"}])") << 2;
    QTest::newRow("empty list") << bytes("[]") << 0;
    // Any element that is not an object fails the whole list.
    QTest::newRow("one element a number") << bytes(R"([{"name": "b"}, 5, {"name": "a"}])") << -1;
    QTest::newRow("one element null") << bytes(R"([{"name": "b"}, null])") << -1;
    QTest::newRow("one element a list") << bytes(R"([[]])") << -1;
    QTest::newRow("an object, not a list") << bytes(R"({"name": "b"})") << -1;
    // A body that is not JSON, is empty or is cut short fails with an error.
    QTest::newRow("not JSON") << bytes("<html>") << -1;
    QTest::newRow("empty body") << bytes("") << -1;
    QTest::newRow("cut short") << bytes(R"([{"name": "b"})") << -1;
    // One bad byte or number costs that value, not the list.
    QTest::newRow("bad UTF-8") << QByteArray("[{\"name\": \"\xff\xfe\"}]") << 1;
    // An out-of-range integer costs only that value, so the list still has its one element.
    QTest::newRow("integer beyond 64 bits") << bytes(R"([{"num": 99999999999999999999999}])") << 1;
}

void tst_Records::listReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, count);
    // parseList expects a top-level array of records.
    const JsonResult<QList<ChannelMovie>> movies = JsonReaders::parseList<ChannelMovie>(body);
    if (count < 0) {
        QVERIFY(!movies);
        // Refused lists must carry an error message.
        QVERIFY(!movies.error().isEmpty());
    } else {
        QVERIFY2(movies, qPrintable(movies.error()));
        QCOMPARE(movies->size(), count);
    }
}

void tst_Records::listLimitReadsOnlyTheFirstElements()
{
    const QByteArray body = R"([{"stream_id": 1}, {"stream_id": 2}, {"stream_id": 3}, 4])";
    // With a limit of 2, the bad fourth element is never read, so the list reads.
    const auto firstTwo = JsonReaders::parseList<ChannelLive>(body, 2);
    QVERIFY2(firstTwo, qPrintable(firstTwo.error()));
    QCOMPARE(firstTwo->size(), 2);
    QCOMPARE(firstTwo->at(1).streamId, "2");
    // Without the limit the same body fails on the number 4.
    QVERIFY(!JsonReaders::parseList<ChannelLive>(body));
}

void tst_Records::oversizedBodyIsRefused()
{
    // One byte over the limit, yet still valid JSON, an empty list padded with spaces, so the
    // refusal can only come from the size.
    QByteArray body(JsonReaders::maxBodyBytes + 1, ' ');
    body[0] = '[';
    body[body.size() - 1] = ']';
    const auto r = JsonReaders::parseList<ChannelLive>(body);
    QVERIFY(!r);
    // The error must say why, so callers can tell a size refusal from a syntax error.
    QVERIFY2(r.error().contains(QLatin1String("too large")), qPrintable(r.error()));
}

// One number beyond range no longer fails its list or document: it reads as absent, or as its
// digits where the field keeps the text form.
void tst_Records::numberOutOfRangeReadsAsAbsent()
{
    // The first element carries an integer beyond 64 bits and a real beyond double.
    const auto live = JsonReaders::parseList<ChannelLive>(
        R"([{"num": 123456789012345678901, "name": "A", "stream_icon": 1e400}, {"num": 2, "name": "B"}])");
    QVERIFY2(live, qPrintable(live.error()));
    QCOMPARE(live->size(), 2);
    // Text-form fields keep the digits as the reply wrote them.
    QCOMPARE(live->at(0).num, "123456789012345678901");
    QCOMPARE(live->at(0).streamIcon, "1e400");
    QCOMPARE(live->at(1).num, "2");

    const auto movie = JsonReaders::parseObject<ChannelMovie>(R"({"rating": 1e400, "name": "M"})");
    QVERIFY(movie);
    // The movie's optional rating also keeps the written number.
    QCOMPARE(movie->rating, std::optional<QString>(QStringLiteral("1e400")));
    const auto serie = JsonReaders::parseObject<ChannelSerie>(R"({"cover": 1e400, "rating": -1e400})");
    QVERIFY(serie);
    QCOMPARE(serie->cover, std::nullopt); // an image is a text or nothing
    // The negative out-of-range rating keeps its sign in its text.
    QCOMPARE(serie->rating, "-1e400");

    // Typed fields take it as absent: a number where a text may stand, an optional number.
    const auto credits = JsonReaders::parseObject<TmdbCredits>(R"({"vote_average": 1e400, "overview": "O"})");
    QVERIFY2(credits, qPrintable(credits.error()));
    // A double that does not fit is absent, while the rest of the credits read as normal.
    QCOMPARE(credits->voteAverage, std::nullopt);
    QCOMPARE(credits->overview, std::optional<QString>(QStringLiteral("O")));
    const auto child = JsonReaders::parseMemberList<FamilyMember>(
        R"({"family_members": [{"id": 7, "name": "Lina", "session_seconds_remaining": 123456789012345678901,)"
        R"( "avatar_url": 1e999, "can_close_app": 1e400}, {"id": 8, "name": "Omar"}]})",
        "family_members");
    QVERIFY2(child, qPrintable(child.error()));
    QCOMPARE(child->size(), 2);
    // The child's optional number and optional text become absent, and the bad boolean leaves
    // can_close_app at its default true.
    QCOMPARE(child->at(0).sessionSecondsRemaining, std::nullopt);
    QCOMPARE(child->at(0).avatarUrl, std::nullopt);
    QVERIFY(child->at(0).canCloseApp);
    const auto post = JsonReaders::parseObject<TelegramPost>(R"({"id": 123456789012345678901, "title": "T"})");
    QVERIFY(post);
    // An id that does not fit in 64 bits becomes 0, as other unreadable post ids do.
    QCOMPARE(post->id, 0);
    const auto identity = JsonReaders::parseObject<DeviceIdentity>(
        R"({"device_token": "t", "device_id": 1, "device_label": 1e400, "pin_enabled": true})");
    QVERIFY2(identity, qPrintable(identity.error()));
    // An optional identity text given an out-of-range number is absent.
    QCOMPARE(identity->deviceLabel, std::nullopt);

    // A field that must be there fails as a missing one would.
    const auto noId = JsonReaders::parseObject<FamilyMember>(R"({"id": 123456789012345678901})");
    QVERIFY(!noId);
    // The error begins with the field name, as for a missing id.
    QVERIFY2(noId.error().startsWith(QLatin1String("id:")), qPrintable(noId.error()));
}

void tst_Records::numberRepairLeavesTextsAndOtherFaults()
{
    // Digits inside texts, escaped quotes included, stay texts; the marked number stays a number.
    const auto live = JsonReaders::parseObject<ChannelLive>(
        R"({"name": "1e400 \"99999999999999999999\"", "num": 1e400, "epg_channel_id": "-1e999"})");
    QVERIFY2(live, qPrintable(live.error()));
    // The escaped quotes become plain quotes, and neither number-shaped part inside the text is
    // changed.
    QCOMPARE(live->name, QStringLiteral(R"(1e400 "99999999999999999999")"));
    QCOMPARE(live->num, "1e400");
    // This value was a string in the reply, so it stays its own text.
    QCOMPARE(live->epgChannelId, "-1e999");
    // Numbers that are no JSON numbers still fail.
    for (const char *broken : {R"({"num": 01})", R"({"num": 1.})", R"({"num": 1e400.5})"})
        QVERIFY2(!JsonReaders::parseObject<ChannelLive>(broken), broken);
    // When every number is in range, or the only large one is inside a string, there is nothing to
    // mark and the call gives no value.
    QVERIFY(!JsonReaders::withOutOfRangeNumbersMarked(R"({"a": 18446744073709551615, "b": 1e308, "c": "1e400"})"));
    // A text that happens to start like a mark is only a mark in a reply that had one made.
    const auto plain = JsonReaders::parseObject<ChannelMovie>("{\"name\": \"\xEF\xB7\x90" "5\"}");
    QVERIFY(plain);
    // The name reads back exactly as sent, bytes unchanged.
    QCOMPARE(plain->name, std::optional<QString>(QString::fromUtf8("\xEF\xB7\x90" "5")));
}

void tst_Records::invalidUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");
    // r holds the bytes of the replacement character that the repair writes.
    const QByteArray r = "\xEF\xBF\xBD";
    // Valid multi-byte sequences pass through unchanged, byte for byte.
    QTest::newRow("valid") << QByteArray("a\xD9\x82\xF0\x9F\x98\x80z") << QByteArray("a\xD9\x82\xF0\x9F\x98\x80z");
    QTest::newRow("lone byte") << QByteArray("a\xFF" "b") << "a" + r + "b";
    QTest::newRow("continuation alone") << QByteArray("\x80\x80") << r + r;
    // A lead byte cut short by an ASCII byte becomes one replacement, and the ASCII byte is kept.
    QTest::newRow("cut sequence then ASCII") << QByteArray("\xE2\x82z") << r + "z";
    QTest::newRow("cut at the end") << QByteArray("z\xF0\x9F\x98") << "z" + r;
    // An overlong encoding is not a cut sequence, so each of its two bytes is replaced alone.
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << r + r;
    // A surrogate's three bytes give three replacements; the four bytes beyond the last code point
    // give four.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << r + r + r;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << r + r + r + r;
}

// Every invalid part becomes one U+FFFD: a cut sequence as a whole, any other byte alone.
void tst_Records::invalidUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    QCOMPARE(JsonReaders::withValidUtf8(bytes), expected);
}

void tst_Records::invalidUtf8KeepsTheRestOfTheReply()
{
    QByteArray list = "[";
    // Builds 40 objects named C0 to C39; element 7 gets one stray byte after its number.
    for (int i = 0; i < 40; ++i)
        list += (i ? "," : "") + QByteArray(R"({"name": "C)") + QByteArray::number(i) + (i == 7 ? "\xFF" : "") + "\"}";
    list += "]";
    const auto live = JsonReaders::parseList<ChannelLive>(list);
    QVERIFY2(live, qPrintable(live.error()));
    // The stray byte costs only its own character: all 40 elements read, and the next one is
    // untouched.
    QCOMPARE(live->size(), 40);
    QCOMPARE(live->at(7).name, QStringLiteral("C7\uFFFD"));
    QCOMPARE(live->at(8).name, QStringLiteral("C8"));
    // Both repairs in one reply.
    const auto both = JsonReaders::parseObject<ChannelMovie>("{\"name\": \"\xC3(\", \"rating\": 1e400}");
    QVERIFY2(both, qPrintable(both.error()));
    // The lead byte is followed by '(', which cannot continue it, so the lead alone becomes one
    // replacement and '(' stays.
    QCOMPARE(both->name, std::optional<QString>(QStringLiteral("\uFFFD(")));
    // The out-of-range rating is repaired in the same reply.
    QCOMPARE(both->rating, std::optional<QString>(QStringLiteral("1e400")));
}

void tst_Records::repeatedKeyTakesTheLastValue()
{
    const auto live = JsonReaders::parseObject<ChannelLive>(R"({"name": "first", "name": "second"})");
    QVERIFY(live);
    // With a repeated key the later value wins.
    QCOMPARE(live->name, "second");
}

void tst_Records::userServerAddress_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("serverUrl");
    // The fallback address handed to fromJson; rows expect it whenever the reply gives no usable
    // server_url.
    const QString given = QStringLiteral("http://given:8080");
    QTest::newRow("reply's own address") << bytes(R"({"server_info": {"server_url": "http:own"}})") << "http:own";
    // Another key inside server_info does not count; missing and null both take the fallback.
    QTest::newRow("missing: the given one") << bytes(R"({"server_info": {"url": "x"}})") << given;
    QTest::newRow("null: the given one") << bytes(R"({"server_info": {"server_url": null}})") << given;
    // A number takes its text form instead of the fallback.
    QTest::newRow("number: its text") << bytes(R"({"server_info": {"server_url": 5}})") << "5";
}

void tst_Records::userServerAddress()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, serverUrl);
    const auto user = JsonReaders::parseDocument(
        json, [](JsonReaders::Element e) { return UserModel::fromJson(e, QStringLiteral("http://given:8080")); });
    QVERIFY2(user, qPrintable(user.error()));
    QVERIFY(user->serverInfo);
    QCOMPARE(user->serverInfo->serverUrl, serverUrl);
    // A reply without user_info leaves it absent.
    QCOMPARE(user->userInfo, std::nullopt);
}

void tst_Records::userTypedFields_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("reads");
    QTest::newRow("typical reply") << bytes(
        R"({"user_info": {"username": "u", "password": "p", "auth": 1, "exp_date": "1735689600",
            "allowed_output_formats": ["m3u8", "ts"], "max_connections": "1"},
            "server_info": {"url": "h", "port": 80, "server_protocol": "http"}})") << true;
    QTest::newRow("both parts null") << bytes(R"({"user_info": null, "server_info": null})") << true;
    QTest::newRow("exp_date null") << bytes(R"({"user_info": {"exp_date": null}})") << true;
    // Unlike the catalogue fields, exp_date refuses a number and fails the whole account.
    QTest::newRow("exp_date a number") << bytes(R"({"user_info": {"exp_date": 1735689600}})") << false;
    // The formats must be a list, and each part must be an object when present.
    QTest::newRow("formats a text") << bytes(R"({"user_info": {"allowed_output_formats": "ts"}})") << false;
    QTest::newRow("user_info a list") << bytes(R"({"user_info": []})") << false;
    QTest::newRow("server_info a text") << bytes(R"({"server_info": "h"})") << false;
    QTest::newRow("reply a list") << bytes("[]") << false;
}

void tst_Records::userTypedFields()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, reads);
    const auto user = JsonReaders::parseDocument(
        json, [](JsonReaders::Element e) { return UserModel::fromJson(e, QStringLiteral("http://given")); });
    // Only the outcome is compared; userWrittenFormAndReadBack checks the values.
    QCOMPARE(user.ok(), reads);
}

void tst_Records::userWrittenFormAndReadBack()
{
    const auto user = JsonReaders::parseDocument(
        R"({"user_info": {"username": "kid", "password": "s3cr&t", "auth": 1, "status": "Active", "is_trial": "0",
            "allowed_output_formats": ["m3u8", 1]},
            "server_info": {"port": "8080", "timestamp_now": 1700000000}})",
        [](JsonReaders::Element e) { return UserModel::fromJson(e, QStringLiteral("http:iptv:8080")); });
    QVERIFY2(user, qPrintable(user.error()));
    const QList<QString> formats{QStringLiteral("m3u8"), QStringLiteral("1")};
    // Format elements take their text form, so 1 becomes "1".
    QCOMPARE(user->userInfo->allowedOutputFormats, std::optional<QList<QString>>(formats));
    QCOMPARE(user->userInfo->expDate, std::nullopt);
    // The written form keeps fields as strings with "null" for absent texts, writes exp_date as
    // null, and stores the server_url taken from the fallback.
    QCOMPARE(dump(user->toJson()),
             R"({"user_info":{"username":"kid","password":"s3cr&t","message":"null","auth":"1","status":"Active",)"
             R"("exp_date":null,"is_trial":"0","active_cons":"null","created_at":"null","max_connections":"null",)"
             R"("allowed_output_formats":["m3u8","1"]},"server_info":{"url":"null","port":"8080","https_port":"null",)"
             R"("server_protocol":"null","rtmp_port":"null","timezone":"null","timestamp_now":"1700000000",)"
             R"("time_now":"null","process":"null","server_url":"http:iptv:8080"}})");

    // Reading back with another fallback still gives an equal account, because the stored
    // server_url is present and wins.
    const auto back = UserModel::fromStored(user->toJson(), QStringLiteral("http://elsewhere"));
    QVERIFY2(back, qPrintable(back.error()));
    QCOMPARE(*back, *user);

    const UserModel empty;
    // A default account writes both parts as null and reads back equal, even with an empty
    // fallback.
    QCOMPARE(dump(empty.toJson()), R"({"user_info":null,"server_info":null})");
    QCOMPARE(*UserModel::fromStored(empty.toJson(), QString()), empty);
}

void tst_Records::watchingWrittenExactly()
{
    WatchingModel entry;
    entry.streamId = QStringLiteral("55");
    entry.title = QStringLiteral("T");
    entry.sliderValue = 754;
    entry.stream = QStringLiteral("http:h/movie/u/p/55.mp4");
    entry.durationStrm = 5400;
    // Both numbers are written as reals, 754 as 754.0, and the unset image is written as an empty
    // text.
    QCOMPARE(dump(entry.toJson()),
             R"({"streamId":"55","image":"","title":"T","sliderValue":754.0,"stream":"http:h/movie/u/p/55.mp4",)"
             R"("durationStrm":5400.0})");
    entry.sliderValue = 12.5;
    // A fractional value keeps its fraction.
    QVERIFY(dump(entry.toJson()).contains(QLatin1String(R"("sliderValue":12.5,)")));
}

void tst_Records::watchingTimes_data()
{
    QTest::addColumn<QByteArray>("slider");
    QTest::addColumn<double>("seconds"); // negative: the entry does not read
    QTest::newRow("real") << bytes("754.0") << 754.0;
    QTest::newRow("integer") << bytes("754") << 754.0;
    // Numeric texts are parsed as numbers, with surrounding blanks and exponents accepted: "1e2"
    // gives 100.
    QTest::newRow("text 12.5") << bytes(R"("12.5")") << 12.5;
    QTest::newRow("text 754") << bytes(R"("754")") << 754.0;
    QTest::newRow("text with blanks") << bytes(R"(" 754.0 ")") << 754.0;
    QTest::newRow("text with exponent") << bytes(R"("1e2")") << 100.0;
    QTest::newRow("null") << bytes("null") << -1.0;
    QTest::newRow("other text") << bytes(R"("soon")") << -1.0;
    QTest::newRow("empty text") << bytes(R"("")") << -1.0;
    // Non-finite values given as text are refused, as are null, empty text, other words and
    // booleans.
    QTest::newRow("infinity text") << bytes(R"("Infinity")") << -1.0;
    QTest::newRow("nan text") << bytes(R"("nan")") << -1.0;
    QTest::newRow("boolean") << bytes("true") << -1.0;
}

void tst_Records::watchingTimes()
{
    QFETCH(QByteArray, slider);
    QFETCH(double, seconds);
    // Only sliderValue varies across the rows; the other fields are a valid entry.
    const QByteArray json = R"({"streamId": "1", "image": "", "title": "t", "stream": "s", "durationStrm": 10, "sliderValue": )"
                            + slider + "}";
    const auto entry = JsonReaders::parseObject<WatchingModel>(json);
    // A negative expected value marks the rows whose entry must fail.
    QCOMPARE(entry.ok(), seconds >= 0);
    if (entry)
        QCOMPARE(entry->sliderValue, seconds);

    // Each text field is required as a text.
    QVERIFY(!JsonReaders::parseObject<WatchingModel>(R"({"image": "", "title": "t", "stream": "s", "sliderValue": 1, "durationStrm": 2})"));
    QVERIFY(!JsonReaders::parseObject<WatchingModel>(R"({"streamId": 55, "image": "", "title": "t", "stream": "s", "sliderValue": 1, "durationStrm": 2})"));
    QVERIFY(!JsonReaders::parseObject<WatchingModel>(R"({"streamId": "5", "image": null, "title": "t", "stream": "s", "sliderValue": 1, "durationStrm": 2})"));
    QVERIFY(!JsonReaders::parseObject<WatchingModel>(R"({"streamId": "5", "image": "", "title": "t", "stream": "s", "sliderValue": 1})"));
}

void tst_Records::watchingReadsBack()
{
    WatchingModel entry;
    entry.streamId = QStringLiteral("e-9");
    entry.image = QStringLiteral("http://i/9.jpg");
    entry.title = QString::fromUtf8("حلقة ١");
    entry.sliderValue = 0.1;
    entry.stream = QStringLiteral("http://h/series/u/p/9.mkv");
    entry.durationStrm = 1e7;
    // A fraction such as 0.1 and a large duration must survive the round trip exactly.
    const auto back = WatchingModel::fromStored(entry.toJson());
    QVERIFY2(back, qPrintable(back.error()));
    QCOMPARE(*back, entry);
    // A list of them as the continue-watching lists keep it.
    const auto list = JsonReaders::parseList<WatchingModel>(
        QByteArray::fromStdString(nlohmann::ordered_json::array({entry.toJson(), entry.toJson()}).dump()));
    QVERIFY(list);
    QCOMPARE(list->size(), 2);
}

// Runs the slots with a core application only.
QTEST_GUILESS_MAIN(tst_Records)
#include "tst_Records.moc"
