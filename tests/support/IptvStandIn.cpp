#include "support/IptvStandIn.h"

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

struct IptvStandIn::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    // Reply list per key; next holds the index of the reply to give next.
    QHash<QString, QList<Reply>> replies;
    QHash<QString, int> next;
    // Every key asked for, answered or not, in arrival order.
    QStringList keys;
    QHash<QString, QPair<QByteArray, QByteArray>> files;

    void handle(const httplib::Request &req, httplib::Response &res)
    {
        QString key = QString::fromStdString(req.get_param_value("action"));
        // Parameters append in this order, so action=get_vod_info&vod_id=7 gives "get_vod_info/7".
        if (req.has_param("category_id")) key += QLatin1Char('/') + QString::fromStdString(req.get_param_value("category_id"));
        if (req.has_param("stream_id")) key += QLatin1Char('/') + QString::fromStdString(req.get_param_value("stream_id"));
        if (req.has_param("vod_id")) key += QLatin1Char('/') + QString::fromStdString(req.get_param_value("vod_id"));
        if (req.has_param("series_id")) key += QLatin1Char('/') + QString::fromStdString(req.get_param_value("series_id"));
        Reply reply;
        reply.status = 404;
        {
            std::lock_guard lock(mutex);
            keys << key;
            const auto it = replies.constFind(key);
            if (it != replies.constEnd() && !it->isEmpty()) {
                // Clamps to the last reply: with two replies, requests get indexes 0, 1, 1, 1.
                const int at = std::min<int>(next.value(key), int(it->size()) - 1);
                reply = it->at(at);
                next[key] = at + 1;
            }
        }
        // Sleeps after the lock is released so a delayed reply does not hold up other requests.
        if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        res.status = reply.status;
        res.set_content(reply.body.toStdString(), "application/json");
    }
};

IptvStandIn::IptvStandIn() : d(std::make_unique<Impl>())
{
    // Ignoring SIGPIPE once per process keeps a write to a closed client socket from ending the
    // test.
    static const bool ignored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    Q_UNUSED(ignored);
    // Sixteen workers so delayed replies do not block concurrent requests.
    d->server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    d->server.Get("/player_api.php", [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); });
    // Registered after player_api.php, which httplib therefore tries first.
    d->server.Get(R"(/.+)", [this](const httplib::Request &req, httplib::Response &res) {
        QPair<QByteArray, QByteArray> file;
        {
            std::lock_guard lock(d->mutex);
            const auto it = d->files.constFind(QString::fromStdString(req.path));
            if (it == d->files.constEnd()) {
                res.status = 404;
                return;
            }
            file = *it;
        }
        // httplib answers byte ranges of the content itself.
        res.set_content(file.first.toStdString(), file.second.toStdString());
    });
    // Binding before the thread starts gives baseUrl() its port as soon as the constructor
    // returns.
    d->port = d->server.bind_to_any_port("127.0.0.1");
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    for (int i = 0; i < 5000 && !d->server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

IptvStandIn::~IptvStandIn()
{
    d->server.stop();
    if (d->thread.joinable()) d->thread.join();
}

QUrl IptvStandIn::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->port)); }

void IptvStandIn::answer(const QString &key, QList<Reply> replies)
{
    std::lock_guard lock(d->mutex);
    d->replies.insert(key, std::move(replies));
    // New replies start again from their first.
    d->next.remove(key);
}

void IptvStandIn::serveFile(const QString &path, const QByteArray &body, const QByteArray &contentType)
{
    std::lock_guard lock(d->mutex);
    d->files.insert(path, {body, contentType});
}

QStringList IptvStandIn::keys() const
{
    std::lock_guard lock(d->mutex);
    return d->keys;
}

void IptvStandIn::clear()
{
    std::lock_guard lock(d->mutex);
    // Forgets only the logged keys; replies, their positions and files stay.
    d->keys.clear();
}
