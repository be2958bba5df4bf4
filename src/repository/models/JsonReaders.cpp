/*
 * Reads decoded simdjson values into Qt types for the record readers, and prepares a raw reply so
 * that it parses at all. LenientParse retries a failed parse, first after replacing malformed
 * UTF-8 sequences and then after turning numbers the parser cannot hold into marked strings. It
 * counts marked documents per thread, so isOutOfRangeNumber looks for the mark only while one is
 * alive. Fields lists an object's members once and offers typed readers that return a value, an
 * absence or a default, or throw JsonError through fail. Texts are made through SharedTexts, which
 * reuses short repeated values, and RecordTexts, which carves a record's texts out of one block
 * sized from a learnt plan; like ValueBudget, both are thread-local scopes that restore the outer
 * scope when destroyed. storedText and the write overloads go the other way, into nlohmann JSON.
 */
#include "repository/models/JsonReaders.h"

#include "helpers/IsoDateTime.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>

namespace JsonReaders {

namespace {
// Values left to this thread's innermost budget; negative while there is none.
thread_local qsizetype t_valuesLeft = -1;
// Documents with marked numbers being read on this thread; markers mean nothing elsewhere.
thread_local int t_markedDocuments = 0;

// Put before the digits of a number out of range, inside a JSON text. U+FDD0 is a noncharacter,
// set aside for a program's internal use, so no text of a server starts with it in practice.
constexpr std::string_view kOutOfRangeMark = "\xEF\xB7\x90";

void appendTextForm(QString &out, Element value);

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the JSON number that starts at `at`, or 0 when none does; `integral` tells a number
// without fraction or exponent.
qsizetype numberLength(QByteArrayView json, qsizetype at, bool *integral)
{
    // Follows the JSON number grammar: "-12.5e3" gives 7 with integral false, and "42" gives 2
    // with integral true.
    const qsizetype n = json.size();
    qsizetype i = at;
    if (i < n && json[i] == '-')
        ++i;
    if (i >= n || !isDigit(json[i]))
        return 0;
    // A leading zero ends the integer part, since JSON allows no digits after it. So "012" gives
    // 1, and the scan later takes "12" as a number of its own.
    if (json[i] == '0')
        ++i;
    else
        while (i < n && isDigit(json[i]))
            ++i;
    *integral = true;
    if (i < n && json[i] == '.') {
        // A point must be followed by a digit, so "1." is no number and gives 0.
        if (++i >= n || !isDigit(json[i]))
            return 0;
        while (i < n && isDigit(json[i]))
            ++i;
        *integral = false;
    }
    if (i < n && (json[i] == 'e' || json[i] == 'E')) {
        ++i;
        if (i < n && (json[i] == '+' || json[i] == '-'))
            ++i;
        // Likewise "1e" and "1e+" give 0.
        if (i >= n || !isDigit(json[i]))
            return 0;
        while (i < n && isDigit(json[i]))
            ++i;
        *integral = false;
    }
    return i - at;
}

// Whether the magnitude of a JSON number is at least 1, read from its digits alone, so that
// exponents of any length are taken.
bool atLeastOne(std::string_view number)
{
    // A leading minus is skipped, since only the magnitude counts.
    std::size_t i = number.starts_with('-') ? 1 : 0;
    // Decimal exponent of the first significant digit, before the written exponent.
    qint64 exponent = 0;
    bool significant = false;
    qint64 integerDigits = 0;
    // The first nonzero integer digit sets exponent to minus the digits before it. Adding
    // integerDigits - 1 below then leaves its power of ten, which is 2 for "123".
    for (; i < number.size() && isDigit(number[i]); ++i) {
        if (!significant && number[i] != '0') {
            significant = true;
            exponent = -integerDigits;
        }
        ++integerDigits;
    }
    if (significant)
        exponent += integerDigits - 1;
    // In the fraction, place counts positions after the point; in "0.05" the 5 sits at place 2, so
    // exponent is -2.
    if (i < number.size() && number[i] == '.') {
        for (qint64 place = 1; ++i < number.size() && isDigit(number[i]); ++place)
            if (!significant && number[i] != '0') {
                significant = true;
                exponent = -place;
            }
    }
    // When all digits are zero the value is zero, which is below 1.
    if (!significant)
        return false;
    qint64 written = 0;
    bool negative = false;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        // Saturated: past a billion the answer no longer changes.
        for (; i < number.size(); ++i)
            written = std::min<qint64>(written * 10 + (number[i] - '0'), 1000000000);
    }
    // The first significant digit sits at ten to this sum, and at 0 or above the number is at
    // least 1. "0.05e2" gives -2 + 2 = 0, which is true; "123e-5" gives 2 - 5 = -3, which is
    // false.
    return exponent + (negative ? -written : written) >= 0;
}

// A JSON number that the parser cannot hold: an integer beyond the 64-bit range (signed when
// negative, unsigned otherwise) or a real beyond the double range. Reals too small underflow to
// zero, which the parser takes.
bool isOutOfRange(std::string_view number, bool integral)
{
    const char *first = number.data();
    const char *last = first + number.size();
    if (integral) {
        std::from_chars_result r;
        // The sign picks the type: negative integers must fit int64 and the others uint64,
        // matching the parser's two integer kinds.
        if (number.starts_with('-')) {
            int64_t v = 0;
            r = std::from_chars(first, last, v);
        } else {
            uint64_t v = 0;
            r = std::from_chars(first, last, v);
        }
        return r.ec == std::errc::result_out_of_range;
    }
    double v = 0;
    const std::from_chars_result r = std::from_chars(first, last, v);
    // from_chars reports a range error for both overflow and underflow, and atLeastOne keeps only
    // overflow. So "1e400" counts as out of range while "1e-400" does not.
    return r.ec == std::errc::result_out_of_range && atLeastOne(number);
}
} // namespace

