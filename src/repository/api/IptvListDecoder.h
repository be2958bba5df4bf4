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
