/*
 * Fetches the backend's Telegram posts with the stored device token, asking for at most kPostLimit
 * posts and building no more than that many from the reply's posts member. Every failure, from a
 * missing token to an unreadable body, ends in an empty list; transport and parse failures also
 * write a debug-log line.
 */
#include "repository/api/TelegramApi.h"

#include "platform/core/DebugLog.h"
#include "repository/api/BackendClient.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/JsonReaders.h"

namespace {

QCoro::Task<QList<TelegramPost>> getPostsImpl()
{
    const std::optional<QString> token = LocaleApi::getDeviceToken();
    if (!token)
        co_return QList<TelegramPost>{};
    BackendClient::Call call;
    call.path = QStringLiteral("/telegram/posts");
    call.maxBodyBytes = BackendClient::kListReplyBytes;
    call.query = {{QStringLiteral("limit"), QString::number(TelegramApi::kPostLimit)}};
    // This request sends no language header.
    call.acceptLanguage = false;
    call.token = token;
    const HttpResponse r = co_await BackendClient::send(std::move(call));
    if (!r.isSuccess()) {
        debugLog(QStringLiteral("Error getPosts: ") + r.errorText());
        co_return QList<TelegramPost>{};
    }
    // A successful status other than 200 gives an empty list without a log line.
    if (r.status != 200)
        co_return QList<TelegramPost>{};
    // A backend that sends more than it was asked for gets no more posts built.
    JsonResult<QList<TelegramPost>> posts =
        JsonReaders::parseMemberList<TelegramPost>(r.body, "posts", TelegramApi::kPostLimit);
    if (!posts) {
        debugLog(QStringLiteral("Error getPosts: ") + posts.error());
        co_return QList<TelegramPost>{};
    }
    co_return std::move(posts).value();
}

} // namespace

QCoro::Task<QList<TelegramPost>> TelegramApi::getPosts() { return getPostsImpl(); }