LenientParse::LenientParse(simdjson::dom::parser &parser, const char *data, qsizetype size, bool padded)
{
    // The third argument asks simdjson to copy into padded memory when the caller's buffer lacks
    // its padding.
    m_error = parser.parse(data, size_t(size), !padded).get(m_root);
    // Malformed UTF-8 is repaired and parsed again. The repaired copy can be longer than the
    // input, so past maxBodyBytes it is dropped and the UTF-8 error stands.
    if (m_error == simdjson::UTF8_ERROR) {
        QByteArray repaired = withValidUtf8(QByteArrayView(data, size));
        if (repaired.size() <= maxBodyBytes) {
            m_repaired = std::move(repaired);
            m_error = parser.parse(m_repaired.constData(), size_t(m_repaired.size())).get(m_root);
        }
    }
    // Checked after the repair, since the second parse may be the one that reports the number;
    // whichever text was parsed last is the one marked.
    if (m_error == simdjson::NUMBER_ERROR) {
        const QByteArrayView text = m_repaired.isNull() ? QByteArrayView(data, size) : QByteArrayView(m_repaired);
        // When no out-of-range number is found, the error had another cause and it stands.
        std::optional<QByteArray> marked = withOutOfRangeNumbersMarked(text);
        if (marked && marked->size() <= maxBodyBytes) {
            m_repaired = std::move(*marked);
            m_error = parser.parse(m_repaired.constData(), size_t(m_repaired.size())).get(m_root);
            // Only a successful parse of the marked text turns on marker reading.
            m_marksNumbers = !m_error;
        }
    }
    // Counted per thread, so that isOutOfRangeNumber looks for the mark only while such a document
    // is alive; the destructor takes the count back.
    if (m_marksNumbers)
        ++t_markedDocuments;
}

LenientParse::~LenientParse()
{
    if (m_marksNumbers)
        --t_markedDocuments;
}

QByteArray withValidUtf8(QByteArrayView bytes)
{
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QByteArray out;
    out.reserve(n + 16);
    // copied is where the input not yet moved to out begins. Runs of valid bytes are copied in one
    // piece when a bad sequence or the end is reached.
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i < n) {
        const uchar lead = in[i];
        // ASCII bytes are always valid.
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Well-formed sequences as Unicode defines them: no overlong forms, no surrogates,
        // nothing past U+10FFFF.
        qsizetype length = 0;
        // low and high bound only the byte after the lead, then reset. E0 needs at least A0, ED at
        // most 9F, F0 at least 90 and F4 at most 8F. Leads C0, C1, F5 to FF and bare continuation
        // bytes get length 0 and are replaced alone.
        uchar low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        // valid counts the lead and each accepted continuation byte; a lead of length 0 starts it
        // at 0.
        qsizetype valid = length > 0 ? 1 : 0;
        while (valid > 0 && valid < length && i + valid < n) {
            const uchar c = in[i + valid];
            if (c < low || c > high)
                break;
            low = 0x80;
            high = 0xBF;
            ++valid;
        }
        if (length > 0 && valid == length) {
            i += length;
            continue;
        }
        // A broken sequence becomes one replacement for its longest valid start. E2 82 41 gives a
        // replacement and then keeps the 41, and a lone 80 gives one replacement.
        out.append(bytes.data() + copied, i - copied);
        out.append(kReplacement, 3);
        i += std::max<qsizetype>(valid, 1);
        copied = i;
    }
    // Even with nothing replaced, the whole input is copied; LenientParse calls this only after a
    // UTF-8 error.
    out.append(bytes.data() + copied, n - copied);
    return out;
}

