// A whole live catalogue as a large IPTV server sends it: 50,000 channels (about 17 MB) in one
// get_live_streams reply, served from loopback. Measured: decode + cap at 5000 + sort by name,
// as the whole-catalogue load does it, on one core, steady and as the first decode of a fresh
// process; beside simdjson's own whole parse of the same body (the reference) and the same steps
// with QJsonDocument. Targets: 15 ms steady, 20 ms in a fresh process, and a peak of extra memory
// at most twice the body. Beside each wall figure the thread's CPU time is printed (on a shared
// machine the wall time also holds waiting for a core), and beside the fresh one its page faults:
// its first touch of new memory, which some virtual machines make cost tens of microseconds a page.
#include "platform/core/HttpClient.h"
#include "repository/api/IpTvApi.h"
#include "repository/api/IptvListDecoder.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/ChannelLive.h"
#include "repository/models/UserModel.h"
#include "support/PeakMemory.h"
#include "support/CatalogueReplies.h"
#include "support/ScriptServer.h"
#include "support/TempStore.h"

#include "platform/core/ProcessMemory.h"

#include "Verdict.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <qcoro/qcorotask.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <time.h>
#include <simdjson.h>
#include <string>
#include <chrono>

namespace {

constexpr int kChannels = 50000;
constexpr double kSteadyTargetMs = 15;
constexpr double kFreshTargetMs = 20;

// CPU time of the calling thread: on a shared machine the wall figures also hold the time this
// thread waited for a core, which this leaves out.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Page faults of the process so far (the first touch of fresh memory is one each).
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// What this machine charges for fresh memory, the part of a first decode that no decoder
// avoids: touching `pages` new 4 KiB pages, one write each, in a mapping of their own.
double freshPagesMs(long pages)
{
    if (pages <= 0)
        return 0;
    const size_t bytes = size_t(pages) * 4096;
    void *mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return -1;
    madvise(mapping, bytes, MADV_NOHUGEPAGE);
    auto *bytesOf = static_cast<volatile char *>(mapping);
    const auto start = std::chrono::steady_clock::now();
    for (size_t at = 0; at < bytes; at += 4096)
        bytesOf[at] = 1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    munmap(mapping, bytes);
    return ms;
}

double loadAverage()
{
    double one = 0;
    if (FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &one) != 1) one = 0;
        std::fclose(f);
    }
    return one;
}

QString textOf(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String: return v.toString();
    case QJsonValue::Double: return QString::number(v.toDouble(), 'g', 17);
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QStringLiteral("null");
    }
}

// The reference: the same steps over Qt's own JSON classes.
QList<ChannelLive> decodeWithQJson(const QByteArray &body)
{
    const QJsonArray all = QJsonDocument::fromJson(body).array();
    QList<ChannelLive> out;
    out.reserve(IpTvApi::kCatalogueCap);
    for (qsizetype i = 0; i < all.size() && i < IpTvApi::kCatalogueCap; ++i) {
        const QJsonObject o = all.at(i).toObject();
        ChannelLive c;
        c.num = textOf(o.value(QLatin1String("num")));
        c.name = textOf(o.value(QLatin1String("name")));
        c.streamType = textOf(o.value(QLatin1String("stream_type")));
        c.streamId = textOf(o.value(QLatin1String("stream_id")));
        c.streamIcon = textOf(o.value(QLatin1String("stream_icon")));
        c.epgChannelId = textOf(o.value(QLatin1String("epg_channel_id")));
        c.added = textOf(o.value(QLatin1String("added")));
        c.isAdult = textOf(o.value(QLatin1String("is_adult")));
        c.categoryId = textOf(o.value(QLatin1String("category_id")));
        c.customSid = textOf(o.value(QLatin1String("custom_sid")));
        c.tvArchive = textOf(o.value(QLatin1String("tv_archive")));
        c.directSource = textOf(o.value(QLatin1String("direct_source")));
        c.tvArchiveDuration = textOf(o.value(QLatin1String("tv_archive_duration")));
        out.append(std::move(c));
    }
    IptvListDecoder::sortByName(out);
    return out;
}

QByteArray g_body;

