#include "platform/core/HttpClient.h"

#include "platform/core/BodyInflater.h"

#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <coroutine>
#include <deque>
#include <memory>
#include <utility>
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

// One manager per thread and lane: QNetworkAccessManager and its replies must stay on the thread
// that made them, and each manager has its own connections, so pictures never hold a connection
// that an API call waits for.
QNetworkAccessManager *manager(HttpRequest::Lane lane = HttpRequest::Lane::Api)
{
    thread_local QPointer<QNetworkAccessManager> api;
    thread_local QPointer<QNetworkAccessManager> pictures;
    QPointer<QNetworkAccessManager> &nam = lane == HttpRequest::Lane::Pictures ? pictures : api;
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

// The most taken from a reply at once: the receive handler copies small pieces and never a
// multi-megabyte chunk.
constexpr qint64 kReadPiece = 64 * 1024;
// The most a reply holds unread inside Qt. Qt's network thread hands each piece over as a block of
// its own, rounded up with its header to a power of two, and stops until the reply's buffer is
// empty again, so every piece costs a round trip between the threads. Just under 128 KiB halves
// those trips against 64 KiB while the block stays at 128 KiB, in the heap and reused; at 128 KiB
// or more it would be 256 KiB or more, which this process maps afresh for every piece (a page
// fault per 4 KiB on the network thread, a TLB shootdown when it is freed), slower than 64 KiB.
constexpr qint64 kQtReadBuffer = 128 * 1024 - 64;
// A body of unknown length starts with this much room and doubles it when full.
constexpr qsizetype kFirstRoom = 256 * 1024;
// Free room left after a body, which the JSON decoders need as padding; with it they never have to
// reallocate a multi-megabyte body on the UI thread.
constexpr qsizetype kTailRoom = 64;
// Qt opens at most this many connections to one host and holds further requests in its own queue.
constexpr int kConnectionsPerHost = 6;
// Picture calls in flight at once, over all hosts together: within one host's connections, and
// few enough that their bodies stay a small sum.
constexpr int kPictureCalls = 6;
// Once the reply's headers are in, its data must keep coming at this average rate over a window as
// long as the receive limit: a steady slow link passes however long its body takes, a server that
// drips a byte now and then to stay within the silence limit does not.
constexpr qint64 kMinBytesPerSecond = 1024;
// The window is checked this many times over its length.
constexpr int kRateChecksPerWindow = 4;

// Sent on every request: with its own Accept-Encoding set Qt leaves the body as it came, and the
// body is inflated here, counted against its cap as it inflates.
constexpr char kAcceptedEncodings[] = "gzip, deflate";

enum class Abort { None, Connect, Receive, TooSlow, TooLarge, Encoding, Cancelled };

// A reply body as it arrives, in one buffer reserved from the announced length, or grown by
// doubling when none was announced (in place where the allocator can, as it can for large blocks).
// A gzip or deflate body is inflated as it arrives.
class Body {
public:
    enum class Read { Ok, TooLarge, Encoding };

    // Copies what the reply holds into the body, a piece at a time. TooLarge, with nothing more
    // read, when that would take the (inflated) body over `maxBody`; Encoding when the body is in
    // a coding not asked for or does not inflate.
    Read readFrom(QNetworkReply *reply, qint64 maxBody)
    {
        if (!m_codingKnown && reply->bytesAvailable() > 0 && !takeCoding(reply)) return Read::Encoding;
        for (qint64 available = reply->bytesAvailable(); available > 0; available = reply->bytesAvailable()) {
            if (m_inflater) {
                const Read r = inflateFrom(reply, std::min(available, kReadPiece), maxBody);
                if (r != Read::Ok) return r;
                continue;
            }
            if (m_data.size() + available > maxBody) return Read::TooLarge;
            const qint64 n = std::min(available, kReadPiece);
            makeRoom(reply, n, maxBody);
            const qsizetype at = m_data.size();
            m_data.resize(at + n); // within the capacity: no reallocation
            const qint64 got = reply->read(m_data.data() + at, n);
            m_data.resize(at + std::max<qint64>(got, 0));
            if (got <= 0) break;
            m_received += got;
        }
        return Read::Ok;
    }

    QByteArrayView data() const { return m_data; }

    // After the reply's last byte: a compressed body must have come to its proper end.
    bool isWhole() const { return !m_inflater || m_inflater->complete(); }

    QByteArray take() { return std::exchange(m_data, QByteArray()); }
    void dropData() { m_data = QByteArray(); }
    // Forgets the body and its coding (a redirect's body is followed by the next reply's own).
    void clear()
    {
        m_data = QByteArray();
        m_inflater.reset();
        m_codingKnown = false;
    }
    // Bytes read off the wire over the whole call, redirects' bodies included.
    qint64 received() const { return m_received; }
    // The coding of the body ("gzip", "deflate") when compressed, else empty.
    const QByteArray &coding() const { return m_coding; }

private:
    bool takeCoding(QNetworkReply *reply)
    {
        m_codingKnown = true;
        m_coding = reply->rawHeader("Content-Encoding").trimmed().toLower();
        if (m_coding.isEmpty() || m_coding == "identity") {
            m_coding.clear();
            return true;
        }
        if (!BodyInflater::isSupported(m_coding)) return false;
        m_inflater = std::make_unique<BodyInflater>(m_coding);
        return true;
    }

    Read inflateFrom(QNetworkReply *reply, qint64 n, qint64 maxBody)
    {
        m_piece.resize(qsizetype(n));
        const qint64 got = reply->read(m_piece.data(), n);
        if (got <= 0) return Read::Ok;
        m_received += got;
        const auto sink = [this, maxBody](QByteArrayView inflated) {
            if (m_data.size() + inflated.size() > maxBody) return false;
            makeRoom(nullptr, inflated.size(), maxBody);
            m_data.append(inflated); // within the capacity: no reallocation
            return true;
        };
        switch (m_inflater->feed(QByteArrayView(m_piece.constData(), qsizetype(got)), sink)) {
        case BodyInflater::Result::Ok: return Read::Ok;
        case BodyInflater::Result::Refused: return Read::TooLarge;
        case BodyInflater::Result::Corrupt: return Read::Encoding;
        }
        return Read::Encoding;
    }

    void makeRoom(QNetworkReply *reply, qint64 n, qint64 maxBody)
    {
        if (m_data.capacity() - m_data.size() >= n + kTailRoom) return;
        qint64 room = std::max<qint64>(kFirstRoom, 2 * m_data.capacity());
        if (m_data.capacity() == 0 && reply) {
            // Read at the first piece, so the length is the final reply's and not a redirect's.
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > 0) room = length.toLongLong();
        }
        room = std::max(std::min(room, maxBody), m_data.size() + n);
        m_data.reserve(qsizetype(room + kTailRoom));
    }

    QByteArray m_data;
    qint64 m_received = 0;
    bool m_codingKnown = false;
    QByteArray m_coding;
    std::unique_ptr<BodyInflater> m_inflater;
    QByteArray m_piece; // one compressed piece, reused
};