std::optional<QByteArray> withOutOfRangeNumbersMarked(QByteArrayView json)
{
    // out stays null until the first out-of-range number, so a text with none costs no copy and
    // gives nullopt.
    QByteArray out;
    qsizetype copied = 0;
    const qsizetype n = json.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = json[i];
        if (c == '"') {
            // Digits inside texts are no numbers.
            for (++i; i < n && json[i] != '"'; ++i)
                if (json[i] == '\\')
                    ++i;
            // Steps past the closing quote. Each backslash skipped its next byte above, so an
            // escaped quote does not end the text.
            ++i;
            continue;
        }
        // The letters of true, false and null and all punctuation are passed over byte by byte.
        if (c != '-' && !isDigit(c)) {
            ++i;
            continue;
        }
        bool integral = false;
        const qsizetype length = numberLength(json, i, &integral);
        // A malformed start, such as a lone "-", advances one byte, and the parser will still
        // reject it.
        if (length == 0) {
            ++i;
            continue;
        }
        const std::string_view number(json.data() + i, size_t(length));
        // In [1, 99999999999999999999] the second number exceeds the uint64 maximum, so it is
        // rewritten as a quoted string of the mark followed by its digits, which the parser then
        // reads as a string.
        if (isOutOfRange(number, integral)) {
            if (out.isNull())
                out.reserve(n + 64);
            out.append(json.data() + copied, i - copied);
            out.append('"');
            out.append(kOutOfRangeMark.data(), qsizetype(kOutOfRangeMark.size()));
            out.append(number.data(), length);
            out.append('"');
            copied = i + length;
        }
        i += length;
    }
    if (out.isNull())
        return std::nullopt;
    out.append(json.data() + copied, n - copied);
    return out;
}

bool isOutOfRangeNumber(Element value, std::string_view *digits)
{
    // Without a marked document on this thread no string is taken as a number, so a real text that
    // starts with the mark still reads as text.
    if (t_markedDocuments == 0 || value.type() != simdjson::dom::element_type::STRING)
        return false;
    const std::string_view text = value.get_string().value_unsafe();
    if (!text.starts_with(kOutOfRangeMark))
        return false;
    // digits points into the parsed string and lives only as long as the document.
    if (digits)
        *digits = text.substr(kOutOfRangeMark.size());
    return true;
}

ValueBudget::ValueBudget(qsizetype bodyBytes) : m_outer(t_valuesLeft)
{
    // A negative body size counts as zero, so every budget allows at least kFloor values. The
    // destructor puts the outer budget back, so budgets nest.
    t_valuesLeft = kFloor + std::max<qsizetype>(bodyBytes, 0) / kBytesPerValue;
}

ValueBudget::~ValueBudget()
{
    t_valuesLeft = m_outer;
}

void ValueBudget::spend()
{
    // With no budget on this thread, nothing is counted.
    if (t_valuesLeft < 0)
        return;
    // The check comes before the decrement, so a budget of 2 allows exactly two values and the
    // third throws.
    if (t_valuesLeft == 0)
        fail(QStringLiteral("reply too large: too many values for its size"));
    --t_valuesLeft;
}

qsizetype ValueBudget::left()
{
    return t_valuesLeft;
}

void fail(const QString &message)
{
    // Every reader error leaves as a JsonError exception rather than a return value.
    throw JsonError{message};
}

void failType(const QString &path, const char *expected, Element found)
{
    // For example, path "plot" with a list found gives "plot: expected a string, found a list"; an
    // empty path leaves out the prefix.
    const QString what = QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), typeName(found));
    fail(path.isEmpty() ? what : path + QStringLiteral(": ") + what);
}

QString typeName(Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::ARRAY: return QStringLiteral("a list");
    case simdjson::dom::element_type::OBJECT: return QStringLiteral("an object");
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64: return QStringLiteral("an integer");
    case simdjson::dom::element_type::DOUBLE: return QStringLiteral("a real number");
    case simdjson::dom::element_type::STRING:
        // A marked number is a string to simdjson but is named for what the reply held.
        return isOutOfRangeNumber(value) ? QStringLiteral("a number out of range") : QStringLiteral("a string");
    case simdjson::dom::element_type::BOOL: return QStringLiteral("a boolean");
    case simdjson::dom::element_type::NULL_VALUE: return QStringLiteral("null");
    }
    // Reached only for a type the switch does not list.
    return QStringLiteral("an unknown value");
}

QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

