#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

// An IPTV player API on 127.0.0.1 that answers by the request's action and item, which the path
// alone does not tell apart (ScriptServer answers by path). Keys are "action",
// "action/category_id", "action/stream_id", "action/vod_id" or "action/series_id"; each key answers from its list in turn, the last
// answer repeating; a key without answers gets 404.
class IptvStandIn final {
public:
    struct Reply {
        int status = 200;
        QByteArray body = "[]";
        int delayMs = 0;
    };

    IptvStandIn();
    ~IptvStandIn();
    IptvStandIn(const IptvStandIn &) = delete;
    IptvStandIn &operator=(const IptvStandIn &) = delete;

    QUrl baseUrl() const;
    void answer(const QString &key, QList<Reply> replies);
    void answer(const QString &key, const QByteArray &body, int delayMs = 0) { answer(key, {Reply{200, body, delayMs}}); }
    // A file at a path of the same server (a stream: its address is built on the API's address).
    void serveFile(const QString &path, const QByteArray &body, const QByteArray &contentType);
    // The keys asked for, in the order the requests arrived.
    QStringList keys() const;
    int count(const QString &key) const { return int(keys().count(key)); }
    void clear();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
