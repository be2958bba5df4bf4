#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>
#include <nlohmann/json_fwd.hpp>

// The IPTV account part of the login reply. The password is a credential: never log it.
class UserInfo final {
public:
    QString username;
    QString password;
    QString message;
    QString auth;
    QString status;
    std::optional<QString> expDate;
    QString isTrial;
    QString activeCons;
    QString createdAt;
    QString maxConnections;
    std::optional<QList<QString>> allowedOutputFormats;

    static JsonResult<UserInfo> fromJson(JsonReaders::Element value);
    nlohmann::ordered_json toJson() const;

    bool operator==(const UserInfo &) const = default;
};
