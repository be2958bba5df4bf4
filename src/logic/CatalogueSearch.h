#pragma once
#include "logic/SearchHit.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

// The three catalogues made searchable: every name's loose key and words are computed once, when
// the index is built, so a query only compares.
class CatalogueSearch final {
public:
    static constexpr int kMaxResults = 200;

    CatalogueSearch() = default;
    // Keeps the lists' order: live channels, then movies, then series.
    CatalogueSearch(const QList<ChannelLive> &lives, const QList<ChannelMovie> &movies, const QList<ChannelSerie> &series);

    // 0 equal, 1 starts with, 2 one word equal, 3 contains, 4 no match; both sides in loose form.
    static int matchRank(const QString &key, const QStringList &words, const QString &query);
    // The largest edit distance a suggestion may have for a loose query of `length` code units.
    static int maxSuggestionDistance(qsizetype length);

    // The hits for `query`, lowest rank first, at most kMaxResults; when nothing ranks, the names
    // within the accepted edit distance of one of their words, closest first. Items of the kinds
    // in `hidden` are left out. An empty loose query finds nothing.
    QList<SearchHit> search(const QString &query, const QSet<SearchHit::Type> &hidden = {}) const;
    // The suggestion step alone, for a query already in loose form.
    QList<SearchHit> suggestSimilar(const QString &looseQuery, const QSet<SearchHit::Type> &hidden = {}) const;

    int size() const { return int(m_entries.size()); }

    // Building piece by piece, so that a caller can spread a large catalogue over several turns
    // of its event loop; items are searched in the order they were added.
    void reserve(qsizetype count) { m_entries.reserve(size_t(count)); }
    void add(const ChannelLive &channel);
    void add(const ChannelMovie &movie);
    void add(const ChannelSerie &serie);

private:
    struct Entry {
        SearchHit hit;
        QString key;
        QStringList words;
        // The words as places in m_vocabulary.
        std::vector<int> wordIds;
    };
    void add(SearchHit hit, const QString &name);

    std::vector<Entry> m_entries;
    // Every distinct word once: names share most of their words, so the suggestion step measures
    // each word once per query rather than once per name it is in.
    QStringList m_vocabulary;
    QHash<QString, int> m_wordIds;
};
