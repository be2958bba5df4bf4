#pragma once
#include "repository/models/JsonResult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <algorithm>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <simdjson.h>
#include <string_view>
#include <utility>
#include <vector>

// The reading rules shared by the records, so that each fromJson reads like a table of its
// fields. Everything here is reentrant: replies may be parsed on any thread.
namespace JsonReaders {

using Element = simdjson::dom::element;

// Largest body the readers decode; a bigger one is refused before any parsing.
inline constexpr qsizetype maxBodyBytes = qsizetype(128) * 1024 * 1024;

// Thrown only inside record readers and caught by guard(): it never leaves this module.
struct JsonError {
    QString message;
};

// Bounds what one reply may make its readers build. Two bytes of JSON ("{}" or "0,") can each
// become a record or a text of a hundred bytes and more, so a reply of tens of megabytes would
// otherwise take gigabytes. While a budget lives, on its thread, every record, list text and
// season key read counts once; past the budget the read fails ("reply too large"). Every reply of
// a server is read under one (parseReply); without a budget nothing is counted (stored values).
class ValueBudget final {
public:
    // Values allowed whatever the body's size, and one more for every so many bytes of it:
    // real records take a few hundred bytes each.
    static constexpr qsizetype kFloor = 10000;
    static constexpr qsizetype kBytesPerValue = 256;

    explicit ValueBudget(qsizetype bodyBytes);
    ~ValueBudget();
    ValueBudget(const ValueBudget &) = delete;
    ValueBudget &operator=(const ValueBudget &) = delete;

    // Counts one value against the budget of this thread, failing the read when none is left.
    static void spend();
    // Values still allowed on this thread; negative without a budget.
    static qsizetype left();

private:
    qsizetype m_outer;
};

[[noreturn]] void fail(const QString &message);
// "<path>: expected <what>, found <type>"; the path is left out when empty.
[[noreturn]] void failType(const QString &path, const char *expected, Element found);

QString typeName(Element value);
QString toQString(std::string_view utf8);

class Fields;

// Makes the texts one record of a long list reads in one block of memory: while one lives, on its
// thread, each string or number value the record reads as a text is laid out in a block sized for
// those values, and the texts share that block (each holds a reference to it; the block goes with
// the last of them). One allocation per record instead of one per field: a capped live
// catalogue's texts took 30 % less memory, all of it touched for the first time in a fresh
// process. The texts are ordinary QStrings: one that is changed while the block is shared gets a
// copy of its own. A text that does not fit is made as usual, and so are empty texts, so that null
// and empty read as before.
//
// Which members a record reads is learnt from the list's first record (its texts are made as
// usual): the next records of the same shape (the same number of members, keys as long in the
// places read) get a block for those members alone, so members no reader looks at (a series'
// cast and genre) take no room. A record of another shape is read as usual, and teaches its own.
class RecordTexts final {
public:
    // What the records of one list read, by place among their members. A record has the same
    // shape when it has as many members and the keys in the places read are as long: the plan
    // only sizes a block, so a record it fits badly still reads right (a text without room is
    // made as usual).
    struct Plan {
        bool learnt = false;
        int members = 0;
        quint32 read = 0;
        // The lengths of the keys in the places read, in the order of their places.
        std::vector<size_t> keySizes;
    };

    explicit RecordTexts(Plan &plan);
    ~RecordTexts();
    RecordTexts(const RecordTexts &) = delete;
    RecordTexts &operator=(const RecordTexts &) = delete;

    // The text of these UTF-8 bytes: in the active block when it has room, else made as
    // QString::fromUtf8 makes it.
    static QString of(std::string_view utf8);

private:
    friend class Fields;

    // Called by each Fields made while one is active: true for the record's own (the first),
    // which then tells of each member it reads.
    static bool begin(const Fields &fields);
    static void read(int place);
    void size(const Fields &fields);

    RecordTexts *m_outer;
    Plan &m_plan;
    bool m_begun = false;
    bool m_learning = false;
    quint32 m_read = 0;
    // While learning: the lengths of the record's keys, by place.
    std::vector<size_t> m_keySizes;
    // Holds the block while the record is read; its own size is unused.
    QString m_block;
    char16_t *m_next = nullptr;
    char16_t *m_end = nullptr;
};

// Lets the records of one long list share the short texts they repeat ("live", "0", a
// category's id) instead of each making its own: while one lives, on its thread, textForm makes
// each short text once and hands out the same text again. Saves most of a catalogue's small
// allocations, and the pages they would first touch.
class SharedTexts final {
public:
    SharedTexts();
    ~SharedTexts();
    SharedTexts(const SharedTexts &) = delete;
    SharedTexts &operator=(const SharedTexts &) = delete;

