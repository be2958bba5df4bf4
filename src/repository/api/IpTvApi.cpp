#include "repository/api/IpTvApi.h"

#include "platform/core/DebugLog.h"
#include "platform/core/DetachedTask.h"
#include "platform/core/HttpClient.h"
#include "platform/core/OffThread.h"
#include "repository/api/BackendClient.h"
#include "repository/api/IptvListDecoder.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/JsonReaders.h"
#include "repository/models/UserModel.h"

#include <QFuture>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <memory>
#include <qcoro/qcorofuture.h>
#include <vector>

namespace {

using QueryItems = QList<QPair<QString, QString>>;

// Bodies from this size on are decoded on the thread pool; smaller ones are not worth the hop.
constexpr qsizetype kOffThreadBytes = 64 * 1024;
// Body caps by reply kind, so an oversized reply fails as it arrives instead of costing a
// multiple of its size first. A whole catalogue may be as large as the decoder takes.
constexpr qint64 kCategoriesBytes = qint64(8) * 1024 * 1024;
constexpr qint64 kCategoryListBytes = qint64(64) * 1024 * 1024;
constexpr qint64 kCatalogueBytes = JsonReaders::maxBodyBytes;
constexpr qint64 kDetailsBytes = qint64(8) * 1024 * 1024;
constexpr qint64 kGuideBytes = qint64(2) * 1024 * 1024;

// Whole catalogues from this size on have their first records decoded from this much of the
// body while the rest arrives (5000 typical channels take about 2 MB).
constexpr qsizetype kHeadBytes = 4 * 1024 * 1024;

// Requests of one fallback group, in flight together.
constexpr qsizetype kGroupSize = 5;

// A request for the stored IPTV user, or why there is none.
struct Prepared {
    bool noUser = false;
    QString error;
    QString serverUrl;
    HttpRequest request;
};

Prepared prepare(const QString &action, const QueryItems &extra)
{
    Prepared p;
    const std::optional<UserModel> user = LocaleApi::getUser();
    if (!user || !user->serverInfo) {
        debugLog(QStringLiteral("User is Null"));
        p.noUser = true;
        return p;
    }
    if (!user->userInfo) {
        p.error = QStringLiteral("the stored IPTV user has no account");
        return p;
    }
    // The password travels in the query as the protocol wants; it must never reach the log.
    DebugLog::addSecret(user->userInfo->password);
    p.serverUrl = user->serverInfo->serverUrl;
    QueryItems items{{QStringLiteral("password"), user->userInfo->password},
                     {QStringLiteral("username"), user->userInfo->username},
                     {QStringLiteral("action"), action}};
    items += extra;
    p.request.url = HttpClient::withQuery(QUrl(p.serverUrl + QStringLiteral("/player_api.php")), items);
    return p;
}

// One operation of the player API: what to ask and how to read the reply. Every operation goes
// through perform(), so the status and decode rules below hold for all of them.
template <class R>
struct Operation {
    QString action;
    QueryItems query;
    // Put before every error line this operation writes.
    QString errorPrefix;
    bool logServer = false;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    qint64 maxBodyBytes = kCategoryListBytes;
    // Read only from a reply declared as JSON: anything else counts as text.
    bool jsonOnly = false;
    // Read in place of an empty body; without it an empty body is the empty result.
    std::optional<QByteArray> emptyBodyAs;
    // Written when the body is empty and there is no stand-in for it.
    QString emptyBodyNote;
    // Reentrant: large bodies are read on the thread pool.
    std::function<JsonResult<R>(const QByteArray &)> read;
    // Given each part of the body as it arrives (see HttpRequest::onBodyPart).
    std::function<void(QByteArrayView)> onBodyPart;
};

// The outcome of one operation: the value read, or none. `failed` tells a failure (whose error
// line perform() has written) from a quiet empty result: no stored user, a 2xx reply other
// than 200, an empty body.
template <class R>
struct Reply {
    std::optional<R> value;
    bool failed = false;
};

template <class R>
QCoro::Task<JsonResult<R>> decode(QByteArray body, std::function<JsonResult<R>(const QByteArray &)> read)
{
    if (body.size() < kOffThreadBytes)
        co_return read(body);
    // Padded here, so the worker reads the shared buffer without copying it.
    IptvListDecoder::reservePadding(body);
    // Wrapped in an optional: the thread pool's result needs a default value. Named, not a
    // temporary inside the co_await: GCC 12 destroys such temporaries twice.
    std::function<std::optional<JsonResult<R>>()> work = [body, read]() -> std::optional<JsonResult<R>> {
        return read(body);
    };
    QCoro::Task<std::optional<JsonResult<R>>> decoding =
        OffThread::run<std::optional<JsonResult<R>>>(std::move(work));
    std::optional<JsonResult<R>> r = co_await std::move(decoding);
    co_return std::move(*r);
}

template <class R>
QCoro::Task<Reply<R>> perform(Operation<R> op)
{
    Reply<R> out;
    const auto fail = [&out, &op](const QString &error) {
        debugLog(op.errorPrefix + error);
        out.failed = true;
    };
    Prepared p = prepare(op.action, op.query);
    if (p.noUser)
        co_return out;
    if (!p.error.isEmpty()) {
        fail(p.error);
        co_return out;
    }
    if (op.logServer)
        debugLog(QStringLiteral("SERVER: ") + p.serverUrl);
    p.request.receiveTimeout = op.receiveTimeout;
    p.request.maxBodyBytes = op.maxBodyBytes;
    p.request.onBodyPart = op.onBodyPart;
    HttpResponse response = co_await HttpClient::send(std::move(p.request));
    if (!response.isSuccess()) {
        fail(response.errorText());
        co_return out;
    }
    if (response.status != 200)
        co_return out;
    if (response.body.isEmpty()) {
        if (!op.emptyBodyAs) {
            if (!op.emptyBodyNote.isEmpty())
                debugLog(op.emptyBodyNote);
            co_return out;
        }
        response.body = *op.emptyBodyAs;
    }
    if (op.jsonOnly && !response.hasJsonContentType()) {
        fail(QStringLiteral("the reply is not declared as JSON (") + QString::fromLatin1(response.contentType)
             + QLatin1Char(')'));
        co_return out;
    }
    JsonResult<R> decoded = co_await decode<R>(std::move(response.body), std::move(op.read));
    if (!decoded) {
        fail(decoded.error());
        co_return out;
    }
    out.value = std::move(decoded).toOptional();
    co_return out;
}

template <class T>
JsonResult<DecodedList<T>> resultOf(DecodedList<T> decoded)
{
    if (!decoded.ok())
        return JsonResult<DecodedList<T>>::failure(decoded.error);
    return JsonResult<DecodedList<T>>(std::move(decoded));
}

// A list reply, capped as the whole catalogues are: the rest of a longer list is checked, not
// built. Taken whatever the declared type unless the operation says otherwise: some servers
// send their catalogues as text/html.
template <class T>
Operation<DecodedList<T>> listOperation(QString action, QueryItems query, QString errorPrefix)
{
    Operation<DecodedList<T>> op;
    op.action = std::move(action);
    op.query = std::move(query);
    op.errorPrefix = std::move(errorPrefix);
    op.read = [](const QByteArray &body) { return resultOf(IptvListDecoder::decode<T>(body, IpTvApi::kCatalogueCap)); };
    return op;
}

template <class T>
QList<T> itemsOf(Reply<DecodedList<T>> reply)
{
    return reply.value ? std::move(reply.value->items) : QList<T>{};
}

// Each document reader runs under a value budget: a reply cannot make it build far more than
// its size.
template <class R, class F>
Operation<R> documentOperation(QString action, QueryItems query, QString errorPrefix, F parse)
{
    Operation<R> op;
    op.action = std::move(action);
    op.query = std::move(query);
    op.errorPrefix = std::move(errorPrefix);
    op.read = [parse](const QByteArray &body) {
        const JsonReaders::ValueBudget budget(body.size());
        return parse(body);
    };
    return op;
}

QCoro::Task<QList<CategoryModel>> categories(QString action)
{
    Operation<DecodedList<CategoryModel>> op = listOperation<CategoryModel>(
        action, {}, QStringLiteral("Error ") + action + QStringLiteral(": "));
    op.logServer = true;
    op.maxBodyBytes = kCategoriesBytes;
    Reply<DecodedList<CategoryModel>> reply = co_await perform(std::move(op));
    co_return itemsOf(std::move(reply));
}

QCoro::Task<QList<ChannelLive>> liveChannels(QString categoryId)
{
    Operation<DecodedList<ChannelLive>> op =
        listOperation<ChannelLive>(QStringLiteral("get_live_streams"), {{QStringLiteral("category_id"), categoryId}},
                                   QStringLiteral("Error Channel ") + categoryId + QStringLiteral(": "));
    op.jsonOnly = true;
    op.emptyBodyNote = QStringLiteral("SIZE: 0");
    Reply<DecodedList<ChannelLive>> reply = co_await perform(std::move(op));
    if (reply.value)
        debugLog(QStringLiteral("SIZE: %1").arg(reply.value->received));
    co_return itemsOf(std::move(reply));
}

QCoro::Task<QList<ChannelMovie>> movieChannels(QString categoryId)
{
    Operation<DecodedList<ChannelMovie>> op =
        listOperation<ChannelMovie>(QStringLiteral("get_vod_streams"), {{QStringLiteral("category_id"), categoryId}},
                                   QStringLiteral("Error Channel ") + categoryId + QStringLiteral(": "));
    Reply<DecodedList<ChannelMovie>> reply = co_await perform(std::move(op));
    co_return itemsOf(std::move(reply));
}

QCoro::Task<QList<ChannelSerie>> seriesChannels(QString categoryId)
{
    Operation<DecodedList<ChannelSerie>> op =
        listOperation<ChannelSerie>(QStringLiteral("get_series"), {{QStringLiteral("category_id"), categoryId}},
                                   QStringLiteral("Error Channel Series ") + categoryId + QStringLiteral(": "));
    Reply<DecodedList<ChannelSerie>> reply = co_await perform(std::move(op));
    co_return itemsOf(std::move(reply));
}

// ---- whole catalogues ----

template <class T>
struct Kind;

template <>
struct Kind<ChannelLive> {
    static QString listAction() { return QStringLiteral("get_live_streams"); }
    static QString categoryAction() { return QStringLiteral("get_live_categories"); }
    static QString errorPrefix() { return QStringLiteral("Error getAllLiveChannels: "); }
    static QCoro::Task<QList<ChannelLive>> ofCategory(QString id) { return liveChannels(std::move(id)); }
};

template <>
struct Kind<ChannelMovie> {
    static QString listAction() { return QStringLiteral("get_vod_streams"); }
    static QString categoryAction() { return QStringLiteral("get_vod_categories"); }
    static QString errorPrefix() { return QStringLiteral("Error getAllMovies: "); }
    static QCoro::Task<QList<ChannelMovie>> ofCategory(QString id) { return movieChannels(std::move(id)); }
};

template <>
struct Kind<ChannelSerie> {
    static QString listAction() { return QStringLiteral("get_series"); }
    static QString categoryAction() { return QStringLiteral("get_series_categories"); }
    static QString errorPrefix() { return QStringLiteral("Error getAllSeries: "); }
    static QCoro::Task<QList<ChannelSerie>> ofCategory(QString id) { return seriesChannels(std::move(id)); }
};

// One memo per kind, for the whole process. It holds the load (pending or finished) together
// with the account it was made for; the generation tells a finishing load whether the memo
// still holds it.
//
// The forget rule lives here and nowhere else: a catalogue belongs to one IPTV account (server
// and user) within one device session. Each ask compares the account the memo was made for
// with the one stored now, the store's session count included, so another user or server
// stored by any road, and a cleared session (even when the same user is stored again), start
// afresh without the writers of the store having to know about this memo.
template <class T>
struct Memo {
    std::optional<QFuture<QList<T>>> load;
    QString account;
    quint64 generation = 0;

