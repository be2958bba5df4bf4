/*
 * Indexes the live, movie and series catalogues for the global search and answers queries in two
 * stages. Adding an item stores its hit with the loose key of its name, that key's words, and each
 * word's id in a shared vocabulary; new words are added to the vocabulary as they appear. search()
 * ranks entries by how the loose query matches their key. Only when no entry ranks below 4 does it
 * fall back to suggestSimilar, which orders entries by their closest word's bounded edit distance
 * to the query. Both stages skip hidden kinds and stop at kMaxResults.
 */
#include "logic/CatalogueSearch.h"

#include "logic/LooseKey.h"

#include <algorithm>
#include <cmath>

CatalogueSearch::CatalogueSearch(const QList<ChannelLive> &lives, const QList<ChannelMovie> &movies,
                                 const QList<ChannelSerie> &series)
{
    reserve(lives.size() + movies.size() + series.size());
    for (const ChannelLive &c : lives) add(c);
    for (const ChannelMovie &m : movies) add(m);
    for (const ChannelSerie &s : series) add(s);
}

void CatalogueSearch::add(const ChannelLive &channel) { add(SearchHit{SearchHit::Type::live, channel}, channel.name); }

void CatalogueSearch::add(const ChannelMovie &movie)
{
    // A movie without a name is indexed under the empty text, so its key has no words and it can
    // never rank or be suggested.
    add(SearchHit{SearchHit::Type::movie, movie}, movie.name.value_or(QString()));
}

void CatalogueSearch::add(const ChannelSerie &serie) { add(SearchHit{SearchHit::Type::serie, serie}, serie.name); }

void CatalogueSearch::add(SearchHit hit, const QString &name)
{
    Entry e{std::move(hit), LooseKey::of(name), {}, {}};
    // An empty key is not split, because splitting it would give one empty word; the entry keeps
    // no words.
    if (!e.key.isEmpty()) e.words = e.key.split(u' ');
    e.wordIds.reserve(size_t(e.words.size()));
    for (const QString &word : std::as_const(e.words)) {
        auto it = m_wordIds.constFind(word);
        if (it == m_wordIds.cend()) {
            // A new word's id is its place at the end of m_vocabulary, so ids and vocabulary stay
            // in step.
            it = m_wordIds.insert(word, int(m_vocabulary.size()));
            m_vocabulary << word;
        }
        e.wordIds.push_back(*it);
    }
    m_entries.push_back(std::move(e));
}

int CatalogueSearch::matchRank(const QString &key, const QStringList &words, const QString &query)
{
    if (key == query) return 0;
    if (key.startsWith(query)) return 1;
    if (words.contains(query)) return 2;
    if (key.contains(query)) return 3;
    return 4;
}

int CatalogueSearch::maxSuggestionDistance(qsizetype length)
{
    // Example: lengths 1 to 3 allow 1; length 4 allows (4 + 2) / 3 = 2; length 7 allows 3.
    return length > 3 ? int((length + 2) / 3) : 1;
}

QList<SearchHit> CatalogueSearch::search(const QString &query, const QSet<SearchHit::Type> &hidden) const
{
    const QString q = LooseKey::of(query);
    if (q.isEmpty()) return {};
    // One bucket per rank keeps the lists' order inside a rank and needs no sort.
    std::vector<const Entry *> buckets[4];
    bool any = false;
    for (const Entry &e : m_entries) {
        if (hidden.contains(e.hit.type)) continue;
        const int rank = matchRank(e.key, e.words, q);
        if (rank > 3) continue;
        buckets[rank].push_back(&e);
        any = true;
    }
    // Suggestions replace the hits only when nothing ranked 0 to 3; they never pad a short list of
    // hits.
    if (!any) return suggestSimilar(q, hidden);
    QList<SearchHit> out;
    out.reserve(kMaxResults);
    for (const auto &bucket : buckets)
        for (const Entry *e : bucket) {
            // Buckets are read lowest rank first, so the hits cut past kMaxResults are the last
            // ones of that order.
            if (out.size() >= kMaxResults) return out;
            out << e->hit;
        }
    return out;
}

QList<SearchHit> CatalogueSearch::suggestSimilar(const QString &looseQuery, const QSet<SearchHit::Type> &hidden) const
{
    const qsizetype n = looseQuery.size();
    const int limit = maxSuggestionDistance(n);
    std::vector<std::vector<const Entry *>> buckets(size_t(limit) + 1);
    // Each word's distance, measured the first time a name has it (-1: not yet); anything past the
    // limit counts as limit + 1.
    std::vector<int> distance(size_t(m_vocabulary.size()), -1);
    for (const Entry &e : m_entries) {
        if (hidden.contains(e.hit.type) || e.wordIds.empty()) continue;
        int best = limit + 1;
        for (int id : e.wordIds) {
            int &d = distance[size_t(id)];
            // The bound lets levenshtein stop early. A word's distance depends only on the query,
            // so it is cached by word id for every later name that shares the word.
            if (d < 0) d = LooseKey::levenshtein(looseQuery, m_vocabulary.at(id), limit);
            best = std::min(best, d);
            if (best == 0) break;
        }
        // Example: query "abcd" (limit 2) with a best word distance of 1 goes to bucket 1, ahead
        // of distance-2 entries; names with no word within 2 are left out.
        if (best <= limit) buckets[size_t(best)].push_back(&e);
    }
    QList<SearchHit> out;
    for (const auto &bucket : buckets)
        for (const Entry *e : bucket) {
            if (out.size() >= kMaxResults) return out;
            out << e->hit;
        }
    return out;
}
