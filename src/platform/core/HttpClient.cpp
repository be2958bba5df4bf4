#include "platform/core/HttpClient.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <memory>
#include <qcoro/qcoronetworkreply.h>

using std::chrono::milliseconds;

namespace {

struct Limits {
    milliseconds connect = HttpClient::kDefaultConnectTimeout;
    milliseconds receive = HttpClient::kDefaultReceiveTimeout;
    qint64 maxBody = HttpClient::kDefaultMaxBodyBytes;
};

Limits &limits()
{
    static Limits l;
    return l;
}

// One manager per thread: QNetworkAccessManager and its replies must stay on the thread that made them.
QNetworkAccessManager *manager()
{
    thread_local QPointer<QNetworkAccessManager> nam;
    if (nam) return nam;
    auto *created = new QNetworkAccessManager;
    created->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QThread *thread = QThread::currentThread();
    QCoreApplication *app = QCoreApplication::instance();
    if (app && app->thread() == thread) {
        created->setParent(app);
    } else {
        // No event loop runs after a worker thread finishes, so the manager goes on that signal directly.
        QObject::connect(thread, &QThread::finished, created, [created] { delete created; }, Qt::DirectConnection);
    }
    nam = created;
    return nam;
}

// Qt turns HTTP statuses into these errors; with a status present they are replies, not failures.
bool isStatusError(QNetworkReply::NetworkError e)
{
    const int code = int(e);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499)
        || e == QNetworkReply::ProtocolInvalidOperationError // 400
        || e == QNetworkReply::ProxyAuthenticationRequiredError; // 407
}

QString errorName(QNetworkReply::NetworkError e)
{
    const char *key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(int(e));
    return key ? QString::fromLatin1(key) : QStringLiteral("NetworkError %1").arg(int(e));
}

// Error texts name the host only: paths and queries may carry credentials.
QString hostLabel(const QUrl &url)
{
    const QString host = url.host();
    return host.isEmpty() ? QStringLiteral("no host") : host;
}

enum class Abort { None, Connect, Receive, TooLarge };

struct Transfer {
    Abort abort = Abort::None;
    QByteArray body;
};

} // namespace

bool HttpResponse::hasJsonContentType() const
{
    const QByteArray media = contentType.split(';').value(0).trimmed().toLower();
    return media == "application/json" || media == "text/json"
        || (media.startsWith("application/") && media.endsWith("+json"));
}

QString HttpResponse::errorText() const
{
    if (!error.isEmpty()) return error;
    if (status <= 0) return QStringLiteral("no reply");
    return QStringLiteral("HTTP status %1").arg(status);
}

void HttpClient::setBaseTimeouts(milliseconds connect, milliseconds receive)
{
    limits().connect = connect;
    limits().receive = receive;
}

milliseconds HttpClient::connectTimeout() { return limits().connect; }
milliseconds HttpClient::receiveTimeout() { return limits().receive; }
void HttpClient::setMaxBodyBytes(qint64 bytes) { limits().maxBody = bytes; }
qint64 HttpClient::maxBodyBytes() { return limits().maxBody; }
void HttpClient::restoreDefaults() { limits() = Limits{}; }