    void forget()
    {
        load.reset();
        account.clear();
        ++generation;
    }
};

template <class T>
Memo<T> &memo()
{
    static Memo<T> m;
    return m;
}

QString accountKey()
{
    const QString session = QString::number(LocaleApi::clearedSessionCount());
    const std::optional<UserModel> user = LocaleApi::getUser();
    if (!user || !user->serverInfo || !user->userInfo)
        return session;
    return session + QLatin1Char('\n') + user->serverInfo->serverUrl + QLatin1Char('\n') + user->userInfo->username;
}

// The first records of a whole catalogue, decoded on the thread pool from the start of its body
// while the rest still arrives; started at most once per load.
template <class T>
struct HeadStart {
    // The body's first bytes, copied a part at a time as they arrive (one copy of several
    // megabytes at once would stall the UI thread on its fresh pages).
    QByteArray start;
    std::optional<QFuture<DecodedHead<T>>> decoding;
};

template <class T>
QCoro::Task<Reply<DecodedList<T>>> bulkRequest()
{
    Operation<DecodedList<T>> op = listOperation<T>(Kind<T>::listAction(), QueryItems(), Kind<T>::errorPrefix());
    op.receiveTimeout = BackendClient::longReceiveTimeout();
    op.maxBodyBytes = kCatalogueBytes;
    // Decoding only starts with the whole body: the records of the capped part, near its start,
    // are made meanwhile, so that at the end only the check of the rest is left.
    auto head = std::make_shared<HeadStart<T>>();
    op.onBodyPart = [head](QByteArrayView body) {
        if (head->decoding)
            return;
        // A body that starts again (after a redirect) is copied again; should the bytes differ
        // anyway, the whole decode sees it and decodes them itself.
        if (body.size() < head->start.size())
            head->start.clear();
        if (head->start.isEmpty())
            head->start.reserve(kHeadBytes);
        head->start.append(body.sliced(head->start.size(), std::min(body.size(), kHeadBytes) - head->start.size()));
        if (head->start.size() < kHeadBytes)
            return;
        head->decoding = QtConcurrent::run([start = std::exchange(head->start, QByteArray())]() mutable {
            return IptvListDecoder::decodeHead<T>(std::move(start), IpTvApi::kCatalogueCap);
        });
    };
    // Runs after the whole body has arrived, so after the head's start (or without one).
    op.read = [head](const QByteArray &body) {
        const DecodedHead<T> early = head->decoding ? head->decoding->result() : DecodedHead<T>{};
        return resultOf(IptvListDecoder::decode<T>(body, IpTvApi::kCatalogueCap, true, early));
    };
    co_return co_await perform(std::move(op));
}

// A category whose list comes back empty is asked once more; the second answer stands.
template <class T>
QCoro::Task<QList<T>> ofCategoryWithRetry(QString id)
{
    QList<T> items = co_await Kind<T>::ofCategory(id);
    if (items.isEmpty())
        items = co_await Kind<T>::ofCategory(id);
    co_return items;
}

template <class T>
QCoro::Task<QList<T>> fetchAllCategories(QList<CategoryModel> cats)
{
    QList<T> all;
    // Only the first kCatalogueCap items are kept: once they are in, no further group is asked.
    for (qsizetype start = 0; start < cats.size() && all.size() < IpTvApi::kCatalogueCap; start += kGroupSize) {
        // Tasks start at once, so the group's requests are in flight together; they are then
        // taken in category order whatever order they finish in.
        std::vector<QCoro::Task<QList<T>>> group;
        for (qsizetype i = start; i < std::min(start + kGroupSize, cats.size()); ++i)
            group.push_back(ofCategoryWithRetry<T>(cats[i].categoryId));
        for (auto &task : group)
            all += co_await task;
    }
    if (all.size() > IpTvApi::kCatalogueCap)
        all.resize(IpTvApi::kCatalogueCap);
    co_return all;
}

template <class T>
QCoro::Task<> runLoad(std::shared_ptr<QPromise<QList<T>>> promise, quint64 generation)
{
    QList<T> result;
    bool forget = false;
    // Whatever goes wrong, the promise is finished below: its waiters must never be left with a
    // future that is cancelled or never ends.
    try {
        Reply<DecodedList<T>> bulk = co_await bulkRequest<T>();
        if (bulk.failed) {
            forget = true;
        } else if (bulk.value && !bulk.value->items.isEmpty()) {
            result = std::move(bulk.value->items);
        } else {
            const QList<CategoryModel> cats = co_await categories(Kind<T>::categoryAction());
            if (cats.isEmpty())
                forget = true;
            else
                result = co_await fetchAllCategories<T>(cats);
        }
    } catch (const std::exception &e) {
        debugLog(Kind<T>::errorPrefix() + QString::fromUtf8(e.what()));
        result.clear();
        forget = true;
    } catch (...) {
        debugLog(Kind<T>::errorPrefix() + QStringLiteral("unexpected error"));
        result.clear();
        forget = true;
    }
    // Forgotten before the waiters resume, so that one asking again at once starts a new load.
    Memo<T> &m = memo<T>();
    if (forget && m.generation == generation)
        m.forget();
    promise->addResult(std::move(result));
    promise->finish();
}

template <class T>
QCoro::Task<QList<T>> loadAll()
{
    Memo<T> &m = memo<T>();
    const QString account = accountKey();
    // A catalogue belongs to the account it was loaded for.
    if (m.load && m.account != account)
        m.forget();
    if (m.load) {
        QFuture<QList<T>> shared = *m.load;
        co_return co_await shared;
    }
    auto promise = std::make_shared<QPromise<QList<T>>>();
    promise->start();
    m.forget();
    m.load = promise->future();
    m.account = account;
    // Kept here as well: the load may finish, and clear the memo, before it first waits.
    QFuture<QList<T>> load = promise->future();
    // Detached: it completes the promise for everyone waiting, whoever goes away meanwhile.
    DetachedTask::start(runLoad<T>(promise, m.generation));
    co_return co_await load;
}

// ---- details and guide ----

QCoro::Task<std::optional<MovieDetail>> movieDetails(QString vodId)
{
    Operation<MovieDetail> op = documentOperation<MovieDetail>(
        QStringLiteral("get_vod_info"), {{QStringLiteral("vod_id"), vodId}},
        QStringLiteral("Error Movie ") + vodId + QStringLiteral(": "),
        [](const QByteArray &b) { return JsonReaders::parseObject<MovieDetail>(b); });
    op.emptyBodyAs = QByteArrayLiteral("[]");
    op.maxBodyBytes = kDetailsBytes;
    Reply<MovieDetail> reply = co_await perform(std::move(op));
    co_return std::move(reply.value);
}

QCoro::Task<std::optional<SerieDetails>> serieDetails(QString seriesId)
{
    Operation<SerieDetails> op = documentOperation<SerieDetails>(
        QStringLiteral("get_series_info"), {{QStringLiteral("series_id"), seriesId}},
        QStringLiteral("Error MovSerie ") + seriesId + QStringLiteral(": "),
        [](const QByteArray &b) { return JsonReaders::parseObject<SerieDetails>(b); });
    // An empty body is read as it is, and fails as no object.
    op.emptyBodyAs = QByteArray();
    op.maxBodyBytes = kDetailsBytes;
    Reply<SerieDetails> reply = co_await perform(std::move(op));
    co_return std::move(reply.value);
}

QCoro::Task<QList<EpgModel>> shortEpg(QString streamId)
{
    Operation<QList<EpgModel>> op = documentOperation<QList<EpgModel>>(
        QStringLiteral("get_short_epg"), {{QStringLiteral("stream_id"), streamId}},
        QStringLiteral("Error EPG Series ") + streamId + QStringLiteral(": "),
        [](const QByteArray &b) { return JsonReaders::parseMemberList<EpgModel>(b, "epg_listings"); });
    op.emptyBodyAs = QByteArray();
    op.maxBodyBytes = kGuideBytes;
    Reply<QList<EpgModel>> reply = co_await perform(std::move(op));
    if (!reply.value)
        co_return QList<EpgModel>{};
    debugLog(QStringLiteral("EPG length: %1").arg(reply.value->size()));
    co_return std::move(*reply.value);
}

} // namespace

