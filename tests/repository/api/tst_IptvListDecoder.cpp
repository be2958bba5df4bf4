#include "repository/api/IptvListDecoder.h"
#include "repository/models/ChannelLive.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <simdjson.h>

namespace {

constexpr qsizetype kPadding = qsizetype(simdjson::SIMDJSON_PADDING);

// The text in an allocation that fits it exactly, cut out of a longer one at its front: lots of
// capacity, all of it in front of the data.
QByteArray cutAtTheFront(const QByteArray &text, qsizetype front)
{
    QByteArray body(front + text.size(), Qt::Uninitialized);
    std::memset(body.data(), ' ', size_t(front));
    std::memcpy(body.data() + front, text.constData(), size_t(text.size()));
    body.remove(0, front);
    return body;
}

} // namespace

class tst_IptvListDecoder final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paddingIsTheRoomAfterTheData();
    void itemsPastTheCapAreCheckedAsJson_data();
    void itemsPastTheCapAreCheckedAsJson();
    void brokenTailsAreJudgedAsTheElementParserJudgesThem();
    void numbersOutOfRangePastTheCapKeepTheList_data();
    void numbersOutOfRangePastTheCapKeepTheList();
    void recordsComeInNameOrder();
    void recordsDecodedAheadMatchAWholeDecode_data();
    void recordsDecodedAheadMatchAWholeDecode();
    void repeatedShortTextsReadAsWritten();
    void namesSharingLongStartsSortAsTheirTexts();
    void recordTextsReadAsAloneInAList();
    void recordTextsChangeOneAtATime();
};

// Short texts are made once per list and shared: every record must still read exactly its own,
// also once more distinct short values arrive than are shared, when short values differ only in
// length or in bytes past the first, and for numbers and strings with the same digits.
void tst_IptvListDecoder::repeatedShortTextsReadAsWritten()
{
    const QStringList names = {QStringLiteral("a"), QStringLiteral("a\\u0000"), QStringLiteral("ab"),
                               QString::fromUtf8("قناة"), QString::fromUtf8("قن"), QStringLiteral("12345678"),
                               QStringLiteral("123456789")};
    QByteArray body = "[";
    const int count = 3000;
    for (int i = 0; i < count; ++i) {
        if (i)
            body += ',';
        const QString name = names[i % names.size()];
        body += "{\"num\":" + QByteArray::number(i) + ",\"name\":\"" + name.toUtf8() + "\",\"stream_id\":\""
              + QByteArray::number(i % 1500) + "\",\"category_id\":" + QByteArray::number(i % 7)
              + ",\"is_adult\":\"" + QByteArray::number(i % 7) + "\",\"added\":" + QByteArray::number(-i) + "}";
    }
    body += ']';
    const DecodedList<ChannelLive> decoded = IptvListDecoder::decode<ChannelLive>(body, -1, false);
    QVERIFY2(decoded.ok(), qPrintable(decoded.error));
    QCOMPARE(decoded.items.size(), count);
    for (int i = 0; i < count; ++i) {
        const ChannelLive &c = decoded.items[i];
        const QString name = names[i % names.size()] == QStringLiteral("a\\u0000") ? QStringLiteral("a") + QChar(0)
                                                                                 : names[i % names.size()];
        QCOMPARE(c.num, QString::number(i));
        QCOMPARE(c.name, name);
        QCOMPARE(c.streamId, QString::number(i % 1500));
        QCOMPARE(c.categoryId, QString::number(i % 7));
        QCOMPARE(c.isAdult, QString::number(i % 7));
        QCOMPARE(c.added, QString::number(-i));
        QCOMPARE(c.streamType, QStringLiteral("null"));
    }
}

