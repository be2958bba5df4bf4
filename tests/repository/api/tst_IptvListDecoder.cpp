#include "repository/api/IptvListDecoder.h"
#include "repository/models/ChannelLive.h"

#include <QTest>
#include <cstring>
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
};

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

QTEST_GUILESS_MAIN(tst_IptvListDecoder)
#include "tst_IptvListDecoder.moc"
