#include "repository/api/IptvListDecoder.h"

#include "repository/models/CategoryModel.h"
#include "repository/models/ChannelLive.h"
#include "repository/models/ChannelMovie.h"
#include "repository/models/ChannelSerie.h"
#include "repository/models/JsonReaders.h"

#include <algorithm>
#include <array>
#include <memory>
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

// Nesting deeper than this fails, as it does in the element parser.
constexpr int kMaxDepth = int(simdjson::DEFAULT_MAX_DEPTH);

// A JSON number's grammar: "-"? ("0" | [1-9][0-9]*) ("." [0-9]+)? ([eE] [+-]? [0-9]+)?, with the
// white space the token view keeps after it.
// A token without the white space that follows it up to the next structural.
std::string_view trimmed(std::string_view token)
{
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

bool isJsonNumber(std::string_view token)
{
    token = trimmed(token);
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

// The body's structure as simdjson's first stage finds it: every bracket, brace, colon and comma,
// and the first byte of every string, number and literal, in order. That stage has also checked
// the body's UTF-8, that every string is closed and that no control character stands unescaped
// in one; the walk below checks the rest of the grammar over these positions alone, without
// building any document of the body.
struct Structure {
    const uint8_t *text = nullptr;
    size_t length = 0;
    const uint32_t *at = nullptr;
    uint32_t count = 0;

    uint8_t byte(uint32_t i) const { return text[at[i]]; }
    // Where the token at structural i ends: at the next structural (white space included).
    size_t end(uint32_t i) const { return i + 1 < count ? at[i + 1] : length; }
    std::string_view token(uint32_t i) const
    {
        return std::string_view(reinterpret_cast<const char *>(text) + at[i], end(i) - at[i]);
    }
};

QString typeOfFirstByte(uint8_t c)
{
    switch (c) {
    case '[': return QStringLiteral("a list");
    case '{': return QStringLiteral("an object");
    case '"': return QStringLiteral("a string");
    case 't': case 'f': return QStringLiteral("a boolean");
    case 'n': return QStringLiteral("null");
    default: break;
    }
    // Empty: no value starts with this byte.
    return (c == '-' || (c >= '0' && c <= '9')) ? QStringLiteral("a number") : QString();
}

// "<expectation>, found <what the value is>", or a broken document where no value starts there.
QString foundInstead(const QString &expectation, uint8_t first)
{
    const QString type = typeOfFirstByte(first);
    return type.isEmpty() ? notJson(simdjson::TAPE_ERROR) : expectation + QStringLiteral(", found ") + type;
}

// Checks the grammar of one value, structural by structural, as the element parser would have:
// every string's escapes, every number and literal, every object's and list's punctuation. On
// success `i` is just past the value and `last` is its last structural.
class GrammarWalk {
public:
    GrammarWalk(const Structure &s, const simdjson::internal::dom_parser_implementation &strings)
        : m_s(s), m_strings(strings)
    {
    }

    // `depth` is the value's own depth (an element of the body's list is at 1).
    simdjson::error_code value(uint32_t &i, int depth, uint32_t *last)
    {
        int open = 0;
        const int base = depth - 1;
        for (;;) {
            // A value starts at i.
            if (i >= m_s.count)
                return simdjson::TAPE_ERROR;
            if (base + open + 1 > kMaxDepth)
                return simdjson::DEPTH_ERROR;
            const uint8_t c = m_s.byte(i);
            if (c == '{' || c == '[') {
                m_objects[size_t(++open)] = c == '{';
                ++i;
                if (i < m_s.count && m_s.byte(i) == (c == '{' ? '}' : ']')) {
                    ++i; // empty: closed at once
                    --open;
                } else if (c == '{') {
                    if (const auto error = key(i))
                        return error;
                    continue;
                } else {
                    continue;
                }
            } else {
                if (const auto error = scalar(i))
                    return error;
                ++i;
            }
            // After a value: close what ends here, or go on to the next member or element.
            for (;;) {
                if (open == 0) {
                    *last = i - 1;
                    return simdjson::SUCCESS;
                }
                if (i >= m_s.count)
                    return simdjson::TAPE_ERROR;
                const uint8_t next = m_s.byte(i);
                const bool inObject = m_objects[size_t(open)];
                if (next == ',') {
                    ++i;
                    if (inObject) {
                        if (const auto error = key(i))
                            return error;
                    }
                    break;
                }
                if (next != (inObject ? '}' : ']'))
                    return simdjson::TAPE_ERROR;
                ++i;
                --open;
            }
        }
    }

private:
    // A member's key and its colon; i ends at the member's value.
    simdjson::error_code key(uint32_t &i)
    {
        if (i + 1 >= m_s.count || m_s.byte(i) != '"')
            return simdjson::TAPE_ERROR;
        if (!string(i))
            return simdjson::STRING_ERROR;
        if (m_s.byte(i + 1) != ':')
            return simdjson::TAPE_ERROR;
        i += 2;
        return simdjson::SUCCESS;
    }

    simdjson::error_code scalar(uint32_t i)
    {
        const uint8_t c = m_s.byte(i);
        switch (c) {
        case '"':
            return string(i) ? simdjson::SUCCESS : simdjson::STRING_ERROR;
        case 't':
            return trimmed(m_s.token(i)) == "true" ? simdjson::SUCCESS : simdjson::T_ATOM_ERROR;
        case 'f':
            return trimmed(m_s.token(i)) == "false" ? simdjson::SUCCESS : simdjson::F_ATOM_ERROR;
        case 'n':
            return trimmed(m_s.token(i)) == "null" ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
        default:
            break;
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            // The grammar only: a number beyond the 64-bit or double range is read as absent,
            // never a fault of the whole list.
            return isJsonNumber(m_s.token(i)) ? simdjson::SUCCESS : simdjson::NUMBER_ERROR;
        return simdjson::TAPE_ERROR;
    }

    // A string's escapes: the token runs from its opening quote past its closing one. Most
    // strings hold no backslash, so the next one in the body is found once for every stretch
    // without one rather than once per string.
    bool string(uint32_t i)
    {
        const uint32_t from = m_s.at[i];
        const size_t to = m_s.end(i);
        if (m_nextBackslash < from)
            m_nextBackslash = backslashFrom(from);
        return m_nextBackslash >= to || escapedString(from, to);
    }

    size_t backslashFrom(size_t from) const
    {
        const void *found = std::memchr(m_s.text + from, '\\', m_s.length - from);
        return found ? size_t(static_cast<const uint8_t *>(found) - m_s.text) : m_s.length;
    }

    // A string with a backslash in it: valid two-character escapes are checked here, "\\u"
    // escapes and broken ones are left to simdjson's own string reader.
    [[gnu::noinline]] bool escapedString(size_t from, size_t to)
    {
        bool plain = true;
        for (size_t at = m_nextBackslash; at < to;) {
            if (!isShortEscape(at + 1 < to ? m_s.text[at + 1] : 0)) {
                plain = false;
                break;
            }
            at += 2;
            const void *found = at < to ? std::memchr(m_s.text + at, '\\', to - at) : nullptr;
            at = found ? size_t(static_cast<const uint8_t *>(found) - m_s.text) : to;
        }
        m_nextBackslash = backslashFrom(to);
        if (plain)
            return true;
        m_unescaped.resize(to - from + simdjson::SIMDJSON_PADDING);
        return m_strings.parse_string(m_s.text + from + 1, m_unescaped.data()) != nullptr;
    }

    static bool isShortEscape(uint8_t c)
    {
        switch (c) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
            return true;
        default:
            return false;
        }
    }

    const Structure &m_s;
    const simdjson::internal::dom_parser_implementation &m_strings;
    // The first backslash at or after the strings checked so far.
    size_t m_nextBackslash = 0;
    std::vector<uint8_t> m_unescaped;
    // Per open container inside the value: an object (true) or a list.
    std::array<bool, size_t(kMaxDepth) + 2> m_objects{};
};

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

// Walks the list once. simdjson's first stage indexes the whole body, but no document of it is
// built: each element's grammar is checked over that index, and each element to be read is cut
// out as its own small text and decoded alone, so memory stays near the body's size however long
// the list is. A body with invalid UTF-8 is walked once more with those bytes replaced, so one
// bad name does not empty the list.
//
// With `headEnd` set, the first `limit` elements were decoded ahead from the same bytes: they are
// only checked here, and `headMatched` tells whether the last of them ends at `headEnd`.
QString scan(QByteArray &body, qsizetype limit, const Read &read, qsizetype *received, bool utf8Repaired = false,
             qsizetype headEnd = 0, bool *headMatched = nullptr)
{
    *received = -1;
    if (headMatched)
        *headMatched = false;
    if (body.size() > JsonReaders::maxBodyBytes)
        return QStringLiteral("reply too large: %1 bytes").arg(body.size());
    IptvListDecoder::reservePadding(body);

    // Kept per thread: fresh parser buffers cost more in first-touch page faults than the
    // decoding itself. They are freed with the thread (pool threads end when idle).
    thread_local std::unique_ptr<simdjson::internal::dom_parser_implementation> indexer;
    thread_local simdjson::dom::parser elementParser;
    // The buffers (several times the body) stay for the next body: give them back after an
    // unusually large one rather than hold them until the thread ends.
    struct Release {
        bool large;
        ~Release()
        {
            if (large) {
                indexer.reset();
                elementParser = simdjson::dom::parser();
            }
        }
    } release{body.size() > kKeptParserBytes};
    const size_t length = size_t(body.size());
    if (!indexer || indexer->capacity() < length) {
        indexer.reset();
        if (const auto error = simdjson::get_active_implementation()->create_dom_parser_implementation(
                std::max<size_t>(length, 1), size_t(kMaxDepth), indexer))
            return notJson(error);
    }
    const auto *text = reinterpret_cast<const uint8_t *>(body.constData());
    if (const auto error = indexer->stage1(text, length, simdjson::stage1_mode::regular)) {
        // The whole body's bytes are checked before any element is read.
        // The repaired body no longer matches the bytes decoded ahead: the caller decodes afresh.
        if (error != simdjson::UTF8_ERROR || utf8Repaired || headEnd > 0)
            return notJson(error);
        body = JsonReaders::withValidUtf8(body);
        return scan(body, limit, read, received, true);
    }
    const Structure s{text, length, indexer->structural_indexes.get(), indexer->n_structural_indexes};
    if (s.count == 0)
        return notJson(simdjson::EMPTY);
    if (s.byte(0) != '[')
        return foundInstead(QStringLiteral("expected a list"), s.byte(0));

    GrammarWalk walk(s, *indexer);
    qsizetype index = 0;
    uint32_t i = 1;
    if (i < s.count && s.byte(i) == ']') {
        ++i;
    } else {
        for (;;) {
            if (i >= s.count)
                return notJson(simdjson::TAPE_ERROR);
            const uint32_t first = i;
            const bool wanted = limit < 0 || index < limit;
            if (wanted && s.byte(first) != '{')
                return foundInstead(QStringLiteral("[%1]: expected an object").arg(index), s.byte(first));
            uint32_t last = first;
            if (const auto error = walk.value(i, 1, &last))
                return notJson(error);
            if (wanted) {
                const char *raw = body.constData() + s.at[first];
                const qsizetype rawSize = qsizetype(s.at[last]) + 1 - qsizetype(s.at[first]);
                if (headEnd > 0) {
                    if (index == limit - 1 && headMatched)
                        *headMatched = raw + rawSize == body.constData() + headEnd;
                } else {
                    // The element's text lies inside the padded body, so the bytes after it are readable.
                    const JsonReaders::LenientParse element(elementParser, raw, rawSize, true);
                    if (element.error())
                        return notJson(element.error());
                    const QString failed = read(element.root());
                    if (!failed.isEmpty())
                        return QStringLiteral("[%1]: ").arg(index) + failed;
                }
            }
            ++index;
            if (i >= s.count)
                return notJson(simdjson::TAPE_ERROR);
            const uint8_t next = s.byte(i++);
            if (next == ']')
                break;
            if (next != ',')
                return notJson(simdjson::TAPE_ERROR);
        }
    }
    if (i != s.count)
        return QStringLiteral("not JSON: content after the list");
    *received = index;
    return QString();
}

// Room for `count` records, rounded up to a block of 2 MiB when it comes near: a block that large
// comes in as one huge page (see ProcessMemory), where one of 1.5 MB (a capped live catalogue)
// is faulted in 4 KiB at a time, nearly 400 faults of the decode.
template <class T>
qsizetype recordRoom(qsizetype count)
{
    constexpr qsizetype kBlock = qsizetype(2) * 1024 * 1024;
    constexpr qsizetype kHugeBlock = (kBlock + qsizetype(sizeof(T)) - 1) / qsizetype(sizeof(T));
    return count * qsizetype(sizeof(T)) >= kBlock / 2 && count < kHugeBlock ? kHugeBlock : count;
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

// A name's place in the name order. Most names are at most 16 code units long, and their
// lower-cased units, packed in four integers, order them; only longer names keep their whole
// lower-cased text (a capped live catalogue's 5000 such copies were a third of a megabyte of
// fresh memory in every first decode).
struct NameKey {
    static constexpr qsizetype kUnits = 16;
    // The first 16 UTF-16 code units of the lower-cased name, four to an integer, first one
    // highest, 0 past its end.
    quint64 head[4] = {0, 0, 0, 0};
    qsizetype size = 0;
    // The whole lower-cased name's place among the long names' texts; -1 for a name of at most
    // 16 units.
    qint32 text = -1;
    bool arabic = false;
};

NameKey nameKey(const QString &name, std::vector<QString> &longTexts)
{
    NameKey key;
    key.arabic = startsArabic(name);
    QString lower = name.toLower();
    key.size = lower.size();
    const qsizetype n = std::min(lower.size(), NameKey::kUnits);
    for (qsizetype i = 0; i < n; ++i)
        key.head[i / 4] |= quint64(lower.at(i).unicode()) << (48 - 16 * (i % 4));
    if (key.size > NameKey::kUnits) {
        key.text = qint32(longTexts.size());
        longTexts.push_back(std::move(lower));
    }
    return key;
}

int compareKeys(const NameKey &a, const NameKey &b, const std::vector<QString> &longTexts)
{
    if (a.arabic != b.arabic)
        return a.arabic ? -1 : 1;
    // Where the heads differ, they order the names as their texts do (a name that ends there
    // reads as 0, below any unit it is compared with, so the shorter comes first).
    for (int i = 0; i < 4; ++i)
        if (a.head[i] != b.head[i])
            return a.head[i] < b.head[i] ? -1 : 1;
    // Equal heads with a name of at most 16 units: that name is the other's start (its units
    // past its end are the other's U+0000 units, or there are none), so the shorter comes first.
    if (a.text < 0 || b.text < 0)
        return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
    // QString compares UTF-16 code units, the shorter first on a common prefix.
    const int c = QString::compare(longTexts[size_t(a.text)], longTexts[size_t(b.text)], Qt::CaseSensitive);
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
    std::vector<QString> longTexts;
    const NameKey first = nameKey(a, longTexts);
    const NameKey second = nameKey(b, longTexts);
    return compareKeys(first, second, longTexts);
}

template <class T>
void IptvListDecoder::sortByName(QList<T> &items)
{
    // Keys once per item rather than once per comparison: lower-casing dominates otherwise.
    std::vector<NameKey> keys;
    std::vector<QString> longTexts;
    keys.reserve(size_t(items.size()));
    for (const T &item : std::as_const(items))
        keys.push_back(nameKey(sortName(item), longTexts));
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(), [&keys, &longTexts](qsizetype a, qsizetype b) {
        return compareKeys(keys[size_t(a)], keys[size_t(b)], longTexts) < 0;
    });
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
            out.items.reserve(recordRoom<T>(std::min(limit, body.size() / 64 + 1)));
        const JsonReaders::SharedTexts shared;
        JsonReaders::RecordTexts::Plan plan;
        out.error = scan(
            body, limit,
            [&out, &plan](JsonReaders::Element element) -> QString {
                const JsonReaders::RecordTexts texts(plan);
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