namespace {
// The innermost scope of each kind on this thread. Each constructor makes itself current, and its
// destructor restores the scope it hid.
thread_local SharedTexts *t_sharedTexts = nullptr;
thread_local RecordTexts *t_recordTexts = nullptr;

// An integer's plain decimal text, as QString::number writes it, in `digits`.
std::string_view integerDigits(Element value, char (&digits)[24])
{
    // 24 bytes hold any 64-bit integer: the uint64 maximum has 20 digits, and the int64 minimum
    // has 19 plus a sign. The parser's kind picks signedness, so large unsigned values keep their
    // digits.
    const auto written = value.is_int64()
        ? std::to_chars(digits, digits + sizeof digits, qint64(value.get_int64().value_unsafe()))
        : std::to_chars(digits, digits + sizeof digits, quint64(value.get_uint64().value_unsafe()));
    return std::string_view(digits, size_t(written.ptr - digits));
}

} // namespace

// The plan is held by reference, so what is learnt here serves later records that share it.
RecordTexts::RecordTexts(Plan &plan) : m_outer(t_recordTexts), m_plan(plan) { t_recordTexts = this; }

bool RecordTexts::begin(const Fields &fields)
{
    // Only the first Fields made in this scope takes part. Nested objects read later in the record
    // find m_begun set and are left alone.
    RecordTexts *texts = t_recordTexts;
    if (!texts || texts->m_begun)
        return false;
    texts->m_begun = true;
    const int members = fields.m_listed;
    // An object with more than kListed members was not listed; marking the scope begun still stops
    // later objects from learning.
    if (members < 0)
        return false;
    const Plan &plan = texts->m_plan;
    // The same shape means the same member count and, at each place read last time, a key of the
    // same length. Only lengths are compared, not key text.
    bool sameShape = plan.learnt && plan.members == members;
    for (int place = 0, k = 0; sameShape && place < members; ++place)
        if (plan.read & (quint32(1) << place))
            sameShape = fields.m_members[place].key.size() == plan.keySizes[size_t(k++)];
    // A known shape only sizes a block and returns false, so reads are not tracked.
    if (sameShape) {
        texts->size(fields);
        return false;
    }
    // Learnt from this record, which is read as usual.
    texts->m_learning = true;
    // Every key size is kept, though the plan will keep only those of members actually read.
    texts->m_keySizes.reserve(size_t(members));
    for (int place = 0; place < members; ++place)
        texts->m_keySizes.push_back(fields.m_members[place].key.size());
    return true;
}

void RecordTexts::read(int place)
{
    // The members read are one bit each of a 32-bit mask, by place.
    static_assert(Fields::kListed <= 32);
    // Fields::member calls this only while learning; with no scope it does nothing.
    if (t_recordTexts)
        t_recordTexts->m_read |= quint32(1) << place;
}

void RecordTexts::size(const Fields &fields)
{
    // UTF-16 needs at most one unit per UTF-8 byte; one more for each text's terminating zero.
    // Empty texts and the short ones the list already shares take none.
    const auto room = [](std::string_view text) -> size_t {
        return text.empty() || SharedTexts::holds(text) ? 0 : text.size() + 1;
    };
    // For example, planned members "7" and "Ann" need 2 + 4 = 6 units, and the integer 1234 needs
    // 5.
    size_t units = 0;
    // Only places the plan marks as read are counted. A value whose kind changed since learning
    // simply falls back when the block runs short.
    for (int place = 0; place < fields.m_listed; ++place) {
        if (!(m_plan.read & (quint32(1) << place)))
            continue;
        const Element value = fields.m_members[place].value;
        switch (value.type()) {
        case simdjson::dom::element_type::STRING:
            units += room(value.get_string().value_unsafe());
            break;
        case simdjson::dom::element_type::INT64:
        case simdjson::dom::element_type::UINT64: {
            char digits[24];
            units += room(integerDigits(value, digits));
            break;
        }
        default:
            // Reals, flags, null, lists and objects make their texts otherwise.
            break;
        }
    }
    // With nothing to share, or more than 2^20 units, no block is made and every text is made on
    // its own.
    if (units == 0 || units > size_t(1) << 20)
        return;
    // Left uninitialised, since each text writes its own units before a QString points at them.
    m_block = QString(qsizetype(units), Qt::Uninitialized);
    // m_next and m_end bound the unused part of the block.
    m_next = m_block.data_ptr().data();
    m_end = m_next + units;
}

RecordTexts::~RecordTexts()
{
    t_recordTexts = m_outer;
    // The plan stores the member count, the mask of places read and, in place order, the key sizes
    // of only those places. begin walks them in that order with k.
    if (m_learning) {
        m_plan.learnt = true;
        m_plan.members = int(m_keySizes.size());
        m_plan.read = m_read;
        m_plan.keySizes.clear();
        for (size_t place = 0; place < m_keySizes.size(); ++place)
            if (m_read & (quint32(1) << place))
                m_plan.keySizes.push_back(m_keySizes[place]);
    }
}

