/*
 * Sends the device and family-member requests to the backend through BackendClient and turns each
 * reply into DeviceApi's result types. Each operation is a free coroutine that builds a Call,
 * awaits send, then sorts the reply: no reply, an error status, a success status other than the
 * one expected, a body that does not parse, or the parsed value. Each failure that logs writes one
 * line through logFailure under the operation's name. Every parsed DeviceIdentity has its secrets
 * registered with the debug log before it is returned. Two operations read the stored device token
 * themselves, fetchAuthBackground sends none, and the rest take one from the caller.
 */
#include "repository/api/DeviceApi.h"

#include "platform/core/DebugLog.h"
#include "repository/api/BackendClient.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/JsonReaders.h"

#include <nlohmann/json.hpp>

namespace {

// Sent as device_name in every pairing request.
const QString kDeviceName = QStringLiteral("Ruvo WIN App");

// The credentials in a reply reach the log's redaction list before anything else can print them.
void registerSecrets(const DeviceIdentity &identity)
{
    DebugLog::addSecret(identity.deviceToken);
    // The IPTV password is optional in an identity, so only a present one is added, while the
    // device token is always added.
    if (identity.iptvPassword)
        DebugLog::addSecret(*identity.iptvPassword);
}

QCoro::Task<DeviceApi::PairResult> pairDeviceImpl(QString deviceIdentifier, QString pairingCode)
{
    constexpr const char *op = "DeviceApi.pairDevice";
    // ordered_json keeps insertion order, so the body's keys go out as pairing_code, device_name,
    // device_identifier.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["pairing_code"] = pairingCode.toStdString();
    body["device_name"] = kDeviceName.toStdString();
    body["device_identifier"] = deviceIdentifier.toStdString();

    BackendClient::Call call;
    call.method = "POST";
    call.path = QStringLiteral("/devices/pair");
    call.jsonBody = JsonReaders::storedText(body);
    const HttpResponse r = co_await BackendClient::send(std::move(call));
    if (!r.isAnswered()) {
        BackendClient::logFailure(op, r.errorText());
        // No reply maps to reached == false, so the caller does not take an outage for a wrong
        // code.
        co_return DeviceApi::PairResult::unreachable();
    }
    // Both 200 and 201 count as a successful pairing, and any other answered status is read as a
    // refusal below.
    if (r.status == 200 || r.status == 201) {
        JsonResult<DeviceIdentity> identity = JsonReaders::parseReplyObject<DeviceIdentity>(r.body);
        if (!identity) {
            BackendClient::logFailure(op, identity.error());
            // A body that does not parse gives no identity and no message with reached left true,
            // the same shape as a refusal without a message.
            co_return DeviceApi::PairResult{};
        }
        registerSecrets(*identity);
        co_return DeviceApi::PairResult{std::move(identity).value(), std::nullopt};
    }
    std::optional<QString> message;
    QString error;
    // When even the refusal body cannot be read, the result carries neither identity nor message.
    if (!BackendClient::refusalMessage(r.body, &message, &error)) {
        BackendClient::logFailure(op, error);
        co_return DeviceApi::PairResult{};
    }
    co_return DeviceApi::PairResult{std::nullopt, message};
}

QCoro::Task<DeviceApi::MyDevice> fetchMyDeviceImpl(QString deviceToken)
{
    constexpr const char *op = "DeviceApi.fetchMyDevice";
    BackendClient::Call call;
    call.path = QStringLiteral("/devices/me");
    call.token = deviceToken;
    const HttpResponse r = co_await BackendClient::send(std::move(call));
    // Only isSuccess is checked here, so both a missing reply and an error status land in this
    // branch.
    if (!r.isSuccess()) {
        BackendClient::logFailure(op, r.errorText());
        DeviceApi::MyDevice out;
        // refused is set only when r.ok() holds and the status is 401 or 403; a 500 reply, for
        // example, leaves it false.
        out.refused = r.ok() && (r.status == 401 || r.status == 403);
        co_return out;
    }
    // A success status other than 200, such as 204, returns an empty MyDevice without a log line.
    if (r.status != 200)
        co_return DeviceApi::MyDevice{};
    JsonResult<DeviceIdentity> identity = JsonReaders::parseReplyObject<DeviceIdentity>(r.body);
    if (!identity) {
        BackendClient::logFailure(op, identity.error());
        co_return DeviceApi::MyDevice{};
    }
    registerSecrets(*identity);
    co_return DeviceApi::MyDevice{std::move(identity).toOptional()};
}

QCoro::Task<std::optional<DeviceIdentity>> fetchStoredDeviceImpl()
{
    const std::optional<QString> token = LocaleApi::getDeviceToken();
    if (!token)
        co_return std::nullopt;
    DeviceApi::MyDevice device = co_await fetchMyDeviceImpl(*token);
    // Only the identity is passed on and the refused flag is dropped, so here a refused token and
    // a failed request look the same.
    co_return std::move(device.identity);
}

QCoro::Task<std::optional<QList<FamilyMember>>> fetchFamilyMembersImpl(QString deviceToken)
{
    constexpr const char *op = "DeviceApi.fetchFamilyMembers";
    BackendClient::Call call;
    call.path = QStringLiteral("/family-members");
    call.token = deviceToken;
    const HttpResponse r = co_await BackendClient::send(std::move(call));
    // No reply gives none, which loadFamilyMembers passes on so callers can tell an outage from an
    // empty family.
    if (!r.isAnswered()) {
        BackendClient::logFailure(op, r.errorText());
        co_return std::nullopt;
    }
    // An answered error status is logged but, unlike no reply, returns an empty list rather than
    // none.
    if (!r.isSuccess()) {
        BackendClient::logFailure(op, r.errorText());
        co_return QList<FamilyMember>{};
    }
    if (r.status != 200)
        co_return QList<FamilyMember>{};
    JsonResult<QList<FamilyMember>> members = JsonReaders::parseReply(r.body, [](JsonReaders::Element root) {
        return JsonReaders::guard<QList<FamilyMember>>([&] {
            const JsonReaders::Fields fields(root);
            // Read for its type only: nothing here acts on it.
            (void)fields.flag("auto_launch_on_tv_start", false);
            // A root without family_members fails the whole reply, which is logged and gives an
            // empty list.
            const std::optional<JsonReaders::Element> list = fields.find("family_members");
            if (!list)
                JsonReaders::fail(QStringLiteral("family_members: missing"));
            return JsonReaders::readRecords<FamilyMember>(*list, QStringLiteral("family_members"));
        });
    });
    if (!members) {
        BackendClient::logFailure(op, members.error());
        co_return QList<FamilyMember>{};
    }
    co_return std::move(members).value();
}

QCoro::Task<DeviceApi::EnterResult> enterFamilyMemberImpl(QString deviceToken, qint64 memberId,
                                                          std::optional<QString> pin)
{
    constexpr const char *op = "DeviceApi.enterFamilyMember";
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // Without a pin the body is the empty object {}, not an absent body.
    if (pin)
        body["pin"] = pin->toStdString();
    BackendClient::Call call;
    call.method = "POST";
    // The member id goes into the path: memberId 42 gives /family-members/42/enter.
    call.path = QStringLiteral("/family-members/%1/enter").arg(memberId);
    call.token = deviceToken;
    call.jsonBody = JsonReaders::storedText(body);
    const HttpResponse r = co_await BackendClient::send(std::move(call));
    if (!r.isAnswered()) {
        BackendClient::logFailure(op, r.errorText());
        // No reply gives two nones, the same result as an unreadable reply below.
        co_return DeviceApi::EnterResult{};
    }
    // Only 200 is success here, and any other answered status goes to the refusal message.
    if (r.status == 200) {
        JsonResult<FamilyMember> member = JsonReaders::parseReply(r.body, [](JsonReaders::Element root) {
            return JsonReaders::guard<FamilyMember>([&] {
                // The member sits under family_member in the reply, and without that key the reply
                // fails and is logged.
                const std::optional<JsonReaders::Element> value = JsonReaders::Fields(root).find("family_member");
                if (!value)
                    JsonReaders::fail(QStringLiteral("family_member: missing"));
                return JsonReaders::readRecord<FamilyMember>(*value, QStringLiteral("family_member"));
            });
        });
        if (!member) {
            BackendClient::logFailure(op, member.error());
            co_return DeviceApi::EnterResult{};
        }
        co_return DeviceApi::EnterResult{std::move(member).value(), std::nullopt};
    }
    std::optional<QString> message;
    QString error;
    if (!BackendClient::refusalMessage(r.body, &message, &error)) {
        BackendClient::logFailure(op, error);
        co_return DeviceApi::EnterResult{};
    }
    co_return DeviceApi::EnterResult{std::nullopt, message};
}

QCoro::Task<bool> deactivateDeviceImpl()
{
    const std::optional<QString> token = LocaleApi::getDeviceToken();
    // Without a stored token nothing is sent and the result is false.
    if (!token)
        co_return false;
    BackendClient::Call call;
    call.method = "POST";
    call.path = QStringLiteral("/devices/deactivate");
    call.token = token;
    const HttpResponse r = co_await BackendClient::send(std::move(call));
    if (!r.isSuccess()) {
        BackendClient::logFailure("DeviceApi.deactivateDevice", r.errorText());
        co_return false;
    }
    // A success status other than 200 also gives false, without a log line.
    co_return r.status == 200;
}

QCoro::Task<std::optional<QString>> fetchAuthBackgroundImpl()
{
    constexpr const char *op = "DeviceApi.fetchAuthBackground";
    BackendClient::Call call;
    call.path = QStringLiteral("/auth-background");
    // The only call here that sets acceptLanguage to false, and it sends no token either.
    call.acceptLanguage = false;
    const HttpResponse r = co_await BackendClient::send(std::move(call));
    if (!r.isSuccess()) {
        BackendClient::logFailure(op, r.errorText());
        co_return std::nullopt;
    }
    if (r.status != 200)
        co_return std::nullopt;
    JsonResult<std::optional<QString>> url = JsonReaders::parseReply(r.body, [](JsonReaders::Element root) {
        return JsonReaders::guard<std::optional<QString>>(
            [&] { return JsonReaders::Fields(root).stringOrNull("image_url"); });
    });
    if (!url) {
        BackendClient::logFailure(op, url.error());
        co_return std::nullopt;
    }
    co_return std::move(url).value();
}

} // namespace

