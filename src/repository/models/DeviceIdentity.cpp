/*
 * Reads the pairing or refresh reply into a DeviceIdentity. device_token is read with string and
 * most of the other fields with stringOrNull. device_id and the pusher fields are read for their
 * type and then dropped.
 */
#include "repository/models/DeviceIdentity.h"

#include "repository/models/JsonReaders.h"

JsonResult<DeviceIdentity> DeviceIdentity::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<DeviceIdentity>([&] {
        const JsonReaders::Fields f(value);
        DeviceIdentity r;
        r.deviceToken = f.string("device_token");
        (void)f.integer("device_id"); // checked, not kept
        r.deviceLabel = f.stringOrNull("device_label");
        r.deviceAvatarUrl = f.stringOrNull("device_avatar_url");
        r.ownerName = f.stringOrNull("owner_name");
        r.iptvUsername = f.stringOrNull("iptv_username");
        r.iptvPassword = f.stringOrNull("iptv_password");
        r.iptvServerUrl = f.stringOrNull("iptv_server_url");
        // The expiry is parsed only when iptv_expires_at gives a string; otherwise iptvExpiresAt
        // stays empty.
        if (const std::optional<QString> expiry = f.stringOrNull("iptv_expires_at"))
            r.iptvExpiresAt = JsonReaders::parseIsoDateTime(*expiry);
        r.pinEnabled = f.flag("pin_enabled", false);
        (void)f.stringOrNull("pusher_key"); // checked, not kept
        (void)f.stringOrNull("pusher_cluster"); // checked, not kept
        return r;
    });
}