QString RecordTexts::of(std::string_view utf8)
{
    RecordTexts *texts = t_recordTexts;
    // With no scope, an empty text, or too little room for its bytes plus a terminator, an
    // ordinary QString is made. Room for size + 1 units is enough because UTF-16 never needs more
    // units than UTF-8 has bytes.
    if (!texts || utf8.empty() || size_t(texts->m_end - texts->m_next) < utf8.size() + 1)
        return toQString(utf8);
    char16_t *const start = texts->m_next;
    char16_t *end = start;
    // Most texts (addresses, ids, numbers) are ASCII, each byte one code unit; the others go
    // through Qt's decoder, stateless, so a leading byte order mark is dropped as
    // QString::fromUtf8 drops it.
    const char *const bytes = utf8.data();
    const size_t size = utf8.size();
    // Eight bytes at a time: one test of their high bits.
    quint64 high = 0;
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        quint64 word = 0;
        std::memcpy(&word, bytes + at, 8);
        high |= word;
    }
    for (; at < size; ++at)
        high |= static_cast<unsigned char>(bytes[at]);
    // No byte has its high bit set, so all bytes are ASCII and widen one to one.
    if ((high & 0x8080808080808080ull) == 0) {
        for (at = 0; at + 8 <= size; at += 8)
            for (size_t i = 0; i < 8; ++i)
                end[at + i] = char16_t(static_cast<unsigned char>(bytes[at + i]));
        for (; at < size; ++at)
            end[at] = char16_t(static_cast<unsigned char>(bytes[at]));
        end += size;
    } else {
        // The decoder writes straight into the block and returns where it stopped.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        end = reinterpret_cast<char16_t *>(decoder.appendToBuffer(
            reinterpret_cast<QChar *>(start), QByteArrayView(utf8.data(), qsizetype(utf8.size()))));
    }
    *end = 0;
    texts->m_next = end + 1;
    // The returned text shares the block by raising its reference count. The block therefore lives
    // until the record's last text is gone, even after this scope ends.
    QTypedArrayData<char16_t> *block = texts->m_block.data_ptr().d_ptr();
    block->ref();
    return QString(QStringPrivate(block, start, qsizetype(end - start)));
}

// Allocates all kSlots slots at once and makes itself current.
SharedTexts::SharedTexts() : m_outer(t_sharedTexts), m_slots(std::make_unique<Slot[]>(kSlots))
{
    t_sharedTexts = this;
}

SharedTexts::~SharedTexts() { t_sharedTexts = m_outer; }

QString SharedTexts::of(std::string_view utf8)
{
    // Only short non-empty texts go through the set. Longer or empty ones, and any made with no
    // set, are made by RecordTexts.
    if (t_sharedTexts && !utf8.empty() && utf8.size() <= kMaxBytes)
        return t_sharedTexts->find(utf8);
    return RecordTexts::of(utf8);
}

bool SharedTexts::holds(std::string_view utf8)
{
    // Lets RecordTexts::size leave out texts that will be returned from the set instead of the
    // block.
    return t_sharedTexts && !utf8.empty() && utf8.size() <= kMaxBytes && t_sharedTexts->slotFor(utf8).size != 0;
}

SharedTexts::Slot &SharedTexts::slotFor(std::string_view utf8)
{
    // The bytes are zero-padded into one 64-bit word, and the length is mixed in below, so texts
    // that differ only by trailing zero bytes still differ by size.
    quint64 bytes = 0;
    std::memcpy(&bytes, utf8.data(), utf8.size());
    const auto size = quint8(utf8.size());
    // Fibonacci hashing of the bytes and their length.
    size_t at = size_t(((bytes ^ (quint64(size) << 59)) * 0x9E3779B97F4A7C15ull) >> 54) & (kSlots - 1);
    // Linear probing returns the first slot that is empty or holds these exact bytes and length.
    for (;; at = (at + 1) & (kSlots - 1)) {
        Slot &slot = m_slots[at];
        if (slot.size == 0 || (slot.size == size && slot.bytes == bytes))
            return slot;
    }
}

QString SharedTexts::find(std::string_view utf8)
{
    Slot &slot = slotFor(utf8);
    // A hit hands back a copy that shares the stored text's data.
    if (slot.size != 0)
        return slot.text;
    // A miss still makes the text in the record block when there is room, and the set then shares
    // that same text.
    QString text = RecordTexts::of(utf8);
    // Once full, texts are made as without a set: a list of mostly distinct short values does
    // not keep paying for a growing table.
    if (m_entries < kMaxEntries) {
        std::memcpy(&slot.bytes, utf8.data(), utf8.size());
        slot.size = quint8(utf8.size());
        slot.text = text;
        ++m_entries;
    }
    return text;
}