// The member functions hand over to free coroutines: screens drop their clients freely, even
// while a request is running.
QCoro::Task<QList<CategoryModel>> IpTvApi::getCategories(QString action) { return categories(std::move(action)); }

QCoro::Task<QList<ChannelLive>> IpTvApi::getLiveChannels(QString categoryId)
{
    return liveChannels(std::move(categoryId));
}

QCoro::Task<QList<ChannelMovie>> IpTvApi::getMovieChannels(QString categoryId)
{
    return movieChannels(std::move(categoryId));
}

QCoro::Task<QList<ChannelSerie>> IpTvApi::getSeriesChannels(QString categoryId)
{
    return seriesChannels(std::move(categoryId));
}

QCoro::Task<QList<ChannelLive>> IpTvApi::getAllLiveChannels() { return loadAll<ChannelLive>(); }

QCoro::Task<QList<ChannelMovie>> IpTvApi::getAllMovies() { return loadAll<ChannelMovie>(); }

QCoro::Task<QList<ChannelSerie>> IpTvApi::getAllSeries() { return loadAll<ChannelSerie>(); }

QCoro::Task<std::optional<MovieDetail>> IpTvApi::getMovieDetails(QString vodId) { return movieDetails(std::move(vodId)); }

QCoro::Task<std::optional<SerieDetails>> IpTvApi::getSerieDetails(QString seriesId)
{
    return serieDetails(std::move(seriesId));
}

QCoro::Task<QList<EpgModel>> IpTvApi::getEPGbyStreamId(QString streamId) { return shortEpg(std::move(streamId)); }

void IpTvApi::clearCatalogueMemo()
{
    memo<ChannelLive>().forget();
    memo<ChannelMovie>().forget();
    memo<ChannelSerie>().forget();
}
