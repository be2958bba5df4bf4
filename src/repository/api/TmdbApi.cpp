/*
 * Looks up a title's credits at the backend, sending title, type, the interface language part and,
 * when given, the year as query parameters. The reply is read through JsonReaders: a non-object
 * root fails, an empty object yields no record, and any other object is read as one TmdbCredits
 * record. Every failure ends in std::nullopt; transport and parse failures are logged under one
 * operation name.
 */
#include "repository/api/TmdbApi.h"

#include "repository/api/BackendClient.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/JsonReaders.h"

namespace {

QCoro::Task<std::optional<TmdbCredits>> getCreditsImpl(QString title, QString type, std::optional<int> year)
{
    constexpr const char *op = "TmdbApi.getCredits";
    const std::optional<QString> token = LocaleApi::getDeviceToken();
    if (!token)
        co_return std::nullopt;
    BackendClient::Call call;
    call.path = QStringLiteral("/tmdb/credits");
    call.maxBodyBytes = BackendClient::kListReplyBytes;
    call.query = {{QStringLiteral("title"), title},
                  {QStringLiteral("type"), type},
                  {QStringLiteral("lang"), BackendClient::languagePart()}};
    if (year)
        call.query.append({QStringLiteral("year"), QString::number(*year)});
    call.acceptLanguage = false;
    call.token = token;
    const HttpResponse r = co_await BackendClient::send(std::move(call));
    if (!r.isSuccess()) {
        BackendClient::logFailure(op, r.errorText());
        co_return std::nullopt;
    }
    // A successful status other than 200 gives null without a log line.
    if (r.status != 200)
        co_return std::nullopt;
    // An empty object means "nothing known"; it is no failure and carries no record.
    JsonResult<std::optional<TmdbCredits>> credits = JsonReaders::parseReply(r.body, [](JsonReaders::Element root) {
        return JsonReaders::guard<std::optional<TmdbCredits>>([&]() -> std::optional<TmdbCredits> {
            simdjson::dom::object object;
            // A non-zero error from get() means the root is not an object, which is handed to
            // failType as a type failure.
            if (root.get_object().get(object))
                JsonReaders::failType(QString(), "an object", root);
            if (object.size() == 0)
                return std::nullopt;
            return JsonReaders::readRecord<TmdbCredits>(root, QString());
        });
    });
    if (!credits) {
        BackendClient::logFailure(op, credits.error());
        co_return std::nullopt;
    }
    co_return std::move(credits).value();
}

} // namespace

QCoro::Task<std::optional<TmdbCredits>> TmdbApi::getCredits(QString title, QString type, std::optional<int> year)
{
    return getCreditsImpl(std::move(title), std::move(type), year);
}