QString realText(double value)
{
    // Zero keeps its sign, as "-0.0" or "0.0".
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    // Shortest round-trip digits, then laid out the way JavaScript prints numbers, with ".0"
    // kept on whole values so that a real never reads back as an integer text.
    char buffer[64];
    // The scientific form gives digits and exponent separately: 1.5 gives "1.5e+00", so digits are
    // "15" and exponent is 0.
    const auto done = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string scientific(buffer, done.ptr);
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (scientific[i] != '.')
            digits += scientific[i];
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    // k is the digit count and n the place of the point counted from the first digit, so the value
    // is 0.digits times ten to n.
    const int k = int(digits.size());
    const int n = exponent + 1;
    std::string out;
    // Whole values: 100.0 has digits "1", k 1 and n 3, and becomes "1" + "00" + ".0".
    if (k <= n && n <= 21) {
        out = digits + std::string(std::size_t(n - k), '0') + ".0";
    } else if (0 < n && n <= 21) {
        // 1.5 has n 1, so it becomes "1" + "." + "5".
        out = digits.substr(0, std::size_t(n)) + "." + digits.substr(std::size_t(n));
    } else if (-6 < n && n <= 0) {
        // Small values: 0.000001 has n -5 and becomes "0." followed by five zeros and then "1".
        out = "0." + std::string(std::size_t(-n), '0') + digits;
    } else {
        // The rest use exponent form: 1e21 gives "1e+21" and 1e-7 gives "1e-7".
        out = digits.substr(0, 1);
        if (k > 1)
            out += "." + digits.substr(1);
        out += n - 1 >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(n - 1));
    }
    if (value < 0)
        out.insert(out.begin(), '-');
    // Only ASCII characters are produced, so Latin-1 reads them unchanged.
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString textForm(Element value)
{
    // Lists and objects nest without quotes or escapes: {"a": [1, "x", true]} gives "{a: [1, x,
    // true]}".
    QString out;
    appendTextForm(out, value);
    return out;
}

namespace {

// Written into one text rather than joined from a text per element: a list of a million
// numbers would otherwise be held as a million small texts on the way.
void appendTextForm(QString &out, Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::STRING: {
        std::string_view digits;
        // An out-of-range number shows its digits without the mark, as if it had been a number.
        out += SharedTexts::of(isOutOfRangeNumber(value, &digits) ? digits : value.get_string().value_unsafe());
        return;
    }
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64: {
        char digits[24];
        out += SharedTexts::of(integerDigits(value, digits));
        return;
    }
    case simdjson::dom::element_type::DOUBLE:
        // Reals always carry a point or an exponent, so 2.0 reads "2.0" and not "2".
        out += realText(value.get_double().value_unsafe());
        return;
    case simdjson::dom::element_type::BOOL:
        out += value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
        return;
    case simdjson::dom::element_type::NULL_VALUE:
        out += QStringLiteral("null");
        return;
    case simdjson::dom::element_type::ARRAY: {
        out += QLatin1Char('[');
        bool first = true;
        // Held in a local: value_unsafe() of a temporary result would leave the loop a dangling list.
        const simdjson::dom::array array = value.get_array().value_unsafe();
        for (Element item : array) {
            if (!first)
                out += QStringLiteral(", ");
            first = false;
            appendTextForm(out, item);
        }
        out += QLatin1Char(']');
        return;
    }
    case simdjson::dom::element_type::OBJECT: {
        out += QLatin1Char('{');
        bool first = true;
        const simdjson::dom::object object = value.get_object().value_unsafe();
        for (const simdjson::dom::key_value_pair field : object) {
            if (!first)
                out += QStringLiteral(", ");
            first = false;
            out += toQString(field.key);
            out += QStringLiteral(": ");
            appendTextForm(out, field.value);
        }
        out += QLatin1Char('}');
        return;
    }
    }
    // Any type the switch does not list reads as null.
    out += QStringLiteral("null");
}

} // namespace

std::optional<QDateTime> parseIsoDateTime(const QString &text)
{
    const std::optional<IsoDateTimeParts> parts = matchIsoDateTime(text);
    if (!parts)
        return std::nullopt;
    if (parts->zone == IsoDateTimeParts::Zone::None) {
        // With no zone, the wall time is taken in the local time zone, and a date-time Qt finds
        // invalid there gives nullopt.
        const QDateTime local(parts->date, parts->time, Qt::LocalTime);
        if (!local.isValid())
            return std::nullopt;
        return local;
    }
    // With a zone, the wall time is read as UTC and the offset taken off: 12:00 with 7200 seconds
    // gives 10:00 UTC.
    return QDateTime(parts->date, parts->time, Qt::UTC).addSecs(-parts->offsetSeconds);
}

