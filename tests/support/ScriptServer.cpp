/*
 * Runs a loopback HTTP server whose answers tests script per method and path. The library's worker
 * threads call Impl::handle, which records the request and picks the reply under one mutex. It
 * then answers outside the lock, after an optional delay, either dripped, chunked, or as a whole
 * body. stop sets a flag and wakes a condition variable, so delays and drips end early, then stops
 * the library and joins the listening thread.
 */
#include "support/ScriptServer.h"

#include <httplib.h>

#include <QHash>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace {

// next is the index of the reply to send; it stops at the last one so that reply repeats.
struct Script {
    QList<ScriptReply> replies;
    qsizetype next = 0;
};

// The method is upper-cased, so "get" and "GET" share a script; the key looks like "GET
// /api/items".
QString scriptKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method.toUpper()) + QLatin1Char(' ') + path;
}

// httplib adds the peer's and its own address to the request headers; they were never sent.
bool isSyntheticHeader(const std::string &name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// Bodies from this size on are served from the script's own buffer rather than a copy of it.
constexpr qsizetype kSharedBodyBytes = 1024 * 1024;

// The media types the library compresses when the client accepts it (the type compared as a
// whole, parameters included). Only its copied bodies are compressed, so these keep that road.
bool isCompressedByLibrary(const QByteArray &contentType)
{
    return (contentType.startsWith("text/") && contentType != "text/event-stream") || contentType == "image/svg+xml"
        || contentType == "application/javascript" || contentType == "application/json"
        || contentType == "application/xml" || contentType == "application/xhtml+xml";
}

} // namespace

// Status is kept as given, so an error answer can still carry a JSON body.
ScriptReply ScriptReply::json(const QByteArray &body, int status)
{
    ScriptReply r;
    r.status = status;
    r.body = body;
    r.contentType = "application/json";
    return r;
}

ScriptReply ScriptReply::text(const QByteArray &body, int status)
{
    ScriptReply r;
    r.status = status;
    r.body = body;
    r.contentType = "text/plain";
    return r;
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // Headers are searched in the order received, so a repeated header yields its first value.
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [&name](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

// mutex guards scripts, defaultReply, recorded and stopping; wake is signalled when stopping turns
// true.
struct ScriptServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = -1;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    QHash<QString, Script> scripts;
    // An empty content type sends the body raw, so the default 404 carries no body and no
    // Content-Type.
    ScriptReply defaultReply = [] {
        ScriptReply r;
        r.status = 404;
        r.contentType.clear();
        return r;
    }();
    QList<RecordedRequest> recorded;

    void handle(const httplib::Request &req, httplib::Response &res);
};

void ScriptServer::Impl::handle(const httplib::Request &req, httplib::Response &res)
{
    RecordedRequest record;
    record.method = QByteArray::fromStdString(req.method);
    record.path = QString::fromStdString(req.path);
    // The query comes from the raw target, so it keeps its encoding, while path is the library's
    // decoded form.
    if (const auto mark = req.target.find('?'); mark != std::string::npos)
        record.query = QByteArray::fromStdString(req.target.substr(mark + 1));
    for (const auto &[name, value] : req.headers)
        if (!isSyntheticHeader(name))
            record.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
    record.body = QByteArray::fromStdString(req.body);

    ScriptReply reply;
    {
        std::lock_guard lock(mutex);
        // Recorded before the reply is chosen, so even a request whose delayed answer never goes
        // out appears in requests().
        recorded.append(record);
        auto it = scripts.find(scriptKey(record.method, record.path));
        if (it != scripts.end() && !it->replies.isEmpty()) {
            // Replies A, B on one key answer A, then B, then B for every later request.
            reply = it->replies.at(it->next);
            if (it->next + 1 < it->replies.size()) ++it->next;
        } else {
            reply = defaultReply;
        }
    }

    // A condition-variable wait, not sleep, so stop() cuts the delay short; the predicate also
    // covers a stop before the wait began.
    if (reply.delayMs > 0) {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopping; });
    }

    res.status = reply.status;
    for (const auto &[name, value] : std::as_const(reply.headers))
        res.set_header(name.toStdString(), value.toStdString());
    const std::string contentType = reply.contentType.toStdString();
    if (reply.dripIntervalMs > 0) {
        // Held by a shared_ptr because the library calls the provider after handle returns.
        auto data = std::make_shared<std::string>(reply.body.toStdString());
        const auto pause = std::chrono::milliseconds(reply.dripIntervalMs);
        res.set_content_provider(data->size(), contentType.empty() ? "application/octet-stream" : contentType,
                                 [this, data, pause](size_t offset, size_t, httplib::DataSink &sink) {
                                     std::unique_lock lock(mutex);
                                     // Returning false on stop makes the library drop the
                                     // connection with the body unfinished.
                                     if (wake.wait_for(lock, pause, [this] { return stopping; })) return false;
                                     lock.unlock();
                                     // One byte per call, with the Content-Length of the whole
                                     // body already announced.
                                     return sink.write(data->data() + offset, 1);
                                 });
    } else if (reply.chunked) {
        auto data = std::make_shared<std::string>(reply.body.toStdString());
        res.set_chunked_content_provider(contentType.empty() ? "application/octet-stream" : contentType,
                                         [data](size_t offset, httplib::DataSink &sink) {
                                             if (offset >= data->size()) {
                                                 sink.done();
                                                 return true;
                                             }
                                             // At most 16 KiB per chunk: a 40000-byte body goes as
                                             // 16384, 16384 and 7232 bytes, then done().
                                             const size_t n = std::min<size_t>(16384, data->size() - offset);
                                             return sink.write(data->data() + offset, n);
                                         });
    } else if (contentType.empty()) {
        // The body is filled in directly with no content type given.
        res.body.assign(reply.body.constData(), size_t(reply.body.size()));
    } else if (reply.body.size() >= kSharedBodyBytes && !isCompressedByLibrary(reply.contentType)) {
        // Written straight from the shared script body: a copy per request would be a fresh
        // multi-megabyte block faulted in (and unmapped after) for every catalogue served.
        const QByteArray body = reply.body;
        res.set_content_provider(size_t(body.size()), contentType,
                                 [body](size_t offset, size_t length, httplib::DataSink &sink) {
                                     // Clamps to what is left, so a request for more than the
                                     // remaining bytes writes only the tail.
                                     const size_t n = std::min(length, size_t(body.size()) - offset);
                                     return sink.write(body.constData() + offset, n);
                                 });
    } else {
        // Copied into the response; the library may compress this path.
        res.set_content(reply.body.constData(), size_t(reply.body.size()), contentType);
    }
}

