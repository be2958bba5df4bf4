#include "repository/api/IptvListDecoder.h"

#include "repository/models/CategoryModel.h"
#include "repository/models/ChannelLive.h"
#include "repository/models/ChannelMovie.h"
#include "repository/models/ChannelSerie.h"
#include "repository/models/JsonReaders.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

namespace {

using Read = std::function<QString(JsonReaders::Element)>;

// Bodies up to this size leave the parser's buffers in place for the next one.
constexpr qsizetype kKeptParserBytes = qsizetype(32) * 1024 * 1024;

QString notJson(simdjson::error_code error)
{
    return QStringLiteral("not JSON: ") + QString::fromUtf8(simdjson::error_message(error));
}

QString ondemandTypeName(simdjson::ondemand::json_type type)
{
    switch (type) {
    case simdjson::ondemand::json_type::array: return QStringLiteral("a list");
    case simdjson::ondemand::json_type::object: return QStringLiteral("an object");
    case simdjson::ondemand::json_type::number: return QStringLiteral("a number");
    case simdjson::ondemand::json_type::string: return QStringLiteral("a string");
    case simdjson::ondemand::json_type::boolean: return QStringLiteral("a boolean");
    case simdjson::ondemand::json_type::null: return QStringLiteral("null");
    }
    return QStringLiteral("an unknown value");
}

// Nesting deeper than this fails, as it does in the element parser.
constexpr int kMaxDepth = int(simdjson::DEFAULT_MAX_DEPTH);

// A JSON number's grammar: "-"? ("0" | [1-9][0-9]*) ("." [0-9]+)? ([eE] [+-]? [0-9]+)?, with the
// white space the token view keeps after it.
bool isJsonNumber(std::string_view token)
{
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
        token.remove_suffix(1);
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < token.size() && token[i] == '-')
        ++i;
    if (i < token.size() && token[i] == '0')
        ++i;
    else if (digits() == 0)
        return false;
    if (i < token.size() && token[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == token.size() && !token.empty();
}

// Tells whether the strings past the cap need more than a look at their bytes to be checked (the
// walk's first stage has checked the body's UTF-8 and that no control character stands unescaped
// in a string, so a string is valid unless one of its escapes is broken). The first backslash
// ahead is found once for every stretch of the body without one, rather than once per string.
class EscapeScan {
public:
    EscapeScan(const char *begin, const char *end) : m_next(begin), m_end(end) {}

    // True when every escape in [from, to) is a valid two-character one; "\\u" escapes and broken
    // ones are left to the parser's own reading. Spans come in the body's order.
    bool shortEscapesOnly(const char *from, const char *to)
    {
        if (m_next < from) {
            const void *found = std::memchr(from, '\\', size_t(m_end - from));
            m_next = found ? static_cast<const char *>(found) : m_end;
        }
        for (const char *at = m_next; at < to;) {
            if (to - at < 2)
                return false;
            switch (at[1]) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
                break;
            default:
                return false;
            }
            const void *found = std::memchr(at + 2, '\\', size_t(to - at - 2));
            at = found ? static_cast<const char *>(found) : to;
        }
        return true;
    }

private:
    const char *m_next;
    const char *m_end;
};

// Checks a value past the cap in the walk itself, as the element parser would have: every
// string, number and literal read, every object's and list's punctuation followed. No second
// parse of its text, and no copy of a string without escapes.
simdjson::error_code validate(simdjson::ondemand::value value, int depth, EscapeScan &escapes)
{
    if (depth > kMaxDepth)
        return simdjson::DEPTH_ERROR;
    simdjson::ondemand::json_type type;
    if (const auto error = value.type().get(type))
        return error;
    switch (type) {
    case simdjson::ondemand::json_type::object: {
        simdjson::ondemand::object object;
        if (const auto error = value.get_object().get(object))
            return error;
        for (auto field : object) {
            simdjson::ondemand::raw_json_string key;
            if (const auto error = field.key().get(key))
                return error;
            simdjson::ondemand::value inner;
            if (const auto error = field.value().get(inner))
                return error;
            // The key's text runs from its quote to the value.
            if (!escapes.shortEscapesOnly(key.raw(), inner.raw_json_token().data())) {
                std::string_view unescaped;
                if (const auto error = field.unescaped_key().get(unescaped))
                    return error;
            }
            if (const auto error = validate(inner, depth + 1, escapes))
                return error;
        }
        return simdjson::SUCCESS;
    }
    case simdjson::ondemand::json_type::array: {
        simdjson::ondemand::array array;
        if (const auto error = value.get_array().get(array))
            return error;
        for (auto item : array) {
            simdjson::ondemand::value inner;
            if (const auto error = item.get(inner))
                return error;
            if (const auto error = validate(inner, depth + 1, escapes))
                return error;
        }
        return simdjson::SUCCESS;
    }
    case simdjson::ondemand::json_type::string: {
        // Reading the token does not consume the value.
        const std::string_view token = value.raw_json_token();
        if (escapes.shortEscapesOnly(token.data(), token.data() + token.size()))
            return simdjson::SUCCESS;
        std::string_view text;
        return value.get_string().get(text);
    }
    case simdjson::ondemand::json_type::number:
        // The grammar only: a number beyond the 64-bit or double range is read as absent, never
        // a fault of the whole list.
        return isJsonNumber(value.raw_json_token()) ? simdjson::SUCCESS : simdjson::NUMBER_ERROR;
    case simdjson::ondemand::json_type::boolean: {
        bool flag = false;
        return value.get_bool().get(flag);
    }
    case simdjson::ondemand::json_type::null: {
        bool null = false;
        if (const auto error = value.is_null().get(null))
            return error;
        return null ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
    }
    }
    return simdjson::INCORRECT_TYPE;
}

// Offset just past the `count`-th element of the JSON list that `text` begins with, or -1 when
// `text` holds fewer whole elements or one that is not an object. Only strings and brackets are
// followed, to find where elements end; the elements themselves are checked when decoded.
qsizetype endOfObjects(QByteArrayView text, qsizetype count)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    const char *p = begin;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    if (p == end || *p != '[')
        return -1;
    ++p;
    int depth = 0;
    qsizetype done = 0;
    while (p < end) {
        const char c = *p++;
        if (depth == 0) {
            if (c == '{')
                depth = 1;
            else if (c != ',' && c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return -1;
            continue;
        }
        switch (c) {
        case '"':
            // To the closing quote: the first one after an even number of backslashes.
            for (;;) {
                const void *found = std::memchr(p, '"', size_t(end - p));
                if (!found)
                    return -1;
                const char *quote = static_cast<const char *>(found);
                const char *escapes = quote;
                while (escapes > p && escapes[-1] == '\\')
                    --escapes;
                p = quote + 1;
                if ((quote - escapes) % 2 == 0)
                    break;
            }
            break;
        case '{': case '[':
            if (++depth > kMaxDepth)
                return -1;
            break;
        case '}': case ']':
            if (--depth == 0 && ++done == count)
                return p - begin;
            break;
        default:
            break;
        }
    }
    return -1;
}

// Walks the list once. The document index is built over the whole body, but no tree of it:
// each element is cut out as its own small text and decoded alone, so memory stays near the
// body's size however long the list is. A body with invalid UTF-8 is walked once more with
// those bytes replaced, so one bad name does not empty the list.
//
// With `headEnd` set, the first `limit` elements were decoded ahead from the same bytes: they are
// only followed here, and `headMatched` tells whether the last of them ends at `headEnd`.
QString scan(QByteArray &body, qsizetype limit, const Read &read, qsizetype *received, bool utf8Repaired = false,
             qsizetype headEnd = 0, bool *headMatched = nullptr)
{
    *received = -1;
    if (headMatched)
        *headMatched = false;
    if (body.size() > JsonReaders::maxBodyBytes)
        return QStringLiteral("reply too large: %1 bytes").arg(body.size());
    IptvListDecoder::reservePadding(body);
    const simdjson::padded_string_view view(body.constData(), size_t(body.size()),
                                            size_t(body.size() + IptvListDecoder::roomAfter(body)));

    // Kept per thread: fresh parser buffers cost more in first-touch page faults than the
    // decoding itself. They are freed with the thread (pool threads end when idle).
    thread_local simdjson::ondemand::parser parser;
    thread_local simdjson::dom::parser elementParser;
    // A parser keeps its buffers (several times the body) for the next body: give them back
    // after an unusually large one rather than hold them until the thread ends.
    struct Release {
        bool large;
        ~Release()
        {
            if (large) {
                parser = simdjson::ondemand::parser();
                elementParser = simdjson::dom::parser();
            }
        }
    } release{body.size() > kKeptParserBytes};
    simdjson::ondemand::document doc;
    if (const auto error = parser.iterate(view).get(doc)) {
        // The whole body's bytes are checked before any element is read.
        // The repaired body no longer matches the bytes decoded ahead: the caller decodes afresh.
        if (error != simdjson::UTF8_ERROR || utf8Repaired || headEnd > 0)
            return notJson(error);
        body = JsonReaders::withValidUtf8(body);
        return scan(body, limit, read, received, true);
    }
    simdjson::ondemand::json_type rootType;
    if (const auto error = doc.type().get(rootType))
        return notJson(error);
    if (rootType != simdjson::ondemand::json_type::array)
        return QStringLiteral("expected a list, found ") + ondemandTypeName(rootType);
    simdjson::ondemand::array array;
    if (const auto error = doc.get_array().get(array))
        return notJson(error);

    EscapeScan escapes(body.constData(), body.constData() + body.size());
    qsizetype index = 0;
    for (auto item : array) {
        simdjson::ondemand::value value;
        if (const auto error = item.get(value))
            return notJson(error);
        simdjson::ondemand::json_type type;
        if (const auto error = value.type().get(type))
            return notJson(error);
        const bool wanted = limit < 0 || index < limit;
        if (!wanted) {
            // Past the cap: only checked, in this same walk.
            if (const auto error = validate(value, 1, escapes))
                return notJson(error);
            ++index;
            continue;
        }
        if (type != simdjson::ondemand::json_type::object)
            return QStringLiteral("[%1]: expected an object, found ").arg(index) + ondemandTypeName(type);

        std::string_view raw;
        simdjson::ondemand::object object;
        if (const auto error = value.get_object().get(object))
            return notJson(error);
        if (const auto error = object.raw_json().get(raw))
            return notJson(error);
        if (headEnd > 0) {
            if (index == limit - 1 && headMatched)
                *headMatched = raw.data() + raw.size() == body.constData() + headEnd;
            ++index;
            continue;
        }
        // The element's text lies inside the padded body, so the bytes after it are readable.
        const JsonReaders::LenientParse element(elementParser, raw.data(), qsizetype(raw.size()), true);
        if (element.error())
            return notJson(element.error());
        const QString failed = read(element.root());
        if (!failed.isEmpty())
            return QStringLiteral("[%1]: ").arg(index) + failed;
        ++index;
    }
    const char *location = nullptr;
    if (doc.current_location().get(location) != simdjson::OUT_OF_BOUNDS)
        return QStringLiteral("not JSON: content after the list");
    *received = index;
    return QString();
}

QString sortName(const CategoryModel &c) { return c.categoryName; }
QString sortName(const ChannelLive &c) { return c.name; }
QString sortName(const ChannelMovie &c) { return c.name.value_or(QString()); }
QString sortName(const ChannelSerie &c) { return c.name; }

bool startsArabic(QStringView name)
{
    qsizetype i = 0;
    while (i < name.size() && name.at(i).isSpace())
        ++i;
    if (i >= name.size())
        return false;
    char32_t cp = name.at(i).unicode();
    if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
        cp = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0xFB50 && cp <= 0xFDFF)
        || (cp >= 0xFE70 && cp <= 0xFEFF);
}

