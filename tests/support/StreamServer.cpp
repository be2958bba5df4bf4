/*
 * Serves one generated reply of filler bytes to every GET without ever holding the body. The
 * library pulls it through content providers that call Impl::write, which drips if asked and
 * counts bytes sent. stop sets a flag under the mutex and wakes any drip before stopping the
 * library and joining the listener.
 */
#include "support/StreamServer.h"

#include <httplib.h>

#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>

struct StreamServer::Impl {
    StreamReply reply;
    httplib::Server server;
    std::thread thread;
    int port = -1;
    std::atomic<qint64> sent{0};

    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;

    // Writes the next piece from `offset`; false once stopped or the client went away.
    bool write(size_t offset, size_t length, httplib::DataSink &sink)
    {
        // One shared 64 KiB block of 'x', so a piece never exceeds 64 KiB whatever the reply size.
        static const std::string filler(64 * 1024, 'x');
        if (reply.dripIntervalMs > 0) {
            std::unique_lock lock(mutex);
            if (wake.wait_for(lock, std::chrono::milliseconds(reply.dripIntervalMs), [this] { return stopping; }))
                return false;
            // A drip caps each piece at dripBytes, at least 1 even when dripBytes is zero or
            // negative.
            length = std::min(length, size_t(std::max(reply.dripBytes, 1)));
        }
        // Size 100000 at offset 65536 with a large length writes min(length, 65536, 34464) = 34464
        // bytes.
        const size_t n = std::min({length, filler.size(), size_t(reply.size) - offset});
        if (!sink.write(filler.data(), n)) return false;
        // Counts only bytes the sink accepted; the counter is atomic because several requests may
        // write at once.
        sent += qint64(n);
        return true;
    }
};

StreamServer::StreamServer(StreamReply reply)
    : d(std::make_unique<Impl>())
{
    // A client that gives up closes its socket mid-body; the write must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    d->reply = std::move(reply);
    d->server.new_task_queue = [] { return new httplib::ThreadPool(8); };
    d->server.set_keep_alive_max_count(1);
    d->server.Get(".*", [impl = d.get()](const httplib::Request &, httplib::Response &res) {
        const std::string type = impl->reply.contentType.toStdString();
        const size_t size = size_t(impl->reply.size);
        if (impl->reply.chunked) {
            // Chunked: the provider sees no total, so it ends the body itself once offset reaches
            // size.
            res.set_chunked_content_provider(type, [impl, size](size_t offset, httplib::DataSink &sink) {
                if (offset >= size) {
                    sink.done();
                    return true;
                }
                return impl->write(offset, size - offset, sink);
            });
        } else {
            // Sized: the library sends a Content-Length of size and asks for pieces until it is
            // reached.
            res.set_content_provider(size, type, [impl](size_t offset, size_t length, httplib::DataSink &sink) {
                return impl->write(offset, length, sink);
            });
        }
    });
    d->port = d->server.bind_to_any_port("127.0.0.1");
    if (d->port <= 0) return;
    d->thread = std::thread([impl = d.get()] { impl->server.listen_after_bind(); });
    for (int i = 0; i < 5000 && !d->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

StreamServer::~StreamServer()
{
    stop();
}

QUrl StreamServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->port));
}

qint64 StreamServer::bytesSent() const
{
    return d->sent.load();
}

void StreamServer::stop()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    d->server.stop();
    if (d->thread.joinable()) d->thread.join();
}