void BM_DecodeCapSort(benchmark::State &state)
{
    // Only the decode is timed: the list is let go of after the clocks are read, as the
    // application keeps it in its memo (freeing 5000 records is not part of a decode).
    double totalMs = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        const double cpuStart = threadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        DecodedList<ChannelLive> decoded = IptvListDecoder::decode<ChannelLive>(g_body, IpTvApi::kCatalogueCap);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        cpuMs += threadCpuMs() - cpuStart;
        totalMs += ms;
        state.SetIterationTime(ms / 1000.0);
        if (!decoded.ok() || decoded.items.size() != IpTvApi::kCatalogueCap)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(decoded.items.data());
    }
    state.SetBytesProcessed(state.iterations() * g_body.size());
    if (state.iterations() == 0) return;
    const double n = double(state.iterations());
    std::printf("decode + cap + sort, steady: mean %.1f ms wall, %.1f ms of the thread's CPU time (target <= %.0f ms), "
                "load %.1f\n",
                totalMs / n, cpuMs / n, kSteadyTargetMs, loadAverage());
    printVerdict("decode + cap 5000 + sort, steady, mean", totalMs / n, kSteadyTargetMs, "ms");
    printVerdict("decode + cap 5000 + sort, steady, mean CPU time", cpuMs / n, kSteadyTargetMs, "ms");
}

// The reference: simdjson's own parse of the whole body into its document, nothing more.
void BM_SimdjsonParseReference(benchmark::State &state)
{
    simdjson::dom::parser parser;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(g_body.constData(), size_t(g_body.size()), false).get(root))
            state.SkipWithError("simdjson refused the body");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * g_body.size());
    const double totalMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = threadCpuMs() - cpuStart;
    if (state.iterations() > 0)
        std::printf("reference, simdjson's own whole parse: mean %.1f ms wall, %.1f ms CPU time, load %.1f\n",
                    totalMs / double(state.iterations()), cpuMs / double(state.iterations()), loadAverage());
}

void BM_QJsonDocumentReference(benchmark::State &state)
{
    for (auto _ : state) {
        QList<ChannelLive> items = decodeWithQJson(g_body);
        if (items.size() != IpTvApi::kCatalogueCap)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(items.data());
    }
    state.SetBytesProcessed(state.iterations() * g_body.size());
}

