/*
 * Fetches a storybook by address with a size cap, and adds the device token as a bearer header
 * only when the address shares scheme, host and port with the backend's base address. Ports are
 * compared after filling in the scheme's default.
 */
#include "repository/api/StorybookDownload.h"

#include "platform/core/DebugLog.h"
#include "platform/core/HttpClient.h"
#include "repository/api/BackendClient.h"
#include "repository/locale/LocaleApi.h"

namespace {
int portOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}
} // namespace

bool StorybookDownload::isBackendOrigin(const QUrl &url)
{
    const QUrl backend(BackendClient::baseUrl());
    // Both sides must be web addresses; if the base address is not, no URL counts as the backend's
    // and the token is never sent.
    if (!HttpClient::isWebAddress(url) || !HttpClient::isWebAddress(backend)) return false;
    return url.scheme().compare(backend.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(backend.host(), Qt::CaseInsensitive) == 0 && portOf(url) == portOf(backend);
}

QCoro::Task<StorybookDownload::Result> StorybookDownload::fetch(QString address)
{
    const QUrl url(address, QUrl::StrictMode);
    // Strict parsing and the web-address check refuse malformed or non-web addresses before any
    // request is made.
    if (address.isEmpty() || !HttpClient::isWebAddress(url)) co_return Result{{}, QStringLiteral("invalid book address")};
    HttpRequest request;
    request.url = url;
    request.maxBodyBytes = kMaxBytes;
    if (isBackendOrigin(url)) {
        // An empty stored token adds no header at all.
        if (const std::optional<QString> token = LocaleApi::getDeviceToken(); token && !token->isEmpty()) {
            request.headers.append({QByteArrayLiteral("Authorization"), "Bearer " + token->toUtf8()});
            // Qt would carry the header along a redirect to another host.
            request.sameOriginRedirectsOnly = true;
        }
    }
    const HttpResponse response = co_await HttpClient::send(request);
    if (!response.isSuccess()) {
        const QString why = response.errorText();
        debugLog(QStringLiteral("Storybook download failed: %1").arg(why));
        // An empty error text is replaced, so Result::ok() stays false on every failure.
        co_return Result{{}, why.isEmpty() ? QStringLiteral("download failed") : why};
    }
    co_return Result{response.body, {}};
}
