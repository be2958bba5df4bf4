// Receiving large replies on the UI thread. (1) The longest stall of the UI thread while
// getAllLiveChannels loads a 50,000-channel reply (about 17 MB) over loopback, seen by a 1 ms
// timer recording how late it fires (median and worst of the loads, and the most CPU time the
// thread itself spent between two ticks); target: at most 16 ms. (2) The peak extra memory while a
// 300 MB chunked body arrives against the 256 MiB body cap, and while a 200 MB chunked body under
// the cap is received whole; target: at most 1.1 times the bytes held. (3) Request to decoded
// list over loopback for the same reply (target: 40 ms), with its parts: HttpClient::send to the
// whole body, and curl's own transfer of the same body (the reference), measured side by side.
#include "platform/core/HttpClient.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/ChannelLive.h"
#include "repository/models/UserModel.h"
#include "support/PeakMemory.h"
#include "support/CatalogueReplies.h"
#include "support/ScriptServer.h"
#include "support/StreamServer.h"
#include "support/TempStore.h"

#include "platform/core/ProcessMemory.h"

#include "Verdict.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <qcoro/qcorotask.h>
#include <string>
#include <time.h>
#include <vector>

namespace {

constexpr int kChannels = 50000;

double threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

struct Stall {
    double lateMs = 0; // the longest gap between two ticks, less the 1 ms interval
    double busyMs = 0; // the most CPU time this thread spent between two ticks, less the same 1 ms
};

// How late a 1 ms timer on this thread fires at worst while `work` runs its event loop. On a
// loaded machine a gap also holds time the thread waited for a core; the CPU time this thread
// used within the gap tells how much of it was its own work.
Stall longestStall(const std::function<void()> &work)
{
    QElapsedTimer clock;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    qint64 last = 0;
    double lastCpu = 0;
    Stall worst;
    const auto mark = [&] {
        const qint64 now = clock.nsecsElapsed();
        const double cpu = threadCpuNs();
        worst.lateMs = std::max(worst.lateMs, double(now - last - 1000000) / 1e6);
        worst.busyMs = std::max(worst.busyMs, (cpu - lastCpu - 1000000) / 1e6);
        last = now;
        lastCpu = cpu;
    };
    QObject::connect(&tick, &QTimer::timeout, &tick, mark);
    clock.start();
    lastCpu = threadCpuNs();
    tick.start();
    work();
    tick.stop();
    mark();
    return worst;
}

void BM_CatalogueLoadStall(benchmark::State &state)
{
    std::vector<double> late;
    double busy = 0;
    for (auto _ : state) {
        IpTvApi::clearCatalogueMemo();
        // Kept past the measured load, as the memo keeps it in the application: freeing it is
        // not part of a load.
        QList<ChannelLive> loaded;
        const Stall stall = longestStall([&loaded] { loaded = QCoro::waitFor(IpTvApi().getAllLiveChannels()); });
        IpTvApi::clearCatalogueMemo();
        const qsizetype count = loaded.size();
        loaded = QList<ChannelLive>();
        if (count != IpTvApi::kCatalogueCap)
            state.SkipWithError("load failed");
        late.push_back(stall.lateMs);
        busy = std::max(busy, stall.busyMs);
    }
    std::sort(late.begin(), late.end());
    state.counters["stall_ms_median"] = late[late.size() / 2];
    state.counters["stall_ms_worst"] = late.back();
    state.counters["busy_ms_worst"] = busy;
    printVerdict("catalogue load, longest UI stall", late.back(), 16, "ms");
    printVerdict("catalogue load, longest UI own work", busy, 16, "ms");
}

QUrl g_catalogueUrl;

HttpResponse fetch(const QUrl &url);

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// curl's own time for the whole transfer (its "time_total"), the process start left out.
double curlMs(const QUrl &url)
{
    QProcess curl;
    QEventLoop loop;
    QObject::connect(&curl, &QProcess::finished, &loop, &QEventLoop::quit);
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                        QStringLiteral("-w"), QStringLiteral("%{time_total}"), url.toString()});
    if (!curl.waitForStarted(10000)) return -1;
    loop.exec();
    bool ok = false;
    const double seconds = curl.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok && curl.exitCode() == 0 ? seconds * 1000.0 : -1;
}

