#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// A decoded IPTV list: the records, or the error that failed the whole list.
template <class T>
struct DecodedList {
    QList<T> items;
    // Length of the JSON list received (also past a cap); -1 when the body was no list.
    qsizetype received = -1;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// The records of a list's first elements, decoded from the start of its body while the rest was
// still arriving. decode() takes them over when the whole body begins with the same bytes.
template <class T>
struct DecodedHead {
    // The body's bytes up to the end of the last element decoded, then "]" and padding.
    QByteArray text;
    // Offset just past that element in the body.
    qsizetype end = 0;
    QList<T> items;
    bool sorted = false;

    bool usable() const { return end > 0; }
};

// Decodes the IPTV server's list replies. Catalogue replies run to tens of megabytes, so the
// list is walked element by element instead of being built as one document tree: only the first
// `limit` elements become records, the rest are checked and dropped. Reentrant: runs on worker
// threads.
//
// Used for CategoryModel, ChannelLive, ChannelMovie and ChannelSerie.
class IptvListDecoder final {
public:
    // The body must hold one JSON list; each of its first `limit` elements (all when limit < 0)
    // must be an object that its record reader accepts; every element must be valid JSON. One
    // broken element fails the whole list. With `sortByName` the records come in name order.
    template <class T>
    static DecodedList<T> decode(QByteArray body, qsizetype limit = -1, bool sortByName = true);

    // The first `limit` records (limit > 0) of the list a body begins with, from a part of the body
    // received so far. Not usable when that part holds fewer whole elements, or an element that
    // decode() would refuse: decode() then reads those elements itself, and says why.
    template <class T>
    static DecodedHead<T> decodeHead(QByteArray start, qsizetype limit, bool sortByName = true);
    // As above, with the records of `head` in place of decoding the same first elements again; the
    // whole body is still checked. Equal to decode(body, limit, sortByName) in every outcome.
    template <class T>
    static DecodedList<T> decode(QByteArray body, qsizetype limit, bool sortByName, const DecodedHead<T> &head);

    // Gives the body the spare room past its end that the decoder reads; call it before handing
    // a body to another thread, so the worker never has to copy it.
    static void reservePadding(QByteArray &body);
    // Bytes that may be read past the body's end inside its own allocation.
    static qsizetype roomAfter(const QByteArray &body);

    // Puts the records in name order (see _alphaCompare).
    template <class T>
    static void sortByName(QList<T> &items);

private:
    friend class tst_IpTvApi;

    // The name order of every sorted IPTV list (negative, zero or positive): names that start
    // with an Arabic letter (after leading white space) first, then the lower-cased names by
    // UTF-16 code units.
    static int _alphaCompare(const QString &a, const QString &b);
    static bool _startsArabic(QStringView name);
};
