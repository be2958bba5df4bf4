#pragma once
#include "platform/core/HttpClient.h"
#include "repository/models/JsonElement.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <qcoro/qcorotask.h>

// What every client of the service backend shares: the address under "/api", the headers worked
// out from the store for each request, and the one failure line per call. The clients themselves
// hold no state.
class BackendClient final {
public:
    // One backend request. `path` is already percent-encoded (see pathSegment).
    struct Call {
        QByteArray method = "GET";
        QString path;
        QList<QPair<QString, QString>> query;
        std::optional<QByteArray> jsonBody;
        // Without it the request says "*" (any language): Qt's HTTP layer would otherwise fill
        // in the system's own languages.
        bool acceptLanguage = true;
        // Sent as "Bearer <token>" when set; the call then follows redirects only within the
        // backend's own origin, so the token never reaches another host.
        std::optional<QString> token;
        std::optional<std::chrono::milliseconds> receiveTimeout;
        // The reply's body cap; kReplyBytes unless the call's replies can hold more.
        std::optional<qint64> maxBodyBytes;
    };

    // A device, a family list, a refusal: a backend reply of a few kilobytes. Bodies over this
    // cap are refused as they arrive, long before they could cost much memory.
    static constexpr qint64 kReplyBytes = qint64(1) * 1024 * 1024;
    // The backend's lists of posts and videos.
    static constexpr qint64 kListReplyBytes = qint64(8) * 1024 * 1024;

    static QCoro::Task<HttpResponse> send(Call call);
    static HttpRequest request(const Call &call);

    // The language part of the saved interface language ("ar_SA" and "ar-SA" give "ar"). The stored code
    // may be a child's language as the backend sent it, so only 2 or 3 ASCII letters are sent;
    // anything else gives "ar".
    static QString languagePart();

    // Base address of the backend without "/api"; the build setting unless tests or tools set one.
    static QString baseUrl();
    static void setBaseUrl(const QString &url);
    static void restoreBaseUrl();
    static QUrl address(const QString &encodedPath, const QList<QPair<QString, QString>> &query = {});
    // One path segment: everything but the unreserved characters is escaped, so "/", "?" and "#"
    // stay inside the segment.
    static QString pathSegment(const QString &value);

    // The limit for the slow replies (whole catalogues, a channel's video list): three times the
    // base receive limit, so 90 s with the default 30 s.
    static std::chrono::milliseconds longReceiveTimeout();

    // "<Class>.<operation> error: <error>"
    static void logFailure(const char *operation, const QString &error);

    // The "message" of a refusal whose body is a JSON object: a text, none for null or a missing
    // key. Fails (returns false) when "message" has another type; a body that is not a JSON
    // object gives true and no message.
    static bool refusalMessage(const QByteArray &body, std::optional<QString> *message, QString *error);
};
