/*
 * Reads and writes the IPTV user, made of its account and server parts, each optional. The login
 * address is handed down so that ServerInfo can fill a missing server_url.
 */
#include "repository/models/UserModel.h"

#include "repository/models/JsonReaders.h"

JsonResult<UserModel> UserModel::fromJson(JsonReaders::Element value, const QString &serverAddress)
{
    return JsonReaders::guard<UserModel>([&] {
        const JsonReaders::Fields f(value);
        UserModel r;
        r.userInfo = f.object<UserInfo>("user_info");
        r.serverInfo = f.object<ServerInfo>("server_info", serverAddress);
        return r;
    });
}

JsonResult<UserModel> UserModel::fromStored(const nlohmann::ordered_json &value, const QString &serverAddress)
{
    return JsonReaders::parseStored(value, [&](JsonReaders::Element root) { return fromJson(root, serverAddress); });
}

nlohmann::ordered_json UserModel::toJson() const
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // An absent part is written as null rather than left out, so both keys are always present.
    out["user_info"] = userInfo ? userInfo->toJson() : nlohmann::ordered_json(nullptr);
    out["server_info"] = serverInfo ? serverInfo->toJson() : nlohmann::ordered_json(nullptr);
    return out;
}