// Names are ordered by their first code units before their whole texts, and only longer names
// keep their whole texts: names around eight and sixteen units long, with U+0000, and with units
// above the basic plane (also one that straddles the sixteenth unit) must still come in text order.
void tst_IptvListDecoder::namesSharingLongStartsSortAsTheirTexts()
{
    const QStringList shortNames = {QStringLiteral("abcdefgh"), QStringLiteral("abcdefghi"), QStringLiteral("abcdefg"),
                                    QStringLiteral("abcdefgh") + QChar(0), QStringLiteral("abcdefgh") + QChar(0) + u'x',
                                    QStringLiteral("ABCDEFGH"), QStringLiteral("a") + QChar(0) + u'b', QStringLiteral("a"),
                                    QString(), QStringLiteral("abcdefgX"), QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600"),
                                    QStringLiteral("ab") + QChar(0xFFFF), QStringLiteral("abcdefghij"),
                                    QStringLiteral("abcdefghia"), QStringLiteral("abcd"), QStringLiteral("abcdefgh ")};
    QStringList names = shortNames;
    for (const QString &name : shortNames)
        names << QStringLiteral("Abcdefgh") + name << QStringLiteral("abcdefgh") + QChar(0) + name;
    names << QStringLiteral("abcdefghabcdefg") + QString::fromUcs4(U"\U0001F600")
          << QStringLiteral("abcdefghabcdefg") + QString::fromUcs4(U"\U0001F600") + u'a'
          << QStringLiteral("abcdefghabcdefg") + QChar(0xFFFF) + u'a' << QStringLiteral("abcdefghabcdefghb")
          << QStringLiteral("abcdefghabcdefgha");
    names.removeDuplicates();
    QList<ChannelLive> channels;
    // Every order the list could come in from a reply is sorted the same.
    for (const qsizetype stride : {7, 11, 19}) {
        QCOMPARE(std::gcd(stride, names.size()), 1); // each name once
        channels.clear();
        for (qsizetype i = 0; i < names.size(); ++i) {
            ChannelLive c;
            c.name = names[(i * stride) % names.size()];
            channels.append(c);
        }
        IptvListDecoder::sortByName(channels);
        QStringList expected;
        for (const QString &name : names)
            expected.append(name.toLower());
        std::sort(expected.begin(), expected.end(),
                  [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
        QStringList got;
        for (const ChannelLive &c : std::as_const(channels))
            got.append(c.name.toLower());
        QCOMPARE(got, expected);
    }
}

void tst_IptvListDecoder::paddingIsTheRoomAfterTheData()
{
    const QByteArray list = R"([{"name":"b","stream_id":2},{"name":"a","stream_id":1}])";
    QByteArray body = cutAtTheFront(list, 4096);
    QCOMPARE(body, list);
    // The trap: the capacity counts the room in front, which the decoder cannot read into.
    QVERIFY(body.capacity() - body.size() >= kPadding);
    QVERIFY(body.data_ptr().freeSpaceAtEnd() < kPadding);
    QCOMPARE(IptvListDecoder::roomAfter(body), body.data_ptr().freeSpaceAtEnd());

    IptvListDecoder::reservePadding(body);
    QVERIFY(body.data_ptr().freeSpaceAtEnd() >= kPadding);
    QCOMPARE(body, list);

    // Decoded from such a body directly (it pads its own copy; under AddressSanitizer a read
    // past the allocation would show here).
    const DecodedList<ChannelLive> decoded = IptvListDecoder::decode<ChannelLive>(cutAtTheFront(list, 4096));
    QVERIFY2(decoded.ok(), qPrintable(decoded.error));
    QCOMPARE(decoded.received, 2);
    QCOMPARE(decoded.items.size(), 2);
    QCOMPARE(decoded.items.at(0).name, QStringLiteral("a"));
    QCOMPARE(decoded.items.at(1).streamId, QStringLiteral("2"));
}

void tst_IptvListDecoder::itemsPastTheCapAreCheckedAsJson_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<bool>("valid");
    QTest::newRow("object") << QByteArray(R"({"name":"x","stream_id":3,"nested":{"a":[1,2.5,-3e2,true,false,null]}})") << true;
    QTest::newRow("not a record") << QByteArray(R"({"unknown":[]})") << true;
    QTest::newRow("number") << QByteArray("42") << true;
    QTest::newRow("string") << QByteArray(R"("caf\u00e9 \"x\"")") << true;
    QTest::newRow("literals in a list") << QByteArray("[true,false,null,[],{}]") << true;
    QTest::newRow("empty object") << QByteArray("{}") << true;
    QTest::newRow("leading zero") << QByteArray(R"({"n":01})") << false;
    QTest::newRow("bare minus") << QByteArray(R"({"n":-})") << false;
    QTest::newRow("cut literal") << QByteArray(R"({"b":tru})") << false;
    QTest::newRow("wrong literal") << QByteArray(R"([nul])") << false;
    QTest::newRow("bad escape") << QByteArray(R"({"s":"a\qb"})") << false;
    QTest::newRow("bad escape in a key") << QByteArray(R"({"a\qb":1})") << false;
    QTest::newRow("escaped slashes") << QByteArray(R"({"icon":"http:\/\/x\/y.png","t":"a\tb\\"})") << true;
    QTest::newRow("escaped key") << QByteArray(R"({"a\"b\u00e9":"plain","c":"d"})") << true;
    QTest::newRow("bad escape after plain strings") << QByteArray(R"({"a":"plain","b":["x","y\u12G4"]})") << false;
    QTest::newRow("lone backslash at the end") << QByteArray(R"({"a":"x\\","b":"y\"})") << false;
    QTest::newRow("missing comma") << QByteArray(R"({"a":1 "b":2})") << false;
    QTest::newRow("missing value") << QByteArray(R"({"a":})") << false;
    QTest::newRow("trailing comma") << QByteArray(R"([1,2,])") << false;
    QTest::newRow("deep inside") << QByteArray(R"({"a":{"b":[{"c":[1,2,x]}]}})") << false;
}

