/*
 * Converts the account part of the login reply between JSON and UserInfo. fromJson reads nine text
 * fields plus the optional expiry date and output formats. toJson writes the same eleven keys in
 * the same order, which is the stored form that UserModel::fromStored reads back.
 */
#include "repository/models/UserInfo.h"

#include "repository/models/JsonReaders.h"

JsonResult<UserInfo> UserInfo::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<UserInfo>([&] {
        const JsonReaders::Fields f(value);
        UserInfo r;
        r.username = f.text("username");
        r.password = f.text("password");
        r.message = f.text("message");
        r.auth = f.text("auth");
        r.status = f.text("status");
        r.expDate = f.stringOrNull("exp_date");
        r.isTrial = f.text("is_trial");
        r.activeCons = f.text("active_cons");
        r.createdAt = f.text("created_at");
        r.maxConnections = f.text("max_connections");
        r.allowedOutputFormats = f.listOfTextsOrAbsent("allowed_output_formats");
        return r;
    });
}

// The password is written into this output too, so whatever keeps the result keeps the credential.
nlohmann::ordered_json UserInfo::toJson() const
{
    using JsonReaders::write;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["username"] = write(username);
    out["password"] = write(password);
    out["message"] = write(message);
    out["auth"] = write(auth);
    out["status"] = write(status);
    out["exp_date"] = write(expDate);
    out["is_trial"] = write(isTrial);
    out["active_cons"] = write(activeCons);
    out["created_at"] = write(createdAt);
    out["max_connections"] = write(maxConnections);
    out["allowed_output_formats"] = write(allowedOutputFormats);
    return out;
}
