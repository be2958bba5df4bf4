/*
 * Computes the loose form the catalogue search compares, and a bounded edit distance. of()
 * lowercases, folds Arabic letter variants and turns every code point that is not a letter, number
 * or space into a space. It then splits on whitespace, drops the article from each word and
 * rejoins the words with single spaces. levenshtein() fills a two-row table over UTF-16 code units
 * and exits early once the answer must exceed the bound.
 */
#include "logic/LooseKey.h"

#include <QChar>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdlib>

namespace LooseKey {

namespace {
constexpr char16_t kAlef = 0x0627;
constexpr char16_t kLam = 0x0644;

// Letters of any case or script and the three number categories count as word characters; marks,
// punctuation and symbols do not.
bool isWordChar(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other: return true;
    default: return false;
    }
}
} // namespace

QString normalizeArabic(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case 0x0623:
        case 0x0625:
        case 0x0622: out += QChar(kAlef); continue;
        case 0x0629: out += QChar(0x0647); continue;
        case 0x0649:
        case 0x0626: out += QChar(0x064A); continue;
        case 0x0624: out += QChar(0x0648); continue;
        default: break;
        }
        // Characters in these ranges are dropped without output, so a word written with them
        // compares equal to the same word without them.
        if ((c >= 0x064B && c <= 0x0652) || c == 0x0670 || c == 0x0640) continue;
        out += ch;
    }
    return out;
}

QString stripAlPrefix(const QString &word)
{
    // The size check leaves a word made of only the two article letters unchanged instead of
    // emptying it.
    if (word.size() > 2 && word.at(0).unicode() == kAlef && word.at(1).unicode() == kLam) return word.mid(2);
    return word;
}

QString of(QStringView text)
{
    const QString folded = normalizeArabic(text.toString().toLower());
    // Signs become spaces by whole code points, so a letter outside the basic plane stays a letter.
    QString spaced;
    spaced.reserve(folded.size());
    const qsizetype n = folded.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = folded.at(i);
        // An unpaired surrogate falls through to the per-unit test below, where it is neither a
        // word character nor a space, so it becomes a space.
        if (ch.isHighSurrogate() && i + 1 < n && folded.at(i + 1).isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(ch, folded.at(i + 1));
            if (isWordChar(cp) || QChar::isSpace(cp)) {
                spaced += ch;
                spaced += folded.at(i + 1);
            } else {
                spaced += u' ';
            }
            ++i;
            continue;
        }
        spaced += (isWordChar(ch.unicode()) || ch.isSpace()) ? ch : QChar(u' ');
    }
    QString out;
    out.reserve(spaced.size());
    qsizetype i = 0;
    while (i < spaced.size()) {
        while (i < spaced.size() && spaced.at(i).isSpace()) ++i;
        const qsizetype start = i;
        while (i < spaced.size() && !spaced.at(i).isSpace()) ++i;
        // Only spaces were left after the last word, so the scan ends.
        if (i == start) break;
        const QString word = stripAlPrefix(spaced.mid(start, i - start));
        if (word.isEmpty()) continue;
        if (!out.isEmpty()) out += u' ';
        out += word;
    }
    return out;
}

int levenshtein(QStringView a, QStringView b) { return levenshtein(a, b, int(std::max(a.size(), b.size()))); }

int levenshtein(QStringView a, QStringView b, int bound)
{
    if (a == b) return 0;
    bound = std::max(0, bound);
    // The length difference is a lower bound on the distance. Example: "ab" and "abcdef" with
    // bound 2 give 3 at once, with no table.
    if (std::abs(a.size() - b.size()) > bound) return bound + 1;
    // Reached only when the bound allows it, so an empty side gives the other's full length; ""
    // and "abc" with bound 3 give 3.
    if (a.isEmpty()) return int(b.size());
    if (b.isEmpty()) return int(a.size());
    // Two rows on the stack for the usual short words: the suggestion path runs this for every
    // word of a catalogue.
    QVarLengthArray<int, 128> rows(2 * (b.size() + 1));
    int *previous = rows.data();
    int *current = previous + b.size() + 1;
    for (qsizetype j = 0; j <= b.size(); ++j) previous[j] = int(j);
    for (qsizetype i = 0; i < a.size(); ++i) {
        current[0] = int(i) + 1;
        int rowBest = current[0];
        for (qsizetype j = 0; j < b.size(); ++j) {
            const int substitution = previous[j] + (a[i] == b[j] ? 0 : 1);
            current[j + 1] = std::min({previous[j + 1] + 1, current[j] + 1, substitution});
            rowBest = std::min(rowBest, current[j + 1]);
        }
        // No later row goes below this row's smallest entry.
        if (rowBest > bound) return bound + 1;
        std::swap(previous, current);
    }
    // The last cell can exceed the bound even when no row's minimum did, hence the cap.
    return std::min(previous[b.size()], bound + 1);
}

} // namespace LooseKey
