/*
 * Sends the device-lock PIN check and the watch-event report to the backend as JSON POST requests,
 * each made only with the stored device token. The public methods move their arguments into
 * coroutine functions that take them by value, so the coroutine frames hold the strings for the
 * whole wait. No failure reaches the caller as an error: a missing token, an unanswered request or
 * an unreadable refusal ends in a refusal without message, or in nothing, with a log line wherever
 * a request was sent.
 */
#include "repository/api/IptvSessionApi.h"

#include "repository/api/BackendClient.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/JsonReaders.h"

#include <nlohmann/json.hpp>

namespace {

QCoro::Task<IptvSessionApi::PinResult> verifyPinImpl(QString pin)
{
    constexpr const char *op = "IptvSessionApi.verifyPin";
    const std::optional<QString> token = LocaleApi::getDeviceToken();
    if (!token)
        co_return IptvSessionApi::PinResult{false, std::nullopt};
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["pin"] = pin.toStdString();
    BackendClient::Call call;
    call.method = "POST";
    call.path = QStringLiteral("/iptv/verify-pin");
    call.token = token;
    call.jsonBody = JsonReaders::storedText(body);
    const HttpResponse r = co_await BackendClient::send(std::move(call));
    if (!r.isAnswered()) {
        BackendClient::logFailure(op, r.errorText());
        co_return IptvSessionApi::PinResult{false, std::nullopt};
    }
    // Only 200 counts as accepted; any other answered status is read as a refusal, whose body may
    // carry a message for the user.
    if (r.status == 200)
        co_return IptvSessionApi::PinResult{true, std::nullopt};
    std::optional<QString> message;
    QString error;
    // A refusal body that cannot be read is logged and reported like an unanswered request: false
    // with no message.
    if (!BackendClient::refusalMessage(r.body, &message, &error)) {
        BackendClient::logFailure(op, error);
        co_return IptvSessionApi::PinResult{false, std::nullopt};
    }
    co_return IptvSessionApi::PinResult{false, message};
}

QCoro::Task<> logWatchEventImpl(QString title, QString type)
{
    const std::optional<QString> token = LocaleApi::getDeviceToken();
    if (!token)
        co_return;
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["type"] = type.toStdString();
    body["title"] = title.toStdString();
    BackendClient::Call call;
    call.method = "POST";
    call.path = QStringLiteral("/iptv/watch-events");
    call.token = token;
    call.jsonBody = JsonReaders::storedText(body);
    const HttpResponse r = co_await BackendClient::send(std::move(call));
    // The report has no result, so a failure is only logged.
    if (!r.isSuccess())
        BackendClient::logFailure("IptvSessionApi.logWatchEvent", r.errorText());
}

} // namespace

QCoro::Task<IptvSessionApi::PinResult> IptvSessionApi::verifyPin(QString pin) { return verifyPinImpl(std::move(pin)); }

QCoro::Task<> IptvSessionApi::logWatchEvent(QString title, QString type)
{
    return logWatchEventImpl(std::move(title), std::move(type));
}