// The bytes received by given moments, enough to tell how much arrived over the last window.
class RateWindow {
public:
    RateWindow(milliseconds window, qint64 minBytes) : m_window(window.count()), m_minBytes(minBytes) {}

    void start(qint64 received)
    {
        m_clock.start();
        m_samples = {{0, received}};
    }
    bool started() const { return m_clock.isValid(); }

    // False when a whole window has passed with fewer than the minimum bytes in it.
    bool check(qint64 received)
    {
        const qint64 now = m_clock.elapsed();
        m_samples.push_back({now, received});
        // Keep the newest sample at least a window old, and all after it.
        while (m_samples.size() >= 2 && m_samples[1].first <= now - m_window)
            m_samples.pop_front();
        const auto &[at, bytes] = m_samples.front();
        return at > now - m_window || received - bytes >= m_minBytes;
    }

private:
    qint64 m_window;
    qint64 m_minBytes;
    QElapsedTimer m_clock;
    std::deque<std::pair<qint64, qint64>> m_samples;
};

struct Transfer {
    Transfer(milliseconds window, qint64 minBytes) : rate(window, minBytes) {}
    Abort abort = Abort::None;
    Body body;
    RateWindow rate;
};

// Requests beyond a host's connections wait here, before any of their time limits runs, instead
// of in Qt's queue, where the connect limit would run out on a request that never got to connect.
// Picture calls share one line of their own for all hosts.
class HostTurn;
struct HostLine {
    int active = 0;
    std::deque<HostTurn *> waiting;
};

QHash<QString, HostLine> &hostLines()
{
    thread_local QHash<QString, HostLine> lines;
    return lines;
}

QString lineKey(const HttpRequest &request)
{
    if (request.lane == HttpRequest::Lane::Pictures) return QStringLiteral("pictures");
    const QUrl &url = request.url;
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return scheme + QLatin1String("://") + url.host().toLower() + QLatin1Char(':') + QString::number(port);
}

