/*
 * Builds the three IPTV stream addresses as plain strings: prefix() joins the server address, a
 * kind segment and the encoded user name and password, and each public method then appends its
 * stream part.
 */
#include "logic/player/StreamAddress.h"

#include "repository/models/ChannelLive.h"
#include "repository/models/Episode.h"
#include "repository/models/MovieData.h"
#include "repository/models/UserModel.h"

#include <QUrl>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kNull = QStringLiteral("null");

// An absent optional part turns into the text "null" instead of being left out.
QString orNull(const std::optional<QString> &text)
{
    return text ? *text : kNull;
}

// QUrl::toPercentEncoding leaves "-._~" as they are, so "." and ".." would pass unchanged; they
// become "%2E" and "%2E%2E", while for example "a/b" becomes "a%2Fb".
QString segment(const QString &text)
{
    // "." and ".." would be read as steps in the path; their dots are encoded too.
    if (text == QLatin1String(".") || text == QLatin1String("..")) return QString(text).replace(u'.', u"%2E"_s);
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// serverUrl + kind + "user/password/"
QString prefix(const UserModel &user, const QString &kind)
{
    // The server address goes in unencoded; a missing server or user part gives "null" in its
    // place.
    const QString server = user.serverInfo ? user.serverInfo->serverUrl : kNull;
    const QString name = user.userInfo ? user.userInfo->username : kNull;
    const QString password = user.userInfo ? user.userInfo->password : kNull;
    return server + kind + segment(name) + QLatin1Char('/') + segment(password) + QLatin1Char('/');
}

} // namespace

QString StreamAddress::live(const UserModel &user, const ChannelLive &channel)
{
    // The stream id is appended unencoded and without an extension.
    return prefix(user, QStringLiteral("/")) + channel.streamId;
}

QString StreamAddress::movie(const UserModel &user, const MovieData &movie)
{
    return prefix(user, QStringLiteral("/movie/")) + orNull(movie.streamId) + QLatin1Char('.')
        + orNull(movie.containerExtension);
}

QString StreamAddress::episode(const UserModel &user, const Episode &episode)
{
    // The episode id and extension are appended unencoded and are never replaced by "null".
    return prefix(user, QStringLiteral("/series/")) + episode.id + QLatin1Char('.') + episode.containerExtension;
}
