#pragma once

#include <map>
#include <mutex>
#include <string>

namespace demo {

// The device tokens handed out at pairing. Only their SHA-256 digests are kept, in memory and,
// when a state file is given, on disk, so a restarted service still knows its paired devices.
class DeviceRegistry final {
public:
    // `stateFile` empty: nothing is written. A damaged file is ignored (the devices pair again).
    explicit DeviceRegistry(std::string stateFile);

    // A new token for this device; an earlier token of the same device identifier stops working.
    std::string issue(const std::string &deviceIdentifier);
    bool isValid(const std::string &token) const;
    // Forgets the token; false when it was not known.
    bool revoke(const std::string &token);
    size_t size() const;

private:
    void load();
    void save() const;

    std::string m_stateFile;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_devices; // token digest -> device identifier
};

} // namespace demo