void BM_RequestToDecodedList(benchmark::State &state)
{
    std::vector<double> total;
    std::vector<double> send;
    std::vector<double> curl;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const HttpResponse body = fetch(g_catalogueUrl);
        send.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (body.status != 200) state.SkipWithError("no reply");
        curl.push_back(curlMs(g_catalogueUrl));
        IpTvApi::clearCatalogueMemo();
        clock.restart();
        QList<ChannelLive> loaded = QCoro::waitFor(IpTvApi().getAllLiveChannels());
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        total.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        if (loaded.size() != IpTvApi::kCatalogueCap) state.SkipWithError("load failed");
        IpTvApi::clearCatalogueMemo();
    }
    const double loadNow = [] {
        double one = 0;
        if (FILE *f = std::fopen("/proc/loadavg", "r")) {
            if (std::fscanf(f, "%lf", &one) != 1) one = 0;
            std::fclose(f);
        }
        return one;
    }();
    std::printf("request to decoded list over loopback: median %.1f ms (target <= 40 ms); HttpClient::send to the whole "
                "body %.1f ms; curl's own transfer of the same body %.1f ms (the reference); load %.1f\n",
                medianOf(total), medianOf(send), medianOf(curl), loadNow);
    state.counters["total_ms"] = medianOf(total);
    state.counters["send_ms"] = medianOf(send);
    state.counters["curl_ms"] = medianOf(curl);
    printVerdict("catalogue, request to decoded list over loopback, median", medianOf(total), 40, "ms");
}

HttpResponse fetch(const QUrl &url)
{
    HttpRequest request;
    request.url = url;
    return QCoro::waitFor(HttpClient::send(request));
}

void reportBody(const char *what, qint64 size, double heldBytes)
{
    StreamReply body;
    body.size = size;
    body.chunked = true;
    StreamServer server(body);
    HttpResponse response;
    const double peak = peakExtraBytes([&] { response = fetch(server.baseUrl()); });
    std::printf("%s: %s, peak extra memory %.1f MB = %.2f x %.1f MB held (target <= 1.10)\n", what,
                response.ok() ? "received" : qPrintable(response.errorText()), peak / 1e6, peak / heldBytes,
                heldBytes / 1e6);
    std::fflush(stdout);
    printVerdict(what, peak / heldBytes, 1.10, "x held");
}

} // namespace

int main(int argc, char **argv)
{
    // As the application's main() does first.
    ProcessMemory::configure();
    QCoreApplication app(argc, argv);
    TempStore temp;
    temp.awaitOpen();

    ScriptServer server;
    // With a charset the test server sends the body uncompressed, as a plain catalogue server would.
    ScriptReply catalogue = ScriptReply::json(liveStreamsReply(kChannels));
    catalogue.contentType = "application/json; charset=utf-8";
    std::printf("catalogue: %d channels, %.1f MB\n", kChannels, double(catalogue.body.size()) / 1e6);
    std::fflush(stdout);
    server.setDefaultReply(catalogue);
    UserModel user;
    user.userInfo = UserInfo();
    user.userInfo->username = QStringLiteral("bench");
    user.userInfo->password = QStringLiteral("bench");
    user.serverInfo = ServerInfo();
    user.serverInfo->serverUrl = server.baseUrl().toString();
    LocaleApi::saveUser(user);
    g_catalogueUrl = HttpClient::withQuery(QUrl(server.baseUrl().toString() + QStringLiteral("/player_api.php")),
                                           {{QStringLiteral("action"), QStringLiteral("get_live_streams")}});

    benchmark::RegisterBenchmark("request to decoded list over loopback (target <= 40 ms)", BM_RequestToDecodedList)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(10);
    benchmark::RegisterBenchmark("getAllLiveChannels, longest UI stall (target <= 16 ms)", BM_CatalogueLoadStall)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // After the timed loads, which run with the application's allocator settings (ProcessMemory):
    // large blocks returned on free, so the memory marks see what each reply really touches.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const double cap = double(HttpClient::maxBodyBytes());
    reportBody("300 MB chunked body, 256 MiB cap", qint64(300) * 1000 * 1000, cap);
    reportBody("200 MB chunked body, under the cap", qint64(200) * 1000 * 1000, 200e6);
    return 0;
}