// The member functions hand over to free coroutines: callers may drop the client while a
// request is still running.
QCoro::Task<DeviceApi::PairResult> DeviceApi::pairDevice(QString deviceIdentifier, QString pairingCode)
{
    return pairDeviceImpl(std::move(deviceIdentifier), std::move(pairingCode));
}

QCoro::Task<std::optional<DeviceIdentity>> DeviceApi::fetchMyDevice() { return fetchStoredDeviceImpl(); }

QCoro::Task<DeviceApi::MyDevice> DeviceApi::checkMyDevice(QString deviceToken)
{
    return fetchMyDeviceImpl(std::move(deviceToken));
}

QCoro::Task<std::optional<QList<FamilyMember>>> DeviceApi::loadFamilyMembers(QString deviceToken)
{
    return fetchFamilyMembersImpl(std::move(deviceToken));
}

QCoro::Task<QList<FamilyMember>> DeviceApi::fetchFamilyMembers(QString deviceToken)
{
    std::optional<QList<FamilyMember>> members = co_await fetchFamilyMembersImpl(std::move(deviceToken));
    // Turns the unreachable none into an empty list, so this call cannot tell an outage from a
    // family with no members.
    co_return members.value_or(QList<FamilyMember>{});
}

QCoro::Task<DeviceApi::EnterResult> DeviceApi::enterFamilyMember(QString deviceToken, qint64 memberId,
                                                                 std::optional<QString> pin)
{
    return enterFamilyMemberImpl(std::move(deviceToken), memberId, std::move(pin));
}

QCoro::Task<bool> DeviceApi::deactivateDevice() { return deactivateDeviceImpl(); }

QCoro::Task<std::optional<QString>> DeviceApi::fetchAuthBackground() { return fetchAuthBackgroundImpl(); }
