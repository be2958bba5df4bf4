// The global search's matching: the loose key, the ranks, the cut at 200, the suggestions by edit
// distance when nothing ranks, and the kinds a child may not see.
#include "logic/CatalogueSearch.h"
#include "logic/LooseKey.h"

#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

ChannelLive live(const QString &name, const QString &id = QString())
{
    ChannelLive c;
    c.name = name;
    c.streamId = id;
    return c;
}

ChannelMovie movie(const std::optional<QString> &name)
{
    ChannelMovie m;
    m.name = name;
    return m;
}

ChannelSerie serie(const QString &name)
{
    ChannelSerie s;
    s.name = name;
    return s;
}

// Reduces hits to display names so that a whole result, order included, can be compared in one
// QCOMPARE.
QStringList names(const QList<SearchHit> &hits)
{
    QStringList out;
    for (const SearchHit &h : hits) out << h.name();
    return out;
}

} // namespace

class tst_CatalogueSearch final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void looseKey_data();
    void looseKey();
    void ranks_data();
    void ranks();
    void levenshtein_data();
    void levenshtein();
    void suggestions_data();
    void suggestions();
    void rankedBeforeSuggestions();
    void cutAtTwoHundredLowestRankFirst();
    void kindsInListOrderAndHiddenKindsLeftOut();
};

// The rows show the key lowercased, with runs of punctuation, signs and spaces turned into one
// space and trimmed at both ends. Arabic vowel marks and tatweel are dropped, hamza forms of alef,
// waw and yeh are folded, and teh marbuta becomes heh. A leading article is dropped from any word
// unless the word is only the article.
void tst_CatalogueSearch::looseKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("case and punctuation") << u"Al-Jazeera!!"_s << u"al jazeera"_s;
    QTest::newRow("vowel marks, alef with hamza, teh marbuta") << u"الجَزِيرَة"_s << u"جزيره"_s;
    QTest::newRow("article on the second word") << u"قناة الأطفال"_s << u"قناه اطفال"_s;
    QTest::newRow("tatweel and alef maksura") << u"مـــوسيقى"_s << u"موسيقي"_s;
    QTest::newRow("waw with hamza") << u"مؤمن"_s << u"مومن"_s;
    QTest::newRow("the article alone stays") << u"ال"_s << u"ال"_s;
    QTest::newRow("hamza below and madda") << u"إيمان آمنة"_s << u"ايمان امنه"_s;
    QTest::newRow("yeh with hamza, superscript alef") << u"رئيس هٰذا"_s << u"رييس هذا"_s;
    QTest::newRow("runs of spaces and signs") << u"  Kids   TV -- 2  "_s << u"kids tv 2"_s;
    QTest::newRow("only punctuation") << u"?!.,-"_s << QString();
    QTest::newRow("digits stay") << u"Channel ٣ 24/7"_s << u"channel ٣ 24 7"_s;
    QTest::newRow("emoji is a sign") << u"Fun\U0001F600Time"_s << u"fun time"_s;
    // Lowercasing also works on a letter stored as a surrogate pair, so it is not mistaken for a
    // sign.
    QTest::newRow("a letter beyond the basic plane stays") << u"a\U00010400b"_s << u"a\U00010428b"_s;
}

void tst_CatalogueSearch::looseKey()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(LooseKey::of(text), key);
}

// Ranks as the rows show them: 0 when the keys are equal, 1 when the name's key starts with the
// query, 2 when a later word starts with it, 3 when it appears anywhere, even across a space, and
// 4 for no match.
void tst_CatalogueSearch::ranks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("rank");
    const QString name = u"Spacetoon Kids"_s;
    QTest::newRow("equal") << name << u"spacetoon kids"_s << 0;
    QTest::newRow("equal but for case and signs") << name << u"SPACETOON, kids!"_s << 0;
    QTest::newRow("starts with") << name << u"Spacetoon"_s << 1;
    QTest::newRow("starts with, inside a word") << name << u"space"_s << 1;
    QTest::newRow("second word") << name << u"kids"_s << 2;
    QTest::newRow("inside a word") << name << u"toon"_s << 3;
    QTest::newRow("across the words") << name << u"toon ki"_s << 3;
    QTest::newRow("no match") << name << u"cartoon"_s << 4;
    QTest::newRow("leading article on a word") << u"قناة الأطفال"_s << u"قناه اطفال"_s << 0;
    QTest::newRow("vowel marks in the name") << u"الجَزِيرَة"_s << u"الجزيرة"_s << 0;
}