struct NameKey {
    bool arabic = false;
    QString lower;
};

NameKey nameKey(const QString &name)
{
    return NameKey{startsArabic(name), name.toLower()};
}

int compareKeys(const NameKey &a, const NameKey &b)
{
    if (a.arabic != b.arabic)
        return a.arabic ? -1 : 1;
    // QString compares UTF-16 code units, the shorter first on a common prefix.
    const int c = QString::compare(a.lower, b.lower, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

qsizetype IptvListDecoder::roomAfter(const QByteArray &body)
{
    // Not capacity() - size(): the capacity also counts the room in front of the data, which a
    // body cut at its start (remove, sliced) keeps.
    // data_ptr() only hands out the pointer; it does not detach.
    return body.isNull() ? 0 : const_cast<QByteArray &>(body).data_ptr().freeSpaceAtEnd();
}

void IptvListDecoder::reservePadding(QByteArray &body)
{
    // The decoder reads a little past the end; large buffers usually have that room already.
    if (roomAfter(body) < qsizetype(simdjson::SIMDJSON_PADDING))
        body.reserve(body.size() + qsizetype(simdjson::SIMDJSON_PADDING));
}

bool IptvListDecoder::_startsArabic(QStringView name) { return startsArabic(name); }

int IptvListDecoder::_alphaCompare(const QString &a, const QString &b)
{
    return compareKeys(nameKey(a), nameKey(b));
}

template <class T>
void IptvListDecoder::sortByName(QList<T> &items)
{
    // Keys once per item rather than once per comparison: lower-casing dominates otherwise.
    std::vector<NameKey> keys;
    keys.reserve(size_t(items.size()));
    for (const T &item : std::as_const(items))
        keys.push_back(nameKey(sortName(item)));
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(),
              [&keys](qsizetype a, qsizetype b) { return compareKeys(keys[size_t(a)], keys[size_t(b)]) < 0; });
    // Moved into place along the permutation's cycles rather than into a second list, which in a
    // fresh process would be a megabyte and more of memory touched for the first time.
    for (qsizetype start = 0; start < qsizetype(order.size()); ++start) {
        if (order[size_t(start)] == start)
            continue;
        T held = std::move(items[start]);
        qsizetype at = start;
        for (;;) {
            const qsizetype from = std::exchange(order[size_t(at)], at);
            if (from == start) {
                items[at] = std::move(held);
                break;
            }
            items[at] = std::move(items[from]);
            at = from;
        }
    }
}

template <class T>
DecodedList<T> IptvListDecoder::decode(QByteArray body, qsizetype limit, bool sortByNameToo)
{
    DecodedList<T> out;
    try {
        // Room for the records at once, so the list is not moved as it grows; a record takes far
        // more than 64 bytes of JSON, so a short list reserves little.
        if (limit >= 0)
            out.items.reserve(std::min(limit, body.size() / 64 + 1));
        out.error = scan(
            body, limit,
            [&out](JsonReaders::Element element) -> QString {
                JsonResult<T> record = T::fromJson(element);
                if (!record)
                    return record.error();
                out.items.append(std::move(record).value());
                return QString();
            },
            &out.received);
        if (!out.ok()) {
            out.items.clear();
            return out;
        }
        if (sortByNameToo)
            sortByName(out.items);
    } catch (const std::bad_alloc &) {
        out = DecodedList<T>{};
        out.error = QStringLiteral("out of memory");
    } catch (const std::exception &e) {
        out = DecodedList<T>{};
        out.error = QString::fromUtf8(e.what());
    }
    return out;
}

template <class T>
DecodedHead<T> IptvListDecoder::decodeHead(QByteArray start, qsizetype limit, bool sortByNameToo)
{
    DecodedHead<T> head;
    if (limit <= 0)
        return head;
    try {
        const qsizetype end = endOfObjects(start, limit);
        if (end <= 0)
            return head;
        start.truncate(end);
        // Invalid UTF-8 is repaired over a whole body at once: such a start is left to decode().
        if (!simdjson::validate_utf8(start.constData(), size_t(end)))
            return head;
        start.append(']');
        DecodedList<T> list = decode<T>(start, limit, sortByNameToo);
        if (!list.ok() || list.received != limit || list.items.size() != limit)
            return head;
        head.text = std::move(start);
        head.end = end;
        head.items = std::move(list.items);
        head.sorted = sortByNameToo;
    } catch (...) {
        return DecodedHead<T>{};
    }
    return head;
}

template <class T>
DecodedList<T> IptvListDecoder::decode(QByteArray body, qsizetype limit, bool sortByNameToo, const DecodedHead<T> &head)
{
    const bool sameStart = head.usable() && limit > 0 && head.sorted == sortByNameToo && head.items.size() == limit
        && body.size() >= head.end && head.text.size() > head.end
        && std::memcmp(body.constData(), head.text.constData(), size_t(head.end)) == 0;
    if (sameStart) {
        try {
            qsizetype received = -1;
            bool matched = false;
            const QString error = scan(body, limit, Read(), &received, false, head.end, &matched);
            if (error.isEmpty() && matched) {
                DecodedList<T> out;
                out.items = head.items;
                out.received = received;
                return out;
            }
        } catch (...) {
        }
    }
    // Anything else, failures included, is decoded afresh, so its outcome and error are decode()'s.
    return decode<T>(std::move(body), limit, sortByNameToo);
}

template DecodedList<CategoryModel> IptvListDecoder::decode<CategoryModel>(QByteArray, qsizetype, bool);
template DecodedList<ChannelLive> IptvListDecoder::decode<ChannelLive>(QByteArray, qsizetype, bool);
template DecodedList<ChannelMovie> IptvListDecoder::decode<ChannelMovie>(QByteArray, qsizetype, bool);
template DecodedList<ChannelSerie> IptvListDecoder::decode<ChannelSerie>(QByteArray, qsizetype, bool);
template void IptvListDecoder::sortByName<CategoryModel>(QList<CategoryModel> &);
template void IptvListDecoder::sortByName<ChannelLive>(QList<ChannelLive> &);
template void IptvListDecoder::sortByName<ChannelMovie>(QList<ChannelMovie> &);
template void IptvListDecoder::sortByName<ChannelSerie>(QList<ChannelSerie> &);
template DecodedHead<ChannelLive> IptvListDecoder::decodeHead<ChannelLive>(QByteArray, qsizetype, bool);
template DecodedHead<ChannelMovie> IptvListDecoder::decodeHead<ChannelMovie>(QByteArray, qsizetype, bool);
template DecodedHead<ChannelSerie> IptvListDecoder::decodeHead<ChannelSerie>(QByteArray, qsizetype, bool);
template DecodedList<ChannelLive> IptvListDecoder::decode<ChannelLive>(QByteArray, qsizetype, bool,
                                                                        const DecodedHead<ChannelLive> &);
template DecodedList<ChannelMovie> IptvListDecoder::decode<ChannelMovie>(QByteArray, qsizetype, bool,
                                                                          const DecodedHead<ChannelMovie> &);
template DecodedList<ChannelSerie> IptvListDecoder::decode<ChannelSerie>(QByteArray, qsizetype, bool,
                                                                          const DecodedHead<ChannelSerie> &);