    // The text of these UTF-8 bytes: shared when short and a set is active on this thread.
    static QString of(std::string_view utf8);
    // Whether of() would hand out a text already made for these bytes.
    static bool holds(std::string_view utf8);

private:
    static constexpr size_t kMaxBytes = 8;
    static constexpr size_t kSlots = 1024;
    // Kept well below the slots, so a lookup ends after a few probes.
    static constexpr size_t kMaxEntries = kSlots / 2;

    struct Slot {
        quint64 bytes = 0;
        quint8 size = 0;
        QString text;
    };

    QString find(std::string_view utf8);
    // The slot that holds these bytes, or the free one where they would go.
    Slot &slotFor(std::string_view utf8);

    SharedTexts *m_outer;
    size_t m_entries = 0;
    std::unique_ptr<Slot[]> m_slots;
};

// A body parsed into a document tree by `parser`, read through root() while this lives.
// One bad byte or number must not lose a whole reply: when the parse fails on invalid UTF-8,
// each invalid sequence is replaced by U+FFFD and the body parsed again; when it fails on a
// number beyond the 64-bit and double range, each such number is marked and the body parsed
// again. A marked number reads as absent, or as its own digits where a field takes the text
// form. The repairs cost nothing unless the first parse failed on them.
class LenientParse final {
public:
    // `padded`: at least SIMDJSON_PADDING readable bytes follow `size`, so nothing is copied.
    LenientParse(simdjson::dom::parser &parser, const char *data, qsizetype size, bool padded);
    ~LenientParse();
    LenientParse(const LenientParse &) = delete;
    LenientParse &operator=(const LenientParse &) = delete;

    simdjson::error_code error() const { return m_error; }
    Element root() const { return m_root; }

private:
    QByteArray m_repaired;
    Element m_root;
    simdjson::error_code m_error = simdjson::SUCCESS;
    bool m_marksNumbers = false;
};

// The bytes with each invalid UTF-8 part replaced by U+FFFD: the longest start of a sequence
// that breaks off, or else one byte (Unicode's advised practice).
QByteArray withValidUtf8(QByteArrayView bytes);
// The JSON text with every number beyond the 64-bit integer and double range turned into a
// marked text of its digits; none when the text holds no such number.
std::optional<QByteArray> withOutOfRangeNumbersMarked(QByteArrayView json);
// True for a value that LenientParse marked as a number out of range; `digits` then holds the
// number as the reply wrote it.
bool isOutOfRangeNumber(Element value, std::string_view *digits = nullptr);

// The text form of any JSON value: strings unchanged, integers in plain decimal, other numbers
// in their shortest round-trip form always with a point or an exponent (5.0 gives "5.0"),
// "true"/"false", "null", lists and objects as their elements between brackets.
QString textForm(Element value);
QString realText(double value);

// ISO-8601 date or date-time ("2024-05-01", "2024-05-01 08:30", "2024-05-01T08:30:15.250Z",
// "...+02:00"). With "Z" or an offset the result is in UTC, otherwise in local time.
std::optional<QDateTime> parseIsoDateTime(const QString &text);

// A whole decimal number with an optional sign, surrounding white space allowed.
std::optional<qint64> parseWholeNumber(const QString &text);
// A finite real number, surrounding white space allowed.
std::optional<double> parseRealNumber(const QString &text);

// Reads a record and turns a rule it broke into a failed result.
template <typename T, typename F>
JsonResult<T> guard(F &&read)
{
    try {
        return JsonResult<T>(read());
    } catch (const JsonError &e) {
        return JsonResult<T>::failure(e.message);
    } catch (const std::bad_alloc &) {
        return JsonResult<T>::failure(QStringLiteral("out of memory"));
    } catch (const std::exception &e) {
        return JsonResult<T>::failure(QString::fromUtf8(e.what()));
    }
}

// Reads a nested record; a failure inside it fails the caller, with the path in front.
template <typename T, typename... Args>
T readRecord(Element value, const QString &path, Args &&...args)
{
    if (!value.is_object())
        failType(path, "an object", value);
    ValueBudget::spend();
    JsonResult<T> r = T::fromJson(value, std::forward<Args>(args)...);
    if (!r)
        fail(path.isEmpty() ? r.error() : path + QLatin1Char('.') + r.error());
    return std::move(r).value();
}

// Reads every element of a JSON list (the first `limit` when limit >= 0) as a T; one element
// that is not an object or does not read fails the whole list.
template <typename T>
QList<T> readRecords(Element value, const QString &path, qsizetype limit = -1)
{
    simdjson::dom::array array;
    if (value.get_array().get(array))
        failType(path, "a list", value);
    QList<T> out;
    qsizetype count = qsizetype(array.size());
    if (limit >= 0)
        count = std::min(count, limit);
    // Never room for more records than the budget lets this read build.
    if (const qsizetype left = ValueBudget::left(); left >= 0)
        count = std::min(count, left);
    out.reserve(count);
    qsizetype index = 0;
    for (Element item : array) {
        if (limit >= 0 && index >= limit)
            break;
        out.append(readRecord<T>(item, path + QStringLiteral("[%1]").arg(index)));
        ++index;
    }
    return out;
}

// The reading rules over the members of one JSON object.
class Fields final {
public:
    // Fails unless `value` is a JSON object.
    explicit Fields(Element value);