void tst_CatalogueSearch::ranks()
{
    QFETCH(QString, name);
    QFETCH(QString, query);
    QFETCH(int, rank);
    const QString key = LooseKey::of(name);
    // Splitting on one space is enough, since the key never holds a run of spaces.
    QCOMPARE(CatalogueSearch::matchRank(key, key.split(u' '), LooseKey::of(query)), rank);
}

void tst_CatalogueSearch::levenshtein_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("distance");
    QTest::newRow("equal") << u"kids"_s << u"kids"_s << 0;
    QTest::newRow("one empty") << QString() << u"kids"_s << 4;
    QTest::newRow("substitution") << u"kidz"_s << u"kids"_s << 1;
    QTest::newRow("insertion and deletion") << u"kitten"_s << u"sitting"_s << 3;
    QTest::newRow("longer, two apart") << u"spacetun"_s << u"spacetoon"_s << 2;
    QTest::newRow("nothing in common") << u"abcdefgh"_s << u"zyxwvuts"_s << 8;
    QTest::newRow("arabic") << u"موسيقي"_s << u"موسقي"_s << 1;
}

// With a bound b the result is min(distance, b + 1): for kitten and sitting, bound 1 gives 2 and
// bound 3 gives 3. The loop runs bound from 0 to distance + 1, so the bound is tested both below
// and above the true distance, in both argument orders.
void tst_CatalogueSearch::levenshtein()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, distance);
    QCOMPARE(LooseKey::levenshtein(a, b), distance);
    QCOMPARE(LooseKey::levenshtein(b, a), distance);
    // Bounded: exact up to the bound, bound + 1 past it.
    for (int bound = 0; bound <= distance + 1; ++bound) {
        QCOMPARE(LooseKey::levenshtein(a, b, bound), std::min(distance, bound + 1));
        QCOMPARE(LooseKey::levenshtein(b, a, bound), std::min(distance, bound + 1));
    }
}

// These rows reach suggestions only because no name ranks below 4. The query is then matched by
// edit distance against single words of each name, with a limit that grows with its length.
void tst_CatalogueSearch::suggestions_data()
{
    QTest::addColumn<QStringList>("catalogue");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("kidz finds Kids") << QStringList{u"Kids"_s, u"Sports"_s} << u"kidz"_s << QStringList{u"Kids"_s};
    // Four letters accept distance 2, three letters only 1.
    QTest::newRow("four letters, distance 2") << QStringList{u"Zoom Abxy"_s} << u"abcd"_s << QStringList{u"Zoom Abxy"_s};
    QTest::newRow("three letters, distance 2") << QStringList{u"Axy"_s} << u"abc"_s << QStringList{};
    QTest::newRow("three letters, distance 1") << QStringList{u"Axc"_s} << u"abc"_s << QStringList{u"Axc"_s};
    // bazr is one edit from bazar and two from bazaar, so closer names come first.
    QTest::newRow("closest first")
        << QStringList{u"Bazaar"_s, u"Bazar"_s} << u"bazr"_s << QStringList{u"Bazar"_s, u"Bazaar"_s};
    // A query of two words is compared whole against single words.
    QTest::newRow("two words against one word")
        << QStringList{u"Happy Farm"_s, u"Happyfarm Show"_s} << u"happy farms"_s << QStringList{u"Happyfarm Show"_s};
    // An empty query key gives no hits, even for "!!", whose key is also empty and would otherwise
    // count as equal.
    QTest::newRow("punctuation only: nothing at all") << QStringList{u"!!"_s, u"Kids"_s} << u"!?"_s << QStringList{};
    // The name's key loses its vowel marks and its article, so موسقي is one edit from the word
    // موسيقي.
    QTest::newRow("arabic without its vowel marks")
        << QStringList{u"مُوسِيقَى الأطفال"_s} << u"موسقى"_s << QStringList{u"مُوسِيقَى الأطفال"_s};
}

