#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>
#include <chrono>
#include <functional>
#include <optional>

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Replaces the base receive (inactivity) limit for this request only, e.g. whole catalogues.
    std::optional<std::chrono::milliseconds> receiveTimeout;
    // A lower body cap than the base one for this request only (a larger value changes nothing).
    std::optional<qint64> maxBodyBytes;
    // Follows redirects only within the address's own origin (scheme, host, port), for requests
    // whose headers must not travel to another host; a redirect elsewhere fails the call.
    bool sameOriginRedirectsOnly = false;

    // Pictures go over connections of their own and take turns among themselves, at most six in
    // flight over all hosts, so a slow picture host never holds up an API call to the same host.
    enum class Lane { Api, Pictures };
    Lane lane = Lane::Api;
    // When set, the call ends as cancelled once this object is destroyed, whether it is still
    // waiting for its turn or under way.
    QPointer<QObject> cancelWith;
    // Called on the calling thread each time more of the body has arrived, with the body so far
    // (inflated, if it came compressed); the bytes are valid only during the call. A redirect's
    // body is followed by the next reply's, from its start.
    std::function<void(QByteArrayView)> onBodyPart;
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    // Set only when no status arrived (no connection, time-out, refused redirect, TLS failure,
    // body over the cap). Never carries the address's path or query, only the host.
    QString error;

    // The transport succeeded and a status arrived; the caller judges the status itself.
    bool ok() const { return error.isEmpty() && status > 0; }
    bool isSuccess() const { return ok() && status >= 200 && status <= 299; }
    // A status below 500 arrived: the server answered, refusals included. Transport failures and
    // server errors are failures even where refusals are read.
    bool isAnswered() const { return ok() && status < 500; }
    // "application/json", "text/json" or any "+json" media type, parameters ignored.
    bool hasJsonContentType() const;
    // A one-line reason for a failed or refused call, safe for the debug log.
    QString errorText() const;
};

// The application's one HTTP layer: every backend and IPTV client goes through it. Requests are
// sent and completed on the calling thread (the UI thread in the application), over one network
// access manager per thread, with Qt's safe redirect policy and normal TLS verification. Bodies
// are read in small pieces into a body reserved from the announced length, so a large reply
// neither stalls the thread nor is held twice while it arrives.
class HttpClient final {
public:
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{20000};
    static constexpr std::chrono::milliseconds kDefaultReceiveTimeout{30000};
    static constexpr qint64 kDefaultMaxBodyBytes = qint64(256) * 1024 * 1024;

    // Never throws: every failure arrives as a response with `error` set. Statuses of 4xx and 5xx
    // are replies like any other, with their bodies read.
    static QCoro::Task<HttpResponse> send(HttpRequest request);

    // The connect limit runs until the request has gone out or the first reply data arrived;
    // the receive limit (the request's own if it has one) is the longest silence allowed after
    // that. From the reply's headers on, every window as long as the receive limit must also bring
    // at least 1 KiB per second of it, so a slow but steady body arrives however long it takes,
    // while a server dripping a byte now and then fails about one window after its headers.
    // The limits start when the request gets one of its host's six connections (a picture, one of
    // the six picture turns): requests beyond those wait for a turn first, without any limit running.
    static void setBaseTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive);
    static std::chrono::milliseconds connectTimeout();
    static std::chrono::milliseconds receiveTimeout();
    // Replies with larger bodies, announced or received, are refused with an error instead of
    // being held in memory.
    static void setMaxBodyBytes(qint64 bytes);
    static qint64 maxBodyBytes();
    static void restoreDefaults();

    // Encodes everything but the unreserved characters A-Z a-z 0-9 - . _ ~ (UTF-8 first), so
    // "+", "&", "=", "#", "%" and space all travel as escapes inside a query value.
    static QString percentEncode(const QString &value);
    // Replaces the query of `base` with the items, in their order, each name and value encoded
    // by percentEncode and kept encoded on the wire.
    static QUrl withQuery(QUrl base, const QList<QPair<QString, QString>> &items);
    // A valid http or https address with a host: the only kind send() will request.
    static bool isWebAddress(const QUrl &url);
};