    // The member's value, empty when the key is missing or holds a number out of range; of
    // repeated keys the last one counts.
    std::optional<Element> find(std::string_view key) const;
    // As find(), empty for JSON null too.
    std::optional<Element> present(std::string_view key) const;

    // text: the text form; null or missing gives "null".
    QString text(std::string_view key) const;
    // text or absent: as text, but null or missing leaves it absent.
    std::optional<QString> textOrAbsent(std::string_view key) const;
    // image: a JSON string of at least one character, else absent.
    std::optional<QString> image(std::string_view key) const;
    // string or null: a JSON string, absent for null or missing; any other type fails.
    std::optional<QString> stringOrNull(std::string_view key) const;
    // As stringOrNull, with the empty text for null or missing.
    QString stringOrEmpty(std::string_view key) const;
    // A JSON string; null, missing and any other type fail.
    QString string(std::string_view key) const;
    // A JSON integer that fits 64 bits; anything else, null and missing fail.
    qint64 integer(std::string_view key) const;
    // A JSON integer, absent for null or missing; any other type fails.
    std::optional<qint64> integerOrNull(std::string_view key) const;
    // yes only if true: JSON true, anything else is false.
    bool yesOnlyIfTrue(std::string_view key) const;
    // flag with default: JSON true or false, the default for null or missing; other types fail.
    bool flag(std::string_view key, bool byDefault) const;
    // list of texts: empty for null or missing; otherwise a JSON list, each element's text form.
    QList<QString> listOfTexts(std::string_view key) const;
    // As listOfTexts, absent for null or missing.
    std::optional<QList<QString>> listOfTextsOrAbsent(std::string_view key) const;
    // A JSON number (integer or not) as a real, absent for null or missing; other types fail.
    std::optional<double> realOrNull(std::string_view key) const;
    // The text form read as a finite real number; null, missing and other texts fail.
    double realFromText(std::string_view key) const;
    // A JSON integer as it is; any other value's text form read as a whole number, else 0.
    qint64 integerFromText(std::string_view key) const;
    // object or null, as the raw element: absent for null or missing; other types fail.
    std::optional<Element> objectOrNull(std::string_view key) const;

    // object or null, read as T; a failure inside it fails this record.
    template <typename T, typename... Args>
    std::optional<T> object(std::string_view key, Args &&...args) const
    {
        const std::optional<Element> value = objectOrNull(key);
        if (!value)
            return std::nullopt;
        return readRecord<T>(*value, toQString(key), std::forward<Args>(args)...);
    }

    // list of objects: absent for null or missing; otherwise a JSON list of objects, each read as T.
    template <typename T>
    std::optional<QList<T>> listOfObjects(std::string_view key) const
    {
        const std::optional<Element> value = present(key);
        if (!value)
            return std::nullopt;
        return readRecords<T>(*value, toQString(key));
    }

private:
    // As find(), a number out of range included.
    std::optional<Element> member(std::string_view key) const;

    friend class RecordTexts;

    // The members of an object of up to kListed of them, listed once: a record reads a dozen keys
    // and each would otherwise walk the whole object again.
    static constexpr int kListed = 24;
    struct Member {
        std::string_view key;
        Element value;
    };

