#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"
#include "repository/models/ServerInfo.h"
#include "repository/models/UserInfo.h"

#include <QList>
#include <QString>
#include <optional>
#include <nlohmann/json_fwd.hpp>

// The IPTV user: the login reply, stored under "user".
class UserModel final {
public:
    std::optional<UserInfo> userInfo;
    std::optional<ServerInfo> serverInfo;

    static JsonResult<UserModel> fromJson(JsonReaders::Element value, const QString &serverAddress);
    // Reads the form that toJson() wrote, as kept in the store.
    static JsonResult<UserModel> fromStored(const nlohmann::ordered_json &value, const QString &serverAddress);
    nlohmann::ordered_json toJson() const;

    bool operator==(const UserModel &) const = default;
};