QString HttpClient::percentEncode(const QString &value)
{
    // toPercentEncoding leaves exactly the unreserved set alone when given no exceptions.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QUrl HttpClient::withQuery(QUrl base, const QList<QPair<QString, QString>> &items)
{
    QStringList parts;
    parts.reserve(items.size());
    for (const auto &[name, value] : items)
        parts << percentEncode(name) + QLatin1Char('=') + percentEncode(value);
    // Already encoded: StrictMode keeps every escape as it stands (QUrlQuery would let "+" through).
    base.setQuery(parts.isEmpty() ? QString() : parts.join(QLatin1Char('&')), QUrl::StrictMode);
    return base;
}

bool HttpClient::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    HttpResponse response;
    const QString host = hostLabel(request.url);
    if (!isWebAddress(request.url)) {
        response.error = QStringLiteral("invalid request address (%1)").arg(host);
        co_return response;
    }

    QNetworkRequest netRequest(request.url);
    for (const auto &[name, value] : std::as_const(request.headers))
        netRequest.setRawHeader(name, value);

    const milliseconds connectLimit = limits().connect;
    const milliseconds receiveLimit = request.receiveTimeout.value_or(limits().receive);
    const qint64 maxBody = limits().maxBody;

    QNetworkAccessManager *nam = manager();
    QPointer<QNetworkReply> reply = (request.method == "GET" && request.body.isEmpty())
        ? nam->get(netRequest)
        : nam->sendCustomRequest(netRequest, request.method, request.body);

    // Everything the signal handlers touch lives with the reply, not on this coroutine's frame.
    auto transfer = std::make_shared<Transfer>();
    auto *connectTimer = new QTimer(reply);
    auto *receiveTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    receiveTimer->setSingleShot(true);
    receiveTimer->setInterval(receiveLimit);

    QNetworkReply *raw = reply;
    const auto stopWith = [raw, transfer, connectTimer, receiveTimer](Abort why) {
        if (transfer->abort != Abort::None) return;
        transfer->abort = why;
        transfer->body.clear();
        connectTimer->stop();
        receiveTimer->stop();
        // Queued: aborting inside the reply's own signal would resume this coroutine mid-emission.
        QMetaObject::invokeMethod(raw, [raw] { raw->abort(); }, Qt::QueuedConnection);
    };
    // The connect phase ends with the first sign of a working connection; after it the receive
    // limit restarts with every sign of progress.
    const auto activity = [transfer, connectTimer, receiveTimer] {
        if (transfer->abort != Abort::None) return;
        connectTimer->stop();
        receiveTimer->start();
    };

    connectTimer->callOnTimeout([stopWith] { stopWith(Abort::Connect); });
    receiveTimer->callOnTimeout([stopWith] { stopWith(Abort::Receive); });
    QObject::connect(raw, &QNetworkReply::requestSent, raw, activity);
    QObject::connect(raw, &QNetworkReply::uploadProgress, raw, [activity](qint64 sent, qint64) {
        if (sent > 0) activity();
    });
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, activity, stopWith, maxBody] {
        activity();
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBody) stopWith(Abort::TooLarge);
    });
    QObject::connect(raw, &QNetworkReply::redirected, raw, [transfer, activity](const QUrl &) {
        activity();
        transfer->body.clear();
    });
    QObject::connect(raw, &QIODevice::readyRead, raw, [raw, transfer, activity, stopWith, maxBody] {
        activity();
        if (transfer->abort != Abort::None) return;
        const QByteArray chunk = raw->readAll();
        if (transfer->body.size() + chunk.size() > maxBody) {
            stopWith(Abort::TooLarge);
            return;
        }
        transfer->body += chunk;
    });
    connectTimer->start(connectLimit);

    co_await raw;

    if (!reply) {
        response.error = QStringLiteral("request cancelled (%1)").arg(host);
        co_return response;
    }
    connectTimer->stop();
    receiveTimer->stop();
    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    if (transfer->abort == Abort::None) {
        const QByteArray rest = reply->readAll();
        if (transfer->body.size() + rest.size() > maxBody) transfer->abort = Abort::TooLarge;
        else transfer->body += rest;
    }

    switch (transfer->abort) {
    case Abort::Connect:
        response.error = QStringLiteral("connect timeout after %1 ms (%2)").arg(connectLimit.count()).arg(host);
        break;
    case Abort::Receive:
        response.error = QStringLiteral("receive timeout after %1 ms (%2)").arg(receiveLimit.count()).arg(host);
        break;
    case Abort::TooLarge:
        response.error = QStringLiteral("reply body over %1 bytes refused (%2)").arg(maxBody).arg(host);
        break;
    case Abort::None:
        if (error != QNetworkReply::NoError && !(status > 0 && isStatusError(error))) {
            response.error = QStringLiteral("%1 (%2)").arg(errorName(error), host);
        } else if (status <= 0) {
            response.error = QStringLiteral("no HTTP status (%1)").arg(host);
        } else {
            response.status = status;
            response.body = std::move(transfer->body);
            response.contentType = reply->rawHeader("Content-Type");
        }
        break;
    }
    reply->deleteLater();
    co_return response;
}