ScriptServer::ScriptServer()
    : d(std::make_unique<Impl>())
{
    // A client that gives up (time-out tests) closes its socket before the reply is written;
    // the library writes without MSG_NOSIGNAL, so the signal would end the whole process.
    static const bool sigpipeIgnored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    Q_UNUSED(sigpipeIgnored);

    // Enough workers that delayed replies never hold up the others; one request per connection so
    // that stopping never waits on idle keep-alive connections.
    d->server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    d->server.set_keep_alive_max_count(1);
    d->server.set_keep_alive_timeout(1);

    // One handler serves all six methods, each matching any path.
    const httplib::Server::Handler handler = [impl = d.get()](const httplib::Request &req, httplib::Response &res) {
        impl->handle(req, res);
    };
    d->server.Get(".*", handler);
    d->server.Post(".*", handler);
    d->server.Put(".*", handler);
    d->server.Patch(".*", handler);
    d->server.Delete(".*", handler);
    d->server.Options(".*", handler);

    // Port 0 asks the system for a free port on loopback only; on failure the constructor returns
    // with no thread, so isListening() is false and port() is 0.
    d->port = d->server.bind_to_any_port("127.0.0.1");
    if (d->port <= 0) return;
    d->thread = std::thread([impl = d.get()] { impl->server.listen_after_bind(); });
    // stop() is only heard once the accept loop runs.
    for (int i = 0; i < 5000 && !d->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ScriptServer::~ScriptServer()
{
    // Stops and joins, so the Impl that the handlers point at outlives every handler thread.
    stop();
}

void ScriptServer::script(const QByteArray &method, const QString &path, QList<ScriptReply> replies)
{
    std::lock_guard lock(d->mutex);
    // Insert replaces any script of the same key and restarts it at its first reply.
    d->scripts.insert(scriptKey(method, path), Script{std::move(replies), 0});
}

void ScriptServer::script(const QByteArray &method, const QString &path, ScriptReply reply)
{
    script(method, path, QList<ScriptReply>{std::move(reply)});
}

void ScriptServer::setDefaultReply(ScriptReply reply)
{
    std::lock_guard lock(d->mutex);
    d->defaultReply = std::move(reply);
}

bool ScriptServer::isListening() const
{
    // Needs both a bound port and a running accept loop.
    return d->port > 0 && d->server.is_running();
}

quint16 ScriptServer::port() const
{
    // A failed bind reports 0, which baseUrl then puts in the address.
    return d->port > 0 ? quint16(d->port) : 0;
}

QUrl ScriptServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

QList<RecordedRequest> ScriptServer::requests() const
{
    std::lock_guard lock(d->mutex);
    // Returns a copy taken under the lock, so callers read while requests keep arriving.
    return d->recorded;
}

QList<RecordedRequest> ScriptServer::requestsTo(const QString &path) const
{
    std::lock_guard lock(d->mutex);
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : std::as_const(d->recorded))
        if (r.path == path) out.append(r);
    return out;
}

void ScriptServer::clear()
{
    std::lock_guard lock(d->mutex);
    d->recorded.clear();
}

void ScriptServer::stop()
{
    {
        std::lock_guard lock(d->mutex);
        // Set under the mutex before notifying, so a waiter cannot test the flag and miss the
        // wake-up.
        d->stopping = true;
    }
    d->wake.notify_all();
    d->server.stop();
    // A later call finds the thread already joined and skips the join.
    if (d->thread.joinable()) d->thread.join();
}
