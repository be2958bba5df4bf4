/*
 * Reports which section a family member opened, posting the section and an optional detail as JSON
 * to that member's usage-sessions path with the stored device token. Nothing comes back to the
 * caller: without a token nothing is sent, and a failed request only writes a log line.
 */
#include "repository/api/UsageSessionApi.h"

#include "repository/api/BackendClient.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/JsonReaders.h"

#include <nlohmann/json.hpp>

namespace {

QCoro::Task<> logSectionImpl(qint64 memberId, QString section, std::optional<QString> detail)
{
    const std::optional<QString> token = LocaleApi::getDeviceToken();
    if (!token)
        co_return;
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["section"] = section.toStdString();
    // The detail key is left out entirely when none is given, rather than sent as null.
    if (detail)
        body["detail"] = detail->toStdString();
    BackendClient::Call call;
    call.method = "POST";
    // The member id is a number, so it enters the path as digits and needs no escaping.
    call.path = QStringLiteral("/family-members/%1/usage-sessions").arg(memberId);
    call.token = token;
    call.jsonBody = JsonReaders::storedText(body);
    const HttpResponse r = co_await BackendClient::send(std::move(call));
    if (!r.isSuccess())
        BackendClient::logFailure("UsageSessionApi.logSection", r.errorText());
}

} // namespace

QCoro::Task<> UsageSessionApi::logSection(qint64 memberId, QString section, std::optional<QString> detail)
{
    return logSectionImpl(memberId, std::move(section), std::move(detail));
}
