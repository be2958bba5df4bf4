/*
 * Builds and sends backend requests from Call descriptions. The base address comes from a
 * process-wide override or the build setting. request() adds the standard headers, body, timeout
 * and size cap, and send() hands the result to HttpClient. refusalMessage reads an error body's
 * "message" field without letting exceptions out.
 */
#include "repository/api/BackendClient.h"

#include "BuildConfig.h"
#include "helpers/AppLocale.h"
#include "platform/core/DebugLog.h"
#include "repository/locale/LanguageLocale.h"
#include "repository/models/JsonReaders.h"

#include <nlohmann/json.hpp>

namespace {

// A function-local static, so the override exists from first use; empty means the build setting
// applies.
QString &baseOverride()
{
    static QString url;
    return url;
}

bool isLanguagePart(const QString &text)
{
    // Accepts exactly 2 or 3 ASCII letters, so "ar" passes and "arab" or "a1" do not.
    if (text.size() < 2 || text.size() > 3)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')))
            return false;
    }
    return true;
}

} // namespace

QString BackendClient::languagePart()
{
    // A code with its region in either spelling ("en_GB", "en-GB") sends its language part.
    const QString language = localeFromCode(getSavedLanguageCode()).languageCode;
    // Only the part before the first '-' is kept: "pt-BR" gives "pt". Anything failing the letter
    // test, an empty code included, falls back to "ar".
    const QString part = language.section(QLatin1Char('-'), 0, 0);
    return isLanguagePart(part) ? part : QStringLiteral("ar");
}

QString BackendClient::baseUrl()
{
    QString base = baseOverride().isEmpty() ? QString::fromUtf8(BuildConfig::backendBaseUrl) : baseOverride();
    // Every trailing slash is removed, so a base ending in "//" loses both and address() joins
    // exactly one '/' before "api".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

void BackendClient::setBaseUrl(const QString &url) { baseOverride() = url; }

void BackendClient::restoreBaseUrl() { baseOverride().clear(); }

QUrl BackendClient::address(const QString &encodedPath, const QList<QPair<QString, QString>> &query)
{
    // StrictMode makes a malformed path give an invalid URL instead of a repaired one. An empty
    // query leaves the URL untouched.
    const QUrl url(baseUrl() + QStringLiteral("/api") + encodedPath, QUrl::StrictMode);
    return query.isEmpty() ? url : HttpClient::withQuery(url, query);
}

QString BackendClient::pathSegment(const QString &value)
{
    return HttpClient::percentEncode(value);
}

std::chrono::milliseconds BackendClient::longReceiveTimeout()
{
    return HttpClient::receiveTimeout() * 3;
}

HttpRequest BackendClient::request(const Call &call)
{
    HttpRequest r;
    r.method = call.method;
    r.url = address(call.path, call.query);
    const auto header = [&r](const char *name, const QByteArray &value) { r.headers.append({QByteArray(name), value}); };
    header("Accept", "application/json");
    // Qt's HTTP layer adds the system's languages when none is set; "*" keeps the requests that
    // carry no language of ours neutral.
    header("Accept-Language", call.acceptLanguage ? languagePart().toLatin1() : QByteArray("*"));
    if (call.token) {
        header("Authorization", "Bearer " + call.token->toUtf8());
        // Qt would carry the header along a redirect to another host.
        r.sameOriginRedirectsOnly = true;
    }
    if (call.jsonBody) {
        header("Content-Type", "application/json");
        r.body = *call.jsonBody;
    }
    r.receiveTimeout = call.receiveTimeout;
    // A call without its own cap gets kReplyBytes (1 MiB).
    r.maxBodyBytes = call.maxBodyBytes.value_or(kReplyBytes);
    return r;
}

QCoro::Task<HttpResponse> BackendClient::send(Call call)
{
    co_return co_await HttpClient::send(request(call));
}

void BackendClient::logFailure(const char *operation, const QString &error)
{
    debugLog(QString::fromLatin1(operation) + QStringLiteral(" error: ") + error);
}

bool BackendClient::refusalMessage(const QByteArray &body, std::optional<QString> *message, QString *error)
{
    message->reset();
    // A body over the reader's limit is not parsed and counts as a refusal without a message, not
    // as a failure.
    if (body.size() > JsonReaders::maxBodyBytes)
        return true;
    try {
        simdjson::dom::parser parser;
        const JsonReaders::LenientParse parsed(parser, body.constData(), body.size(), false);
        const JsonReaders::Element root = parsed.root();
        // A body that does not decode, or decodes to anything but an object, carries no message.
        if (parsed.error() || !root.is_object())
            return true;
        JsonResult<std::optional<QString>> read = JsonReaders::guard<std::optional<QString>>(
            [&] { return JsonReaders::Fields(root).stringOrNull("message"); });
        // A failed read, for instance a "message" of another type, returns false with its error.
        if (!read) {
            *error = read.error();
            return false;
        }
        *message = std::move(read).value();
        return true;
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
}