// One place in a line, awaited before a request is handed to Qt and given back (to the next
// waiter, if any) when the turn is destroyed. A turn still waiting can be withdrawn.
class HostTurn {
public:
    HostTurn(QString key, int limit) : m_key(std::move(key)), m_limit(limit) {}
    HostTurn(const HostTurn &) = delete;
    HostTurn &operator=(const HostTurn &) = delete;
    ~HostTurn();

    struct Wait {
        HostTurn *turn;
        bool await_ready() const
        {
            HostLine &line = hostLines()[turn->m_key];
            if (line.active >= turn->m_limit) return false;
            ++line.active;
            turn->m_held = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> waiter) const
        {
            turn->m_waiter = waiter;
            hostLines()[turn->m_key].waiting.push_back(turn);
        }
        // Resumed either with a turn passed on to it or withdrawn.
        void await_resume() const { turn->m_waiter = {}; }
    };
    Wait granted() { return Wait{this}; }

    // Leaves the line, if still waiting in it: the waiter resumes without a turn.
    void withdraw();
    bool held() const { return m_held; }

private:
    static void resumeLater(std::coroutine_handle<> waiter);

    QString m_key;
    int m_limit;
    bool m_held = false;
    std::coroutine_handle<> m_waiter;
};

void HostTurn::resumeLater(std::coroutine_handle<> waiter)
{
    // Resumed from the event loop, not from inside the ending request's own frame.
    QMetaObject::invokeMethod(manager(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

void HostTurn::withdraw()
{
    if (m_held || !m_waiter) return;
    auto it = hostLines().find(m_key);
    if (it == hostLines().end()) return;
    const auto at = std::find(it->waiting.begin(), it->waiting.end(), this);
    if (at == it->waiting.end()) return;
    it->waiting.erase(at);
    resumeLater(std::exchange(m_waiter, {}));
}

HostTurn::~HostTurn()
{
    if (!m_held) return;
    auto it = hostLines().find(m_key);
    if (it == hostLines().end()) return;
    if (it->waiting.empty()) {
        if (--it->active == 0) hostLines().erase(it);
        return;
    }
    HostTurn *next = it->waiting.front();
    it->waiting.pop_front();
    next->m_held = true;
    resumeLater(std::exchange(next->m_waiter, {}));
}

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
    if (request.sameOriginRedirectsOnly)
        netRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    netRequest.setRawHeader("Accept-Encoding", kAcceptedEncodings);
    for (const auto &[name, value] : std::as_const(request.headers))
        netRequest.setRawHeader(name, value);

    const milliseconds connectLimit = limits().connect;
    const milliseconds receiveLimit = request.receiveTimeout.value_or(limits().receive);
    const qint64 minWindowBytes = kMinBytesPerSecond * receiveLimit.count() / 1000;
    const qint64 maxBody = std::min(limits().maxBody, request.maxBodyBytes.value_or(limits().maxBody));

    // A call whose owner is gone by the time it could start, or while it runs, ends as cancelled.
    const bool owned = !request.cancelWith.isNull();
    const QString cancelled = QStringLiteral("request cancelled (%1)").arg(host);
    // Held until this call returns; the time limits start once it is granted.
    const bool picture = request.lane == HttpRequest::Lane::Pictures;
    HostTurn turn(lineKey(request), picture ? kPictureCalls : kConnectionsPerHost);
    // Lives on this frame: its connections end with the call.
    QObject watch;
    if (owned) QObject::connect(request.cancelWith, &QObject::destroyed, &watch, [&turn] { turn.withdraw(); });
    co_await turn.granted();
    if (!turn.held() || (owned && !request.cancelWith)) {
        response.error = cancelled;
        co_return response;
    }

    QNetworkAccessManager *nam = manager(request.lane);
    QPointer<QNetworkReply> reply = (request.method == "GET" && request.body.isEmpty())
        ? nam->get(netRequest)
        : nam->sendCustomRequest(netRequest, request.method, request.body);
    // Qt stops reading from the socket while this much lies unread, so a fast server cannot pile
    // up a body in Qt's buffers beside ours.
    reply->setReadBufferSize(kQtReadBuffer);

    // Everything the signal handlers touch lives with the reply, not on this coroutine's frame.
    auto transfer = std::make_shared<Transfer>(receiveLimit, minWindowBytes);
    auto *connectTimer = new QTimer(reply);
    auto *receiveTimer = new QTimer(reply);
    auto *rateTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    receiveTimer->setSingleShot(true);
    receiveTimer->setInterval(receiveLimit);
    rateTimer->setInterval(std::max(receiveLimit / kRateChecksPerWindow, milliseconds(1)));

    QNetworkReply *raw = reply;
    const auto stopWith = [raw, transfer, connectTimer, receiveTimer, rateTimer](Abort why) {
        if (transfer->abort != Abort::None) return;
        transfer->abort = why;
        transfer->body.dropData();
        connectTimer->stop();
        receiveTimer->stop();
        rateTimer->stop();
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
    rateTimer->callOnTimeout([transfer, stopWith] {
        if (!transfer->rate.check(transfer->body.received())) stopWith(Abort::TooSlow);
    });
    QObject::connect(raw, &QNetworkReply::requestSent, raw, activity);
    QObject::connect(raw, &QNetworkReply::uploadProgress, raw, [activity](qint64 sent, qint64) {
        if (sent > 0) activity();
    });
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, transfer, rateTimer, activity, stopWith, maxBody] {
        activity();
        // The rate is measured from the first headers on: before them only the silence limit runs.
        if (!transfer->rate.started()) {
            transfer->rate.start(transfer->body.received());
            rateTimer->start();
        }
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBody) stopWith(Abort::TooLarge);
    });
    QObject::connect(raw, &QNetworkReply::redirected, raw, [transfer, activity](const QUrl &) {
        activity();
        transfer->body.clear();
    });
    QObject::connect(raw, &QIODevice::readyRead, raw, [raw, transfer, activity, stopWith, maxBody,
                                                       onBodyPart = std::move(request.onBodyPart)] {
        activity();
        if (transfer->abort != Abort::None) return;
        switch (transfer->body.readFrom(raw, maxBody)) {
        case Body::Read::Ok:
            if (onBodyPart && !transfer->body.data().isEmpty()) onBodyPart(transfer->body.data());
            break;
        case Body::Read::TooLarge: stopWith(Abort::TooLarge); break;
        case Body::Read::Encoding: stopWith(Abort::Encoding); break;
        }
    });
    if (owned) QObject::connect(request.cancelWith, &QObject::destroyed, raw, [stopWith] { stopWith(Abort::Cancelled); });
    connectTimer->start(connectLimit);

    co_await raw;

    if (!reply) {
        response.error = cancelled;
        co_return response;
    }
    connectTimer->stop();
    receiveTimer->stop();
    rateTimer->stop();
    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    if (transfer->abort == Abort::None) {
        const Body::Read last = transfer->body.readFrom(reply, maxBody);
        if (last == Body::Read::TooLarge) transfer->abort = Abort::TooLarge;
        // A body cut short is judged by Qt's error first: only a reply that ended cleanly is
        // blamed on its coding.
        else if (last == Body::Read::Encoding
                 || ((error == QNetworkReply::NoError || (status > 0 && isStatusError(error))) && !transfer->body.isWhole()))
            transfer->abort = Abort::Encoding;
    }
    const QByteArray coding = transfer->body.coding();

    switch (transfer->abort) {
    case Abort::Connect:
        response.error = QStringLiteral("connect timeout after %1 ms (%2)").arg(connectLimit.count()).arg(host);
        break;
    case Abort::Receive:
        response.error = QStringLiteral("receive timeout after %1 ms (%2)").arg(receiveLimit.count()).arg(host);
        break;
    case Abort::TooSlow:
        response.error = QStringLiteral("reply slower than %1 bytes in %2 ms (%3)")
                             .arg(minWindowBytes)
                             .arg(receiveLimit.count())
                             .arg(host);
        break;
    case Abort::TooLarge:
        response.error = coding.isEmpty()
            ? QStringLiteral("reply body over %1 bytes refused (%2)").arg(maxBody).arg(host)
            : QStringLiteral("%1 reply body inflating to over %2 bytes refused (%3)")
                  .arg(QString::fromLatin1(coding))
                  .arg(maxBody)
                  .arg(host);
        break;
    case Abort::Cancelled:
        response.error = cancelled;
        break;
    case Abort::Encoding:
        response.error = BodyInflater::isSupported(coding)
            ? QStringLiteral("%1 reply body does not inflate whole (%2)").arg(QString::fromLatin1(coding), host)
            : QStringLiteral("reply body in unasked content encoding \"%1\" refused (%2)")
                  .arg(QString::fromLatin1(coding.left(40)), host);
        break;
    case Abort::None:
        if (error != QNetworkReply::NoError && !(status > 0 && isStatusError(error))) {
            response.error = QStringLiteral("%1 (%2)").arg(errorName(error), host);
        } else if (status <= 0) {
            response.error = QStringLiteral("no HTTP status (%1)").arg(host);
        } else {
            response.status = status;
            response.body = transfer->body.take();
            response.contentType = reply->rawHeader("Content-Type");
        }
        break;
    }
    reply->deleteLater();
    co_return response;
}
