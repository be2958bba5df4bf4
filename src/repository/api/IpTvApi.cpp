#include "repository/api/IpTvApi.h"

#include "platform/core/DebugLog.h"
#include "platform/core/DetachedTask.h"
#include "platform/core/HttpClient.h"
#include "repository/api/BackendClient.h"
#include "repository/api/IptvListDecoder.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/JsonReaders.h"
#include "repository/models/UserModel.h"

#include <QFuture>
#include <QPromise>
#include <functional>
#include <memory>
#include <qcoro/qcorofuture.h>
#include <vector>

namespace {

using QueryItems = QList<QPair<QString, QString>>;

// Bodies from this size on are decoded on the thread pool; smaller ones are not worth the hop.
constexpr qsizetype kOffThreadBytes = 64 * 1024;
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

// The outcome of one request: no stored user, a failure (with its error line to write), a reply
// of 2xx other than 200 (an empty result without an error line), or a 200 reply.
struct Fetched {
    enum class State { NoUser, Failed, NotOk, Ok } state = State::Failed;
    QString error;
    HttpResponse response;
};

QCoro::Task<Fetched> fetch(QString action, QueryItems extra, bool logServer = false,
                           std::optional<std::chrono::milliseconds> receiveTimeout = std::nullopt)
{
    Fetched f;
    Prepared p = prepare(action, extra);
    if (p.noUser) {
        f.state = Fetched::State::NoUser;
        co_return f;
    }
    if (!p.error.isEmpty()) {
        f.error = p.error;
        co_return f;
    }
    if (logServer)
        debugLog(QStringLiteral("SERVER: ") + p.serverUrl);
    p.request.receiveTimeout = receiveTimeout;
    f.response = co_await HttpClient::send(std::move(p.request));
    if (!f.response.isSuccess()) {
        f.error = f.response.errorText();
        co_return f;
    }
    f.state = f.response.status == 200 ? Fetched::State::Ok : Fetched::State::NotOk;
    co_return f;
}

template <class T>
QCoro::Task<DecodedList<T>> decodeList(QByteArray body, qsizetype limit = -1)
{
    if (body.size() < kOffThreadBytes)
        co_return IptvListDecoder::decode<T>(std::move(body), limit);
    // Padded here, so the worker reads the shared buffer without copying it.
    IptvListDecoder::reservePadding(body);
    // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
    std::function<DecodedList<T>()> work = [body, limit]() { return IptvListDecoder::decode<T>(body, limit); };
    QCoro::Task<DecodedList<T>> decoding = HttpClient::decodeOffThread<DecodedList<T>>(std::move(work));
    co_return co_await std::move(decoding);
}

template <class R, class F>
QCoro::Task<JsonResult<R>> decodeDocument(QByteArray body, F read)
{
    if (body.size() < kOffThreadBytes)
        co_return read(body);
    // Wrapped in an optional: the thread pool's result needs a default value. Named, as above.
    std::function<std::optional<JsonResult<R>>()> work = [body, read]() -> std::optional<JsonResult<R>> {
        return read(body);
    };
    QCoro::Task<std::optional<JsonResult<R>>> decoding =
        HttpClient::decodeOffThread<std::optional<JsonResult<R>>>(std::move(work));
    std::optional<JsonResult<R>> r = co_await std::move(decoding);
    co_return std::move(*r);
}

// getCategories and the per-category item lists: the body as text, absent as an empty list.
template <class T>
QCoro::Task<QList<T>> fetchList(QString action, QueryItems extra, QString errorPrefix, bool logServer)
{
    Fetched f = co_await fetch(action, extra, logServer);
    if (f.state == Fetched::State::NoUser || f.state == Fetched::State::NotOk)
        co_return QList<T>{};
    if (f.state == Fetched::State::Failed) {
        debugLog(errorPrefix + f.error);
        co_return QList<T>{};
    }
    if (f.response.body.isEmpty())
        co_return QList<T>{};
    // Capped as the whole catalogues are: the rest of a longer list is checked, not built.
    DecodedList<T> decoded = co_await decodeList<T>(std::move(f.response.body), IpTvApi::kCatalogueCap);
    if (!decoded.ok()) {
        debugLog(errorPrefix + decoded.error);
        co_return QList<T>{};
    }
    co_return std::move(decoded.items);
}

QCoro::Task<QList<CategoryModel>> categories(QString action)
{
    return fetchList<CategoryModel>(action, {}, QStringLiteral("Error ") + action + QStringLiteral(": "), true);
}

// Live lists are read only from a reply declared as JSON: anything else counts as text, which
// is not a list.
QCoro::Task<QList<ChannelLive>> liveChannels(QString categoryId)
{
    const QString errorPrefix = QStringLiteral("Error Channel ") + categoryId + QStringLiteral(": ");
    const QueryItems query{{QStringLiteral("category_id"), categoryId}};
    Fetched f = co_await fetch(QStringLiteral("get_live_streams"), query);
    if (f.state == Fetched::State::NoUser || f.state == Fetched::State::NotOk)
        co_return QList<ChannelLive>{};
    if (f.state == Fetched::State::Failed) {
        debugLog(errorPrefix + f.error);
        co_return QList<ChannelLive>{};
    }
    if (f.response.body.isEmpty()) {
        debugLog(QStringLiteral("SIZE: 0"));
        co_return QList<ChannelLive>{};
    }
    if (!f.response.hasJsonContentType()) {
        debugLog(errorPrefix + QStringLiteral("the reply is not declared as JSON (")
                 + QString::fromLatin1(f.response.contentType) + QLatin1Char(')'));
        co_return QList<ChannelLive>{};
    }
    DecodedList<ChannelLive> decoded =
        co_await decodeList<ChannelLive>(std::move(f.response.body), IpTvApi::kCatalogueCap);
    if (!decoded.ok()) {
        debugLog(errorPrefix + decoded.error);
        co_return QList<ChannelLive>{};
    }
    debugLog(QStringLiteral("SIZE: %1").arg(decoded.received));
    co_return std::move(decoded.items);
}

QCoro::Task<QList<ChannelMovie>> movieChannels(QString categoryId)
{
    return fetchList<ChannelMovie>(QStringLiteral("get_vod_streams"), {{QStringLiteral("category_id"), categoryId}},
                                   QStringLiteral("Error Channel ") + categoryId + QStringLiteral(": "), false);
}

QCoro::Task<QList<ChannelSerie>> seriesChannels(QString categoryId)
{
    return fetchList<ChannelSerie>(QStringLiteral("get_series"), {{QStringLiteral("category_id"), categoryId}},
                                   QStringLiteral("Error Channel Series ") + categoryId + QStringLiteral(": "), false);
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
    const std::optional<UserModel> user = LocaleApi::getUser();
    if (!user || !user->serverInfo || !user->userInfo)
        return QString();
    return user->serverInfo->serverUrl + QLatin1Char('\n') + user->userInfo->username;
}

template <class T>
struct Bulk {
    bool failed = false;
    QString error;
    QList<T> items;
};

template <class T>
QCoro::Task<Bulk<T>> bulkRequest()
{
    Bulk<T> out;
    Fetched f = co_await fetch(Kind<T>::listAction(), QueryItems(), false, BackendClient::longReceiveTimeout());
    if (f.state == Fetched::State::NoUser || f.state == Fetched::State::NotOk)
        co_return out;
    if (f.state == Fetched::State::Failed) {
        out.failed = true;
        out.error = f.error;
        co_return out;
    }
    if (f.response.body.isEmpty())
        co_return out;
    // Taken whatever the declared type: some servers send their catalogue as text/html.
    DecodedList<T> decoded = co_await decodeList<T>(std::move(f.response.body), IpTvApi::kCatalogueCap);
    if (!decoded.ok()) {
        out.failed = true;
        out.error = decoded.error;
        co_return out;
    }
    out.items = std::move(decoded.items);
    co_return out;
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
    for (qsizetype start = 0; start < cats.size(); start += kGroupSize) {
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
    Bulk<T> bulk = co_await bulkRequest<T>();
    if (bulk.failed) {
        debugLog(Kind<T>::errorPrefix() + bulk.error);
        forget = true;
    } else if (!bulk.items.isEmpty()) {
        result = std::move(bulk.items);
    } else {
        const QList<CategoryModel> cats = co_await categories(Kind<T>::categoryAction());
        if (cats.isEmpty())
            forget = true;
        else
            result = co_await fetchAllCategories<T>(cats);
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
// Each reader runs under a value budget: a reply cannot make it build far more than its size.

QCoro::Task<std::optional<MovieDetail>> movieDetails(QString vodId)
{
    const QString errorPrefix = QStringLiteral("Error Movie ") + vodId + QStringLiteral(": ");
    const QueryItems query{{QStringLiteral("vod_id"), vodId}};
    Fetched f = co_await fetch(QStringLiteral("get_vod_info"), query);
    if (f.state == Fetched::State::NoUser || f.state == Fetched::State::NotOk)
        co_return std::nullopt;
    if (f.state == Fetched::State::Failed) {
        debugLog(errorPrefix + f.error);
        co_return std::nullopt;
    }
    QByteArray body = f.response.body.isEmpty() ? QByteArrayLiteral("[]") : std::move(f.response.body);
    JsonResult<MovieDetail> detail = co_await decodeDocument<MovieDetail>(
        std::move(body), [](const QByteArray &b) {
            const JsonReaders::ValueBudget budget(b.size());
            return JsonReaders::parseObject<MovieDetail>(b);
        });
    if (!detail) {
        debugLog(errorPrefix + detail.error());
        co_return std::nullopt;
    }
    co_return std::move(detail).toOptional();
}

QCoro::Task<std::optional<SerieDetails>> serieDetails(QString seriesId)
{
    const QString errorPrefix = QStringLiteral("Error MovSerie ") + seriesId + QStringLiteral(": ");
    const QueryItems query{{QStringLiteral("series_id"), seriesId}};
    Fetched f = co_await fetch(QStringLiteral("get_series_info"), query);
    if (f.state == Fetched::State::NoUser || f.state == Fetched::State::NotOk)
        co_return std::nullopt;
    if (f.state == Fetched::State::Failed) {
        debugLog(errorPrefix + f.error);
        co_return std::nullopt;
    }
    JsonResult<SerieDetails> detail = co_await decodeDocument<SerieDetails>(
        std::move(f.response.body), [](const QByteArray &b) {
            const JsonReaders::ValueBudget budget(b.size());
            return JsonReaders::parseObject<SerieDetails>(b);
        });
    if (!detail) {
        debugLog(errorPrefix + detail.error());
        co_return std::nullopt;
    }
    co_return std::move(detail).toOptional();
}

QCoro::Task<QList<EpgModel>> shortEpg(QString streamId)
{
    const QString errorPrefix = QStringLiteral("Error EPG Series ") + streamId + QStringLiteral(": ");
    const QueryItems query{{QStringLiteral("stream_id"), streamId}};
    Fetched f = co_await fetch(QStringLiteral("get_short_epg"), query);
    if (f.state == Fetched::State::NoUser || f.state == Fetched::State::NotOk)
        co_return QList<EpgModel>{};
    if (f.state == Fetched::State::Failed) {
        debugLog(errorPrefix + f.error);
        co_return QList<EpgModel>{};
    }
    JsonResult<QList<EpgModel>> epg = co_await decodeDocument<QList<EpgModel>>(
        std::move(f.response.body),
        [](const QByteArray &b) {
            const JsonReaders::ValueBudget budget(b.size());
            return JsonReaders::parseMemberList<EpgModel>(b, "epg_listings");
        });
    if (!epg) {
        debugLog(errorPrefix + epg.error());
        co_return QList<EpgModel>{};
    }
    debugLog(QStringLiteral("EPG length: %1").arg(epg->size()));
    co_return std::move(epg).value();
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

int IpTvApi::_alphaCompare(const QString &a, const QString &b) { return IptvListDecoder::compareNames(a, b); }

bool IpTvApi::_startsArabic(const QString &name) { return IptvListDecoder::startsArabic(name); }
