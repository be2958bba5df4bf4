// One global-search query over 15,000 names (5,000 channels, movies and series; Arabic, some with
// vowel marks, and Latin mixed), with every name's loose key made beforehand as the screen does
// once per catalogue load. Measured: a query that ranks hits (target <= 5 ms, the budget that
// keeps a query far under a frame even before it runs off the UI thread), the suggestion path of
// a query that ranks nothing (edit distance to every word), and, for reference, making the keys.
#include "logic/CatalogueSearch.h"
#include "logic/LooseKey.h"

#include "Verdict.h"

#include <benchmark/benchmark.h>
#include <chrono>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>

namespace {

constexpr int kPerKind = 5000;

const QStringList kArabic{u"قناة"_qs,  u"الأطفال"_qs, u"مُغَامَرَات"_qs, u"الفَضَاء"_qs, u"كرتون"_qs, u"أناشيد"_qs,
                          u"الجَزِيرَة"_qs, u"مـــوسيقى"_qs, u"حكايات"_qs, u"الحيوانات"_qs, u"عالم"_qs, u"الحروف"_qs,
                          u"مؤمن"_qs,   u"الصغير"_qs,  u"سفينة"_qs,     u"الصحراء"_qs, u"إيمان"_qs, u"آمنة"_qs};
const QStringList kLatin{u"Kids"_qs,  u"Spacetoon"_qs, u"Cartoon"_qs, u"Moon"_qs,  u"Club"_qs,    u"Little"_qs,
                         u"Lantern"_qs, u"Ocean"_qs,   u"Rangers"_qs, u"Number"_qs, u"Town"_qs,   u"Bedtime"_qs,
                         u"Bears"_qs, u"Super"_qs,     u"Veggies"_qs, u"HD"_qs,    u"TV"_qs,      u"Junior"_qs};

QString name(QRandomGenerator &rng)
{
    const bool arabic = rng.bounded(2) == 0;
    const QStringList &words = arabic ? kArabic : kLatin;
    QStringList parts;
    const int n = 2 + int(rng.bounded(3));
    for (int i = 0; i < n; ++i) parts << words.at(int(rng.bounded(words.size())));
    QString out = parts.join(u' ');
    if (rng.bounded(4) == 0) out += QStringLiteral(" %1").arg(rng.bounded(100));
    if (rng.bounded(8) == 0) out += QStringLiteral("!!");
    return out;
}

struct Catalogue {
    QList<ChannelLive> lives;
    QList<ChannelMovie> movies;
    QList<ChannelSerie> series;
};

Catalogue makeCatalogue()
{
    QRandomGenerator rng(2025);
    Catalogue c;
    for (int i = 0; i < kPerKind; ++i) {
        ChannelLive l;
        l.name = name(rng);
        c.lives << l;
        ChannelMovie m;
        m.name = name(rng);
        c.movies << m;
        ChannelSerie s;
        s.name = name(rng);
        c.series << s;
    }
    return c;
}

const Catalogue &catalogue()
{
    static const Catalogue c = makeCatalogue();
    return c;
}

const CatalogueSearch &index()
{
    static const CatalogueSearch s(catalogue().lives, catalogue().movies, catalogue().series);
    return s;
}

// One query over and over; its mean time is printed as a verdict against the 5 ms budget.
void BM_Query(benchmark::State &state, QString query, const char *what)
{
    const CatalogueSearch &s = index();
    qsizetype hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QList<SearchHit> r = s.search(query);
        hits = r.size();
        benchmark::DoNotOptimize(r.data());
    }
    const double totalMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["hits"] = double(hits);
    if (state.iterations() > 0) printVerdict(what, totalMs / double(state.iterations()), 5, "ms");
}

void BM_MakeKeys(benchmark::State &state)
{
    const Catalogue &c = catalogue();
    for (auto _ : state) {
        CatalogueSearch s(c.lives, c.movies, c.series);
        benchmark::DoNotOptimize(s.size());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Both queries must take the path they are named for.
    const QString ranked = QStringLiteral("الاطفال");
    const QString unranked = QStringLiteral("spacetun");
    const CatalogueSearch &s = index();
    std::printf("names: %d; ranked query \"%s\": %lld hits; unranked query \"%s\": %lld suggestions\n", s.size(),
                qPrintable(ranked), (long long)s.search(ranked).size(), qPrintable(unranked),
                (long long)s.search(unranked).size());
    std::fflush(stdout);
    benchmark::RegisterBenchmark("query over 15000 names, keys made (target <= 5 ms)", BM_Query, ranked,
                                 "search, ranked query over 15000 names, mean")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("query of one Latin word (target <= 5 ms)", BM_Query,
                                 QStringLiteral("kids"), "search, query of one Latin word, mean")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("suggestion path: nothing ranks, edit distance to every word", BM_Query,
                                 unranked, "search, suggestion path, mean")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("info: making the 15000 keys, once per catalogue load", BM_MakeKeys)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