// Only the first items become records; the ones after still make a broken reply fail, as the
// element parser would have judged them.
void tst_IptvListDecoder::itemsPastTheCapAreCheckedAsJson()
{
    QFETCH(QByteArray, item);
    QFETCH(bool, valid);
    simdjson::dom::parser reference;
    QCOMPARE(reference.parse(item.constData(), size_t(item.size())).error() == simdjson::SUCCESS, valid);

    const QByteArray list = R"([{"name":"a","stream_id":1},)" + item + R"(,{"name":"b","stream_id":2}])";
    const DecodedList<ChannelLive> decoded = IptvListDecoder::decode<ChannelLive>(list, 1);
    QCOMPARE(decoded.ok(), valid);
    if (valid) {
        QCOMPARE(decoded.received, 3);
        QCOMPARE(decoded.items.size(), 1);
    } else {
        QVERIFY(decoded.items.isEmpty());
    }
}

// The items past the cap are checked by a grammar walk of our own: thousands of small edits of a
// tail (a byte dropped, added or changed) must each be accepted exactly when simdjson's own
// parser accepts the edited body.
void tst_IptvListDecoder::brokenTailsAreJudgedAsTheElementParserJudgesThem()
{
    const QByteArray head = R"([{"name":"a","stream_id":1},)";
    const QByteArray tail = R"({"n":"x\"y","l":[1,-2.5,3e2,true,false,null,{},[]],"o":{"k":"a\u00e9\/"}}, 7, "s", [[],{"a":[{}]}]])";
    const QByteArray alphabet = R"({}[]:,"\ 019-+.eEtrufalsn/x)";
    QRandomGenerator random(20261216);
    simdjson::dom::parser reference;
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray edited = tail;
        const int at = int(random.bounded(edited.size()));
        const char byte = alphabet.at(int(random.bounded(alphabet.size())));
        switch (random.bounded(3)) {
        case 0: edited.remove(at, 1); break;
        case 1: edited.insert(at, byte); break;
        default: edited[at] = byte; break;
        }
        const QByteArray body = head + edited;
        const bool valid = reference.parse(body.constData(), size_t(body.size())).error() == simdjson::SUCCESS;
        const DecodedList<ChannelLive> decoded = IptvListDecoder::decode<ChannelLive>(body, 1);
        if (decoded.ok() != valid)
            QFAIL(qPrintable(QStringLiteral("%1 judged %2: %3").arg(QString::fromUtf8(body), valid ? "broken" : "valid",
                                                                    decoded.error)));
        accepted += valid;
    }
    // Both kinds were met.
    QVERIFY(accepted > 100);
    QVERIFY(accepted < 3900);
}