std::optional<qint64> parseWholeNumber(const QString &text)
{
    // Allows surrounding spaces and one sign, then digits only. " -42 " gives -42, while "4.0" and
    // "1e3" give nullopt.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*[+-]?\d+\s*$)"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // Digits beyond the qint64 range make toLongLong fail, which gives nullopt.
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> parseRealNumber(const QString &text)
{
    // Digits with an optional point and exponent only: no "inf", "nan" or hexadecimal forms,
    // which could not be written back as JSON.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    // Accepts "1.", ".5" and "2e3", and rejects "1e" and ".".
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

Fields::Fields(Element value)
{
    // Anything but an object fails with an empty path, as "expected an object, found ...".
    if (value.get_object().get(m_object))
        failType(QString(), "an object", value);
    int n = 0;
    for (const simdjson::dom::key_value_pair field : m_object) {
        // Past kListed members the list is given up. m_listed -1 sends every lookup through the
        // object itself, and begin marks the scope begun without learning.
        if (n == kListed) {
            m_listed = -1;
            RecordTexts::begin(*this);
            return;
        }
        m_members[n++] = Member{field.key, field.value};
    }
    m_listed = n;
    // True only when the scope is learning from this record, in which case member reports each
    // place read.
    m_recordTexts = RecordTexts::begin(*this);
}

std::optional<Element> Fields::member(std::string_view key) const
{
    if (m_listed >= 0) {
        // From the end: of repeated keys the last one counts.
        for (int i = m_listed - 1; i >= 0; --i) {
            if (m_members[i].key == key) {
                if (m_recordTexts)
                    RecordTexts::read(i);
                return m_members[i].value;
            }
        }
        return std::nullopt;
    }
    // Unlisted objects are walked in full, and the last equal key again wins.
    std::optional<Element> found;
    for (const simdjson::dom::key_value_pair field : m_object)
        if (field.key == key)
            found = field.value;
    return found;
}

std::optional<Element> Fields::find(std::string_view key) const
{
    std::optional<Element> value = member(key);
    // Out-of-range numbers read as missing here, so typed readers treat them like an absent key.
    // text, textOrAbsent and realFromText use member and still see their digits.
    if (value && isOutOfRangeNumber(*value))
        return std::nullopt;
    return value;
}

std::optional<Element> Fields::present(std::string_view key) const
{
    std::optional<Element> value = find(key);
    // Null counts as missing too.
    if (value && value->is_null())
        return std::nullopt;
    return value;
}

QString Fields::text(std::string_view key) const
{
    const std::optional<Element> value = member(key);
    // A missing key gives the text "null", the same as an explicit null.
    return value ? textForm(*value) : QStringLiteral("null");
}

std::optional<QString> Fields::textOrAbsent(std::string_view key) const
{
    const std::optional<Element> value = member(key);
    // Unlike text, both missing and null give nullopt.
    if (!value || value->is_null())
        return std::nullopt;
    return textForm(*value);
}

std::optional<QString> Fields::image(std::string_view key) const
{
    const std::optional<Element> value = find(key);
    std::string_view s;
    // Missing, out-of-range, non-text and empty values all give nullopt and never an error.
    if (!value || value->get_string().get(s) || s.empty())
        return std::nullopt;
    return RecordTexts::of(s);
}

std::optional<QString> Fields::stringOrNull(std::string_view key) const
{
    const std::optional<Element> value = present(key);
    if (!value)
        return std::nullopt;
    std::string_view s;
    // A value that is present but not text, a number for instance, throws with the key as path.
    if (value->get_string().get(s))
        failType(toQString(key), "a string or null", *value);
    return RecordTexts::of(s);
}

QString Fields::stringOrEmpty(std::string_view key) const
{
    return stringOrNull(key).value_or(QString());
}

QString Fields::string(std::string_view key) const
{
    const std::optional<Element> value = find(key);
    // An out-of-range number also reports missing, whereas a null is found and fails as not a
    // string.
    if (!value)
        fail(toQString(key) + QStringLiteral(": missing"));
    std::string_view s;
    if (value->get_string().get(s))
        failType(toQString(key), "a string", *value);
    return RecordTexts::of(s);
}

qint64 Fields::integer(std::string_view key) const
{
    const std::optional<Element> value = find(key);
    if (!value)
        fail(toQString(key) + QStringLiteral(": missing"));
    // Only INT64 is accepted. A value above the int64 maximum comes as UINT64 and fails, as do
    // reals such as 2.0.
    if (value->type() != simdjson::dom::element_type::INT64)
        failType(toQString(key), "an integer", *value);
    return qint64(value->get_int64().value_unsafe());
}

std::optional<qint64> Fields::integerOrNull(std::string_view key) const
{
    // The key is looked up twice: once here for null, and once in integer.
    if (!present(key))
        return std::nullopt;
    return integer(key);
}

bool Fields::yesOnlyIfTrue(std::string_view key) const
{
    const std::optional<Element> value = find(key);
    bool b = false;
    // Only a literal true gives true. Anything else, a "true" text included, gives false without
    // failing.
    return value && !value->get_bool().get(b) && b;
}

bool Fields::flag(std::string_view key, bool byDefault) const
{
    const std::optional<Element> value = present(key);
    if (!value)
        return byDefault;
    bool b = false;
    // Non-boolean values throw; only missing and null fall back to byDefault.
    if (value->get_bool().get(b))
        failType(toQString(key), "true or false", *value);
    return b;
}

QList<QString> Fields::listOfTexts(std::string_view key) const
{
    // Missing or null gives an empty list, but other non-lists still throw.
    return listOfTextsOrAbsent(key).value_or(QList<QString>());
}

std::optional<QList<QString>> Fields::listOfTextsOrAbsent(std::string_view key) const
{
    const std::optional<Element> value = present(key);
    if (!value)
        return std::nullopt;
    simdjson::dom::array array;
    if (value->get_array().get(array))
        failType(toQString(key), "a list", *value);
    QList<QString> out;
    for (Element item : array) {
        // Each item spends from the thread's budget before its text is made, so a long list fails
        // once the budget runs out.
        ValueBudget::spend();
        // [1, "a", null] gives "1", "a" and "null".
        out.append(textForm(item));
    }
    return out;
}

std::optional<double> Fields::realOrNull(std::string_view key) const
{
    const std::optional<Element> value = present(key);
    if (!value)
        return std::nullopt;
    // Booleans, strings and other non-numbers throw; present has already made out-of-range numbers
    // absent.
    if (!value->is_number())
        failType(toQString(key), "a number", *value);
    double d = 0;
    // get_double fails on integers, so int64 and uint64 values are converted here, rounding above
    // 2^53.
    if (value->get_double().get(d)) {
        // simdjson gives integers as integers; take them as reals here.
        int64_t i = 0;
        uint64_t u = 0;
        if (!value->get_int64().get(i))
            d = double(i);
        else if (!value->get_uint64().get(u))
            d = double(u);
    }
    return d;
}

double Fields::realFromText(std::string_view key) const
{
    // Uses member, not find, so an out-of-range number arrives as its digit text.
    // 99999999999999999999 then parses as 1e20, while 1e400 fails and is named a number out of
    // range.
    const std::optional<Element> value = member(key);
    if (!value)
        fail(toQString(key) + QStringLiteral(": missing"));
    // Numbers take realOrNull's conversion, and anything else must be a number text: "3.5" gives
    // 3.5, while null becomes "null" and fails.
    if (value->is_number())
        return *realOrNull(key);
    const std::optional<double> d = parseRealNumber(textForm(*value));
    if (!d)
        failType(toQString(key), "a number or a number text", *value);
    return *d;
}

qint64 Fields::integerFromText(std::string_view key) const
{
    const std::optional<Element> value = member(key);
    if (value && value->type() == simdjson::dom::element_type::INT64)
        return integer(key);
    // Everything else falls to parsing the text form, and any failure gives 0. Missing, null,
    // "abc", 2.5 and a uint64 above the int64 maximum all give 0, while "12" gives 12.
    return parseWholeNumber(value ? textForm(*value) : QStringLiteral("null")).value_or(0);
}

std::optional<Element> Fields::objectOrNull(std::string_view key) const
{
    const std::optional<Element> value = present(key);
    // Null and missing give nullopt, while lists, texts and numbers throw.
    if (value && !value->is_object())
        failType(toQString(key), "an object or null", *value);
    return value;
}

QByteArray storedText(const nlohmann::ordered_json &value)
{
    // Written in compact form with non-ASCII kept as UTF-8, and invalid UTF-8 is replaced rather
    // than throwing.
    const std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

nlohmann::ordered_json write(const QString &text)
{
    // QString::toStdString gives UTF-8, so the JSON string holds the text as UTF-8.
    return text.toStdString();
}

nlohmann::ordered_json write(const std::optional<QString> &text)
{
    // Absent texts are written as JSON null.
    return text ? write(*text) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json write(const QList<QString> &texts)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString &t : texts)
        list.push_back(t.toStdString());
    return list;
}

nlohmann::ordered_json write(const std::optional<QList<QString>> &texts)
{
    // An absent list writes null, while an empty one writes [].
    return texts ? write(*texts) : nlohmann::ordered_json(nullptr);
}

} // namespace JsonReaders
