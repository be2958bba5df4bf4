/*
 * Fetches the videos of one of a family member's YouTube channels, with the channel id put into
 * the path as a single segment, the long receive timeout and the list-reply size cap. The reply's
 * videos member is read as a list of objects. A failure at any step gives an empty list, logged
 * when the id is refused or a request was made.
 */
#include "repository/api/YoutubeChannelApi.h"

#include "repository/api/BackendClient.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/JsonReaders.h"

namespace {

QCoro::Task<QList<KidYoutubeVideo>> fetchVideosImpl(qint64 memberId, QString youtubeId)
{
    constexpr const char *op = "YoutubeChannelApi.fetchVideos";
    const std::optional<QString> token = LocaleApi::getDeviceToken();
    if (!token)
        co_return QList<KidYoutubeVideo>{};
    // The id comes from the backend and goes into the path: it must stay one segment, and the
    // dot segments would climb out of the channel's path.
    if (youtubeId.isEmpty() || youtubeId == QLatin1String(".") || youtubeId == QLatin1String("..")) {
        BackendClient::logFailure(op, QStringLiteral("unusable channel id"));
        co_return QList<KidYoutubeVideo>{};
    }
    BackendClient::Call call;
    // The channel id goes through pathSegment so it lands as a single segment; the dot checks
    // above refuse the ids that would still move up or stay in place as a segment.
    call.path = QStringLiteral("/family-members/%1/youtube-channels/%2/videos")
                    .arg(memberId)
                    .arg(BackendClient::pathSegment(youtubeId));
    call.token = token;
    call.receiveTimeout = BackendClient::longReceiveTimeout();
    call.maxBodyBytes = BackendClient::kListReplyBytes;
    const HttpResponse r = co_await BackendClient::send(std::move(call));
    if (!r.isSuccess()) {
        BackendClient::logFailure(op, r.errorText());
        co_return QList<KidYoutubeVideo>{};
    }
    // No check for status 200 here: any successful reply is parsed.
    JsonResult<QList<KidYoutubeVideo>> videos = JsonReaders::parseReply(r.body, [](JsonReaders::Element root) {
        return JsonReaders::guard<QList<KidYoutubeVideo>>([&] {
            // When listOfObjects gives no value, the result is an empty list and not a failure.
            return JsonReaders::Fields(root).listOfObjects<KidYoutubeVideo>("videos").value_or(QList<KidYoutubeVideo>{});
        });
    });
    if (!videos) {
        BackendClient::logFailure(op, videos.error());
        co_return QList<KidYoutubeVideo>{};
    }
    co_return std::move(videos).value();
}

} // namespace

QCoro::Task<QList<KidYoutubeVideo>> YoutubeChannelApi::fetchVideos(qint64 memberId, QString youtubeId)
{
    return fetchVideosImpl(memberId, std::move(youtubeId));
}