void tst_IptvListDecoder::numbersOutOfRangePastTheCapKeepTheList_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::newRow("integer beyond 64 bits") << QByteArray(R"({"num":123456789012345678901})");
    QTest::newRow("real beyond double") << QByteArray(R"({"rating":1e400})");
    QTest::newRow("deep inside") << QByteArray(R"({"a":[{"b":-98765432109876543210987}]})");
}

// A number the element parser refuses for its range alone is read as absent in the first items;
// past the cap it must not fail the list either.
void tst_IptvListDecoder::numbersOutOfRangePastTheCapKeepTheList()
{
    QFETCH(QByteArray, item);
    const QByteArray list = R"([{"name":"a","stream_id":1},)" + item + R"(,{"name":"b","stream_id":2}])";
    const DecodedList<ChannelLive> decoded = IptvListDecoder::decode<ChannelLive>(list, 1);
    QVERIFY(decoded.ok());
    QCOMPARE(decoded.received, 3);
    QCOMPARE(decoded.items.size(), 1);
}

// A scrambled list (a permutation of many cycles, and records that stay where they are): every
// record comes out once, in name order, its other fields still its own.
void tst_IptvListDecoder::recordsComeInNameOrder()
{
    QByteArray list = "[";
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("n%1").arg((i * 7919) % 300, 3, 10, QLatin1Char('0'));
        list += (i ? "," : "") + QStringLiteral(R"({"name":"%1","stream_id":"%2"})").arg(name, name.mid(1)).toUtf8();
    }
    list += "]";
    const DecodedList<ChannelLive> decoded = IptvListDecoder::decode<ChannelLive>(list, 250);
    QVERIFY(decoded.ok());
    QCOMPARE(decoded.items.size(), 250);
    QStringList kept;
    for (int i = 0; i < 250; ++i)
        kept << QStringLiteral("n%1").arg((i * 7919) % 300, 3, 10, QLatin1Char('0'));
    std::sort(kept.begin(), kept.end());
    for (qsizetype i = 0; i < decoded.items.size(); ++i) {
        QCOMPARE(decoded.items.at(i).name, kept.at(i));
        QCOMPARE(decoded.items.at(i).streamId, kept.at(i).mid(1));
    }
}