    simdjson::dom::object m_object;
    int m_listed = -1; // -1: too many members, m_object is walked instead
    // This object is a record whose texts a RecordTexts lays out: it tells of the members read.
    bool m_recordTexts = false;
    Member m_members[kListed];
};

// Decodes a whole body and hands its root value to `read` (Element -> JsonResult<R>).
// Bodies over maxBodyBytes, empty bodies and bodies that are not JSON fail cleanly.
template <typename F>
auto parseDocument(const QByteArray &body, F &&read) -> decltype(read(std::declval<Element>()))
{
    using Result = decltype(read(std::declval<Element>()));
    if (body.size() > maxBodyBytes)
        return Result::failure(QStringLiteral("reply too large: %1 bytes").arg(body.size()));
    try {
        simdjson::dom::parser parser;
        // The parser reads a little past the end: a body with that room after its data is read
        // in place, any other is copied first.
        const bool padded = !body.isNull()
            && const_cast<QByteArray &>(body).data_ptr().freeSpaceAtEnd() >= qsizetype(simdjson::SIMDJSON_PADDING);
        const LenientParse parsed(parser, body.constData(), body.size(), padded);
        if (parsed.error())
            return Result::failure(QStringLiteral("not JSON: ") + QString::fromUtf8(simdjson::error_message(parsed.error())));
        return read(parsed.root());
    } catch (const JsonError &e) {
        return Result::failure(e.message);
    } catch (const std::bad_alloc &) {
        return Result::failure(QStringLiteral("out of memory"));
    } catch (const std::exception &e) {
        return Result::failure(QString::fromUtf8(e.what()));
    }
}

// A body holding one JSON object, read as T.
template <typename T>
JsonResult<T> parseObject(const QByteArray &body)
{
    return parseDocument(body, [](Element root) { return T::fromJson(root); });
}

// A list value read as Ts (the first `limit` when limit >= 0); one bad element fails it all.
template <typename T>
JsonResult<QList<T>> readList(Element value, qsizetype limit = -1)
{
    return guard<QList<T>>([&] { return readRecords<T>(value, QString(), limit); });
}

// A body holding one JSON list, read as Ts.
template <typename T>
JsonResult<QList<T>> parseList(const QByteArray &body, qsizetype limit = -1)
{
    return parseDocument(body, [limit](Element root) { return readList<T>(root, limit); });
}

// A server's reply, decoded as parseDocument does, under a value budget for its size.
template <typename F>
auto parseReply(const QByteArray &body, F &&read) -> decltype(read(std::declval<Element>()))
{
    const qsizetype bytes = body.size();
    return parseDocument(body, [&read, bytes](Element root) {
        // Opened inside the read, on the thread that reads: a budget never outlives it.
        const ValueBudget budget(bytes);
        return read(root);
    });
}

// A reply holding one JSON object, read as T.
template <typename T>
JsonResult<T> parseReplyObject(const QByteArray &body)
{
    return parseReply(body, [](Element root) { return T::fromJson(root); });
}

// A reply holding an object whose member `key` is a list, read as Ts (null or missing fails);
// only the first `limit` elements are read when limit >= 0.
template <typename T>
JsonResult<QList<T>> parseMemberList(const QByteArray &body, std::string_view key, qsizetype limit = -1)
{
    return parseReply(body, [key, limit](Element root) {
        return guard<QList<T>>([&] {
            const std::optional<Element> list = Fields(root).find(key);
            if (!list)
                fail(toQString(key) + QStringLiteral(": missing"));
            return readRecords<T>(*list, toQString(key), limit);
        });
    });
}

// Compact JSON text of a stored value (never throws: bad UTF-8 is replaced).
QByteArray storedText(const nlohmann::ordered_json &value);

// Reads a value kept in the store through the same readers as a reply.
template <typename F>
auto parseStored(const nlohmann::ordered_json &value, F &&read)
{
    return parseDocument(storedText(value), std::forward<F>(read));
}

template <typename T>
JsonResult<T> fromStored(const nlohmann::ordered_json &value)
{
    return parseStored(value, [](Element root) { return T::fromJson(root); });
}

// Writing: texts as JSON strings, absent values as JSON null.
nlohmann::ordered_json write(const QString &text);
nlohmann::ordered_json write(const std::optional<QString> &text);
nlohmann::ordered_json write(const QList<QString> &texts);
nlohmann::ordered_json write(const std::optional<QList<QString>> &texts);

} // namespace JsonReaders
