#include "support/MediaServer.h"

#include <httplib.h>

#include <QHash>
#include <QPair>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

struct MediaServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = -1;
    mutable std::mutex mutex;
    QHash<QString, QPair<std::string, std::string>> files; // path -> (body, content type)
    QStringList requested;
    int ranges = 0;
};

MediaServer::MediaServer()
    : d(std::make_unique<Impl>())
{
    // A player closes connections in the middle of a body when it seeks.
    static const bool sigpipeIgnored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    Q_UNUSED(sigpipeIgnored);

    d->server.new_task_queue = [] { return new httplib::ThreadPool(8); };
    d->server.set_keep_alive_max_count(1);
    // A paused player stops reading its body for as long as it stays paused; the library's 5 s
    // default would then cut the connection and the player would report a broken stream.
    d->server.set_write_timeout(60, 0);
    d->server.Get(".*", [impl = d.get()](const httplib::Request &req, httplib::Response &res) {
        QPair<std::string, std::string> file;
        bool found = false;
        {
            std::lock_guard lock(impl->mutex);
            const QString path = QString::fromStdString(req.path);
            impl->requested.append(path);
            if (!req.ranges.empty()) ++impl->ranges;
            auto it = impl->files.constFind(path);
            if (it != impl->files.cend()) {
                file = *it;
                found = true;
            }
        }
        if (!found) {
            res.status = 404;
            return;
        }
        // The status is left unset: the library then answers a Range request with 206 and
        // the requested slice of the content.
        res.set_header("Accept-Ranges", "bytes");
        res.set_content(file.first, file.second);
    });
    d->port = d->server.bind_to_any_port("127.0.0.1");
    if (d->port <= 0) return;
    d->thread = std::thread([impl = d.get()] { impl->server.listen_after_bind(); });
    for (int i = 0; i < 5000 && !d->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

MediaServer::~MediaServer()
{
    d->server.stop();
    if (d->thread.joinable()) d->thread.join();
}

void MediaServer::serve(const QString &path, const QByteArray &body, const QByteArray &contentType)
{
    std::lock_guard lock(d->mutex);
    d->files.insert(path, {body.toStdString(), contentType.toStdString()});
}

QUrl MediaServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->port));
}

QStringList MediaServer::requestedPaths() const
{
    std::lock_guard lock(d->mutex);
    return d->requested;
}

int MediaServer::rangeRequests() const
{
    std::lock_guard lock(d->mutex);
    return d->ranges;
}
