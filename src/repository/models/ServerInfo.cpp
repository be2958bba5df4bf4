/*
 * Converts the server part of the login reply between JSON and ServerInfo. fromJson reads ten
 * fields as text and falls back to the login address for server_url. toJson writes the same ten
 * keys back in the same order, so fromJson can read its output again.
 */
#include "repository/models/ServerInfo.h"

#include "repository/models/JsonReaders.h"

JsonResult<ServerInfo> ServerInfo::fromJson(JsonReaders::Element value, const QString &serverAddress)
{
    return JsonReaders::guard<ServerInfo>([&] {
        const JsonReaders::Fields f(value);
        ServerInfo r;
        r.url = f.text("url");
        r.port = f.text("port");
        r.httpsPort = f.text("https_port");
        r.serverProtocol = f.text("server_protocol");
        r.rtmpPort = f.text("rtmp_port");
        r.timezone = f.text("timezone");
        r.timestampNow = f.text("timestamp_now");
        r.timeNow = f.text("time_now");
        r.process = f.text("process");
        // The reply's own address wins; the one the login was sent to stands in for it.
        r.serverUrl = f.textOrAbsent("server_url").value_or(serverAddress);
        return r;
    });
}

// Since server_url is always written here, a stored copy that is read back keeps its own address
// rather than the login fallback.
nlohmann::ordered_json ServerInfo::toJson() const
{
    using JsonReaders::write;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["url"] = write(url);
    out["port"] = write(port);
    out["https_port"] = write(httpsPort);
    out["server_protocol"] = write(serverProtocol);
    out["rtmp_port"] = write(rtmpPort);
    out["timezone"] = write(timezone);
    out["timestamp_now"] = write(timestampNow);
    out["time_now"] = write(timeNow);
    out["process"] = write(process);
    out["server_url"] = write(serverUrl);
    return out;
}
