#include "repository/api/AuthApi.h"

#include "platform/core/DebugLog.h"
#include "platform/core/HttpClient.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/JsonReaders.h"

namespace {
// An account reply is a few hundred bytes: a larger body is refused as it arrives.
constexpr qint64 kAccountReplyBytes = qint64(1) * 1024 * 1024;
} // namespace

namespace {

QCoro::Task<std::optional<UserModel>> registerUserImpl(QString username, QString password, QString serverAddress)
{
    const QString errorPrefix = QStringLiteral("Error: ");
    DebugLog::addSecret(password);
    HttpRequest request;
    request.url = HttpClient::withQuery(QUrl(serverAddress + QStringLiteral("/player_api.php")),
                                        {{QStringLiteral("username"), username}, {QStringLiteral("password"), password}});
    request.maxBodyBytes = kAccountReplyBytes;
    const HttpResponse r = co_await HttpClient::send(std::move(request));
    if (!r.isSuccess()) {
        debugLog(errorPrefix + r.errorText());
        co_return std::nullopt;
    }
    if (r.status != 200)
        co_return std::nullopt;
    const auto read = [&serverAddress](JsonReaders::Element root) {
        if (!root.is_object())
            return JsonResult<UserModel>::failure(QStringLiteral("expected an object, found ")
                                                  + JsonReaders::typeName(root));
        return UserModel::fromJson(root, serverAddress);
    };
    JsonResult<UserModel> user = JsonReaders::parseReply(r.body, read);
    if (!user) {
        debugLog(errorPrefix + user.error());
        co_return std::nullopt;
    }
    // Panels answer wrong credentials with status 200 and "auth" 0 (or no account at all):
    // storing that would replace a working user with one every later request fails for.
    if (!user->userInfo || user->userInfo->auth != QLatin1String("1")) {
        debugLog(errorPrefix + QStringLiteral("the server did not accept the login"));
        co_return std::nullopt;
    }
    // The reply names the address of every later request and stream: only a web address is
    // taken from it, anything else keeps the address this login was made to.
    if (user->serverInfo && !HttpClient::isWebAddress(QUrl(user->serverInfo->serverUrl)))
        user->serverInfo->serverUrl = serverAddress;
    if (user->userInfo)
        DebugLog::addSecret(user->userInfo->password);

    LocaleApi::saveUser(*user);
    co_return std::move(user).toOptional();
}

} // namespace

QCoro::Task<std::optional<UserModel>> AuthApi::registerUser(QString username, QString password, QString serverAddress)
{
    return registerUserImpl(std::move(username), std::move(password), std::move(serverAddress));
}