// The whole road for comparison: request over loopback, decode off the UI thread, memo cleared.
void BM_WholeCatalogueOverLoopback(benchmark::State &state)
{
    for (auto _ : state) {
        IpTvApi::clearCatalogueMemo();
        const QList<ChannelLive> items = QCoro::waitFor(IpTvApi().getAllLiveChannels());
        if (items.size() != IpTvApi::kCatalogueCap)
            state.SkipWithError("load failed");
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The application's allocator settings, as its main() sets them first: large blocks are
    // returned on free (so the memory marks below see what each road really touches) and
    // advised as huge pages.
    ProcessMemory::configure();

    QCoreApplication app(argc, argv);
    TempStore temp;
    temp.awaitOpen();
    ScriptServer server;
    // With a charset the test server leaves the body uncompressed, as a plain catalogue server
    // would send it (it compresses bare "application/json" when asked, which is not measured here).
    ScriptReply catalogue = ScriptReply::json(liveStreamsReply(kChannels));
    catalogue.contentType = "application/json; charset=utf-8";
    server.setDefaultReply(catalogue);
    UserModel user;
    user.userInfo = UserInfo();
    user.userInfo->username = QStringLiteral("bench");
    user.userInfo->password = QStringLiteral("bench");
    user.serverInfo = ServerInfo();
    user.serverInfo->serverUrl = server.baseUrl().toString();
    LocaleApi::saveUser(user);

    // The body as the client receives it from loopback.
    HttpRequest request;
    request.url = HttpClient::withQuery(QUrl(server.baseUrl().toString() + QStringLiteral("/player_api.php")),
                                        {{QStringLiteral("action"), QStringLiteral("get_live_streams")}});
    const HttpResponse reply = QCoro::waitFor(HttpClient::send(request));
    if (reply.status != 200) {
        std::fprintf(stderr, "no reply from the loopback server: %s\n", qPrintable(reply.errorText()));
        return 1;
    }
    g_body = reply.body;
    // The measured steps run on one core: this thread is pinned once the server and the
    // client's own threads are running elsewhere.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    IptvListDecoder::reservePadding(g_body);
    const double bodyBytes = double(g_body.size());

    // The first decode of the process meets only fresh memory, as a whole-catalogue load does
    // once per process (and again after its pool thread has ended): besides the decoding, its time
    // holds the first touch of the parser's buffers and of the records, one page fault per page,
    // counted here beside the thread's own CPU time and a second decode straight after it (same
    // buffers, already touched), so that the part of the figure that is first-touch shows.
    double coldMs = 0;
    double coldCpuMs = 0;
    long coldFaults = 0;
    const double simdPeak = peakExtraBytes([&] {
        const long faults = minorFaults();
        const double cpu = threadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        DecodedList<ChannelLive> d = IptvListDecoder::decode<ChannelLive>(g_body, IpTvApi::kCatalogueCap);
        coldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        coldCpuMs = threadCpuMs() - cpu;
        coldFaults = minorFaults() - faults;
        benchmark::DoNotOptimize(d.items.data());
    });
    double secondMs = 0;
    long secondFaults = 0;
    {
        const long faults = minorFaults();
        const auto start = std::chrono::steady_clock::now();
        DecodedList<ChannelLive> d = IptvListDecoder::decode<ChannelLive>(g_body, IpTvApi::kCatalogueCap);
        secondMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        secondFaults = minorFaults() - faults;
        benchmark::DoNotOptimize(d.items.data());
    }
    // The references for a first parse: simdjson's own whole parse with a new parser (its
    // buffers fresh, as in a fresh process), and the bare price of as many fresh pages as the
    // first decode met.
    double simdFreshMs = 0;
    {
        simdjson::dom::parser fresh;
        simdjson::dom::element root;
        const auto start = std::chrono::steady_clock::now();
        const bool parsed = fresh.parse(g_body.constData(), size_t(g_body.size()), false).get(root) == simdjson::SUCCESS;
        simdFreshMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!parsed)
            simdFreshMs = -1;
        benchmark::DoNotOptimize(root);
    }
    const double pagesMs = freshPagesMs(coldFaults);
    const double qjsonPeak = peakExtraBytes([] {
        QList<ChannelLive> items = decodeWithQJson(g_body);
        benchmark::DoNotOptimize(items.data());
    });
    std::printf("body: %d channels, %.1f MB\n", kChannels, bodyBytes / 1e6);
    std::printf("first decode + cap + sort of the process (fresh memory): %.1f ms wall, %.1f ms CPU time, %ld page "
                "faults (target <= %.0f ms); the second, straight after: %.1f ms, %ld page faults; load %.1f\n",
                coldMs, coldCpuMs, coldFaults, kFreshTargetMs, secondMs, secondFaults, loadAverage());
    std::printf("references for the first decode: simdjson's own whole parse with a new parser %.1f ms; touching %ld "
                "fresh 4 KiB pages, as many as the first decode faulted in, %.1f ms (%.1f us a page)\n",
                simdFreshMs, coldFaults, pagesMs, coldFaults > 0 ? pagesMs * 1000 / double(coldFaults) : 0.0);
    printVerdict("decode + cap 5000 + sort, first of a fresh process", coldMs, kFreshTargetMs, "ms");
    printVerdict("decode + cap 5000 + sort, first of a fresh process, CPU time", coldCpuMs, kFreshTargetMs, "ms");
    std::printf("peak extra memory, decode + cap + sort: %.1f MB (%.2f x body; target <= 2.00)\n", simdPeak / 1e6,
                simdPeak / bodyBytes);
    printVerdict("decode + cap + sort, peak extra memory", simdPeak / bodyBytes, 2.0, "x body");
    std::printf("peak extra memory, QJsonDocument reference: %.1f MB (%.2f x body)\n", qjsonPeak / 1e6,
                qjsonPeak / bodyBytes);
    std::fflush(stdout);

    // From here on freed memory stays with the process, as in a long-running application, so
    // the steady runs measure the work rather than the kernel's page faults (the first decode
    // above shows that cost).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);

    benchmark::RegisterBenchmark("decode+cap5000+sort (target <= 15 ms)", BM_DecodeCapSort)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("reference: simdjson's own whole parse", BM_SimdjsonParseReference)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("reference: QJsonDocument, same steps", BM_QJsonDocumentReference)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("info: getAllLiveChannels over loopback", BM_WholeCatalogueOverLoopback)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
