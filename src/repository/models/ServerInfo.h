#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>
#include <nlohmann/json_fwd.hpp>

// The IPTV server part of the login reply; serverUrl is the base of every IPTV request.
class ServerInfo final {
public:
    QString url;
    QString port;
    QString httpsPort;
    QString serverProtocol;
    QString rtmpPort;
    QString timezone;
    QString timestampNow;
    QString timeNow;
    QString process;
    QString serverUrl;

    static JsonResult<ServerInfo> fromJson(JsonReaders::Element value, const QString &serverAddress);
    nlohmann::ordered_json toJson() const;

    bool operator==(const ServerInfo &) const = default;
};