// A record's texts are made in one block while a list decodes: each must read as the same record
// read alone gives it (through QString::fromUtf8), whatever its values: non-ASCII and escaped
// texts, a leading byte order mark, empty strings and null, integers at the ends of their range,
// reals, flags, lists and objects read as texts, repeated keys, and more short values than the
// list shares. Each text ends in a zero, as QString's texts do.
void tst_IptvListDecoder::recordTextsReadAsAloneInAList()
{
    const QList<QByteArray> elements = {
        R"({"num":1,"name":"قناة الأطفال 😀","stream_id":-9223372036854775808,"added":"\u00e9\n\"x\"",)"
        R"("epg_channel_id":18446744073709551615,"stream_icon":"","custom_sid":null,"tv_archive":2.5,)"
        R"("is_adult":true,"direct_source":[1,"a",{"b":null}],"category_id":{"c":"d"}})",
        "{\"name\":\"\xEF\xBB\xBF" "bom\",\"name\":\"last\",\"num\":\"\xEF\xBB\xBF\",\"added\":\"\xEF\xBB\xBF" "bom \xEF\xBB\xBF\",\"stream_icon\":\"http://x/\\u0000/y\"}",
        R"({})",
        R"({"name":"","num":"","added":0,"stream_id":"0","epg_channel_id":"abcdefgh\u00e9",)"
        R"("stream_icon":"abcdefghijklmnop\u00e9xyz","custom_sid":"abcdefghijklmnopqrstuvw"})",
    };
    QByteArray body = "[";
    QList<QByteArray> all;
    for (int i = 0; i < 1200; ++i) {
        // Past the short texts the list shares: a distinct short number and name in every record.
        const QByteArray element = i < elements.size()
            ? elements[i]
            : "{\"num\":" + QByteArray::number(i) + ",\"name\":\"n" + QByteArray::number(i) + "\",\"stream_icon\":\"http://h/"
                + QByteArray::number(i * 7919) + ".png\"}";
        all.append(element);
        body += (i ? "," : "") + element;
    }
    body += "]";
    const DecodedList<ChannelLive> decoded = IptvListDecoder::decode<ChannelLive>(body, -1, false);
    QVERIFY2(decoded.ok(), qPrintable(decoded.error));
    QCOMPARE(decoded.items.size(), all.size());
    simdjson::dom::parser alone;
    for (qsizetype i = 0; i < all.size(); ++i) {
        simdjson::dom::element root;
        QCOMPARE(alone.parse(all[i].constData(), size_t(all[i].size())).get(root), simdjson::SUCCESS);
        const JsonResult<ChannelLive> expected = ChannelLive::fromJson(root);
        QVERIFY(expected);
        const ChannelLive &got = decoded.items[i];
        QCOMPARE(got, expected.value());
        for (QString ChannelLive::*field : {&ChannelLive::num, &ChannelLive::name, &ChannelLive::streamId,
                                            &ChannelLive::streamIcon, &ChannelLive::epgChannelId, &ChannelLive::added,
                                            &ChannelLive::customSid, &ChannelLive::tvArchive, &ChannelLive::directSource,
                                            &ChannelLive::categoryId}) {
            const QString &text = got.*field;
            QCOMPARE(text.isNull(), (expected.value().*field).isNull());
            QCOMPARE(text.utf16()[text.size()], ushort(0));
        }
    }
    QCOMPARE(decoded.items[0].name, QString::fromUtf8("قناة الأطفال 😀"));
    QCOMPARE(decoded.items[1].name, QStringLiteral("last"));
    QCOMPARE(decoded.items[1].added, QStringLiteral("bom ") + QChar(0xFEFF));
    QCOMPARE(decoded.items[3].streamIcon, QString::fromUtf8("abcdefghijklmnopéxyz"));
    QCOMPARE(decoded.items[1].streamIcon, QStringLiteral("http://x/") + QChar(0) + QStringLiteral("/y"));
}

// Texts that share a record's block change one at a time: a change to one, while its block is
// shared and after the others are gone, leaves every other text as it was.
void tst_IptvListDecoder::recordTextsChangeOneAtATime()
{
    const QByteArray cast(500, 'c');
    const auto record = [&cast](const QByteArray &name) {
        return R"({"num":7,"name":")" + name + R"(","stream_id":"100007","stream_icon":"http://x/7.png",)"
               R"("epg_channel_id":"seven.example","added":"1600000007","cast":")" + cast + R"("})";
    };
    // The first record teaches what the others read; one of another shape is read as usual.
    const QByteArray body = "[" + record("Cartoon Seven HD") + "," + record("Cartoon") + R"(,{"name":"b"}])";
    DecodedList<ChannelLive> decoded = IptvListDecoder::decode<ChannelLive>(body, -1, false);
    QVERIFY2(decoded.ok(), qPrintable(decoded.error));
    // One block for each record's longer texts (the memory they take is the point), with no room
    // for the member no reader looks at, and none shared between records; the short ones are the
    // list's shared texts.
    const ChannelLive &second = decoded.items.at(1);
    for (const QString *text : {&second.epgChannelId, &second.added})
        QVERIFY(text->isSharedWith(second.streamIcon));
    QVERIFY(second.streamId.isSharedWith(decoded.items.at(0).streamId));
    QVERIFY(second.streamIcon.data_ptr().constAllocatedCapacity() < cast.size());
    QVERIFY(!decoded.items.at(0).streamIcon.isSharedWith(second.streamIcon));
    QVERIFY(!decoded.items.at(2).name.isSharedWith(second.streamIcon));
    ChannelLive kept = second;
    decoded = DecodedList<ChannelLive>{};

    kept.name.append(QStringLiteral(" HD and more"));
    kept.streamIcon.prepend(u'>');
    kept.streamId[0] = u'9';
    kept.num.clear();
    QCOMPARE(kept.name, QStringLiteral("Cartoon HD and more"));
    QCOMPARE(kept.streamIcon, QStringLiteral(">http://x/7.png"));
    QCOMPARE(kept.streamId, QStringLiteral("900007"));
    QVERIFY(kept.num.isEmpty());
    QCOMPARE(kept.epgChannelId, QStringLiteral("seven.example"));
    QCOMPARE(kept.added, QStringLiteral("1600000007"));

    // The last text left of its block grows where the others were.
    QString added = kept.added;
    kept = ChannelLive{};
    added.append(QStringLiteral("-and-a-much-longer-ending"));
    added.replace(0, 4, QStringLiteral("X"));
    QCOMPARE(added, QStringLiteral("X000007-and-a-much-longer-ending"));
    QCOMPARE(added.utf16()[added.size()], ushort(0));
}