void tst_CatalogueSearch::suggestions()
{
    QFETCH(QStringList, catalogue);
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    QList<ChannelLive> lives;
    for (const QString &n : catalogue) lives << live(n);
    // Only live channels are searched; movies and series are empty.
    const CatalogueSearch search(lives, {}, {});
    QCOMPARE(names(search.search(query)), found);
}

// A single ranked hit wins over any number of close names.
void tst_CatalogueSearch::rankedBeforeSuggestions()
{
    // kidzo sits inside "big kidzone" with rank 3, so Kids and Kidz, though close, are not
    // suggested. For kidz, Kidz ranks 0 and kidzone ranks 2.
    const CatalogueSearch search({live(u"Kids"_s), live(u"Kidz"_s), live(u"Big Kidzone"_s)}, {}, {});
    QCOMPARE(names(search.search(u"kidzo"_s)), QStringList{u"Big Kidzone"_s});
    QCOMPARE(names(search.search(u"kidz"_s)), (QStringList{u"Kidz"_s, u"Big Kidzone"_s}));
}

// There are 252 candidates: 250 lives "Kids N" of rank 1, a movie "Kids" of rank 0 and a movie
// with no name. After the cut the rank-0 movie is first, then Kids 1 to Kids 199, so hits of equal
// rank keep their catalogue order.
void tst_CatalogueSearch::cutAtTwoHundredLowestRankFirst()
{
    QList<ChannelLive> lives;
    for (int i = 1; i <= 250; ++i) lives << live(u"Kids %1"_s.arg(i));
    const CatalogueSearch search(lives, {movie(u"Kids"_s), movie(std::nullopt)}, {});
    const QList<SearchHit> hits = search.search(u"kids"_s);
    QCOMPARE(hits.size(), 200);
    QCOMPARE(hits.first().type, SearchHit::Type::movie);
    QCOMPARE(hits.first().name(), u"Kids"_s);
    QCOMPARE(hits.at(1).name(), u"Kids 1"_s);
    QCOMPARE(hits.last().name(), u"Kids 199"_s);
}

void tst_CatalogueSearch::kindsInListOrderAndHiddenKindsLeftOut()
{
    // For moon, the movie and the serie "moon" rank 0, and "Moon TV" and "Moon Club" rank 1.
    // Within a rank, lives come before movies and movies before series.
    const CatalogueSearch search({live(u"Moon TV"_s)}, {movie(u"Moon"_s)}, {serie(u"Moon Club"_s), serie(u"moon"_s)});
    QList<SearchHit> hits = search.search(u"moon"_s);
    QCOMPARE(names(hits), (QStringList{u"Moon"_s, u"moon"_s, u"Moon TV"_s, u"Moon Club"_s}));
    QCOMPARE(hits.at(1).type, SearchHit::Type::serie);
    // The key for this kind is the plural "series".
    QCOMPARE(hits.at(1).typeKey(), u"series"_s);

    // The second argument lists the kinds left out, so only the movie remains.
    hits = search.search(u"moon"_s, {SearchHit::Type::serie, SearchHit::Type::live});
    // mood is one edit from the words moon and Moon, but only the live channel is kind enough to
    // stay visible, so it alone is suggested.
    QCOMPARE(names(hits), QStringList{u"Moon"_s});
    // Hidden kinds are not suggested either.
    QCOMPARE(names(search.search(u"mood"_s, {SearchHit::Type::movie, SearchHit::Type::serie})), QStringList{u"Moon TV"_s});
}

QTEST_GUILESS_MAIN(tst_CatalogueSearch)
#include "tst_CatalogueSearch.moc"
