#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// The loose form of a catalogue name or a query that the global search compares: letter case,
// punctuation, vowel marks, tatweel, the usual variant spellings of Arabic letters and the Arabic
// article on each word do not count.
namespace LooseKey {
// Lower case, Arabic folded, every other sign a space, the article dropped from each longer word,
// the words joined by single spaces.
QString of(QStringView text);
// The letter folding alone: alef, teh marbuta, yeh and waw variants to their plain letters, then
// vowel marks, superscript alef and tatweel removed.
QString normalizeArabic(QStringView text);
// A word that starts with the article and is longer than it loses the article.
QString stripAlPrefix(const QString &word);
// Edit distance over UTF-16 code units, each insertion, deletion and substitution costing 1.
int levenshtein(QStringView a, QStringView b);
// The same when only distances up to `bound` matter: any larger one comes back as bound + 1,
// found without filling the whole table.
int levenshtein(QStringView a, QStringView b, int bound);
} // namespace LooseKey