QTEST_GUILESS_MAIN(tst_IptvListDecoder)
#include "tst_IptvListDecoder.moc"

void tst_IptvListDecoder::recordsDecodedAheadMatchAWholeDecode_data()
{
    // The body's first bytes, decoded ahead for a cap of 2; then the whole body, decoded with them.
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("headUsable");

    const QByteArray tricky = R"( [ {"name":"b]}\"{","stream_id":1,"x":[{"y":"\\"}]} ,{"name":"a\\","stream_id":2},)"
                              R"({"name":"c","stream_id":3},{"name":"d","stream_id":4}])";
    QTest::newRow("strings with brackets, quotes and backslashes") << tricky.left(100) << tricky << true;
    QTest::newRow("start cut inside the second element") << tricky.left(60) << tricky << false;
    const QByteArray plain = R"([{"name":"b","stream_id":1},{"name":"a","stream_id":2},{"name":"c","stream_id":3}])";
    QTest::newRow("the whole body") << plain << plain << true;
    QTest::newRow("the start of another body")
        << QByteArray(R"([{"name":"z","stream_id":9},{"name":"y","stream_id":8},)") << plain << true;
    QTest::newRow("broken past the cap") << plain.left(60) << plain.left(plain.size() - 2) + ",tru]" << true;
    QTest::newRow("not an object within the cap") << QByteArray(R"([{"name":"b"},7,{"name":"a"}])")
                                                   << QByteArray(R"([{"name":"b"},7,{"name":"a"}])") << false;
    const QByteArray badUtf8 = R"([{"name":"b)" + QByteArray(1, char(0xff)) + R"(","stream_id":1},{"name":"a"},{}])";
    QTest::newRow("invalid UTF-8 within the cap") << badUtf8 << badUtf8 << false;
    QTest::newRow("no list") << QByteArray(R"({"name":"b"})") << QByteArray(R"({"name":"b"})") << false;
}

// Records made from the first part of a body while the rest arrives are the ones, and the outcome
// the one, that decoding the whole body gives, whatever the rest holds.
void tst_IptvListDecoder::recordsDecodedAheadMatchAWholeDecode()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, body);
    QFETCH(bool, headUsable);

    const DecodedHead<ChannelLive> head = IptvListDecoder::decodeHead<ChannelLive>(start, 2);
    QCOMPARE(head.usable(), headUsable);
    const DecodedList<ChannelLive> whole = IptvListDecoder::decode<ChannelLive>(body, 2);
    const DecodedList<ChannelLive> withHead = IptvListDecoder::decode<ChannelLive>(body, 2, true, head);
    QCOMPARE(withHead.error, whole.error);
    QCOMPARE(withHead.received, whole.received);
    QCOMPARE(withHead.items, whole.items);
    if (head.usable() && whole.ok() && body.startsWith(start.left(head.end))) {
        // Taken over, not decoded again.
        QVERIFY(withHead.items.constData() == head.items.constData());
    }
}
