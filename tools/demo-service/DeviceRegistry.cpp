/*
 * Keeps paired devices as a map from the SHA-256 digest of each token to the device identifier it
 * was issued for, guarded by one mutex. The plain token leaves only through issue; later checks
 * hash the presented token and look up the digest. Each change is written to the state file while
 * the mutex is held, and the constructor reads that file back.
 */
#include "DeviceRegistry.h"

#include "DemoLog.h"
#include "DemoText.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace demo {

DeviceRegistry::DeviceRegistry(std::string stateFile)
    : m_stateFile(std::move(stateFile))
{
    load();
}

std::string DeviceRegistry::issue(const std::string &deviceIdentifier)
{
    // The token is drawn before the lock is taken, so the mutex covers only the map and the file
    // write.
    const std::string token = randomToken();
    std::lock_guard lock(m_mutex);
    // An empty identifier skips the removal, so any number of devices without one can hold tokens
    // at once.
    if (!deviceIdentifier.empty()) {
        for (auto it = m_devices.begin(); it != m_devices.end();)
            it = it->second == deviceIdentifier ? m_devices.erase(it) : std::next(it);
    }
    m_devices[sha256Hex(token)] = deviceIdentifier;
    save();
    return token;
}

bool DeviceRegistry::isValid(const std::string &token) const
{
    if (token.empty())
        return false;
    const std::string digest = sha256Hex(token);
    std::lock_guard lock(m_mutex);
    return m_devices.count(digest) != 0;
}

bool DeviceRegistry::revoke(const std::string &token)
{
    const std::string digest = sha256Hex(token);
    std::lock_guard lock(m_mutex);
    if (m_devices.erase(digest) == 0)
        return false;
    save();
    return true;
}

size_t DeviceRegistry::size() const
{
    std::lock_guard lock(m_mutex);
    return m_devices.size();
}

void DeviceRegistry::load()
{
    // Runs from the constructor before any other thread can reach the object, so it takes no lock;
    // a missing file just means no devices.
    if (m_stateFile.empty() || !std::filesystem::exists(m_stateFile))
        return;
    std::ifstream file(m_stateFile, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const auto state = nlohmann::json::parse(text.str(), nullptr, false);
    if (state.is_discarded() || !state.is_object() || !state.contains("devices") || !state["devices"].is_array()) {
        std::cerr << "demo-service: ignoring damaged " << m_stateFile << "; devices must pair again\n";
        return;
    }
    for (const auto &device : state["devices"]) {
        // Entries without a text digest are skipped; a missing identifier becomes empty text.
        if (device.is_object() && device.value("token_sha256", nlohmann::json()).is_string())
            m_devices[device["token_sha256"].get<std::string>()] = device.value("device_identifier", std::string());
    }
}

void DeviceRegistry::save() const
{
    if (m_stateFile.empty())
        return;
    nlohmann::ordered_json devices = nlohmann::ordered_json::array();
    for (const auto &[digest, identifier] : m_devices)
        devices.push_back({{"token_sha256", digest}, {"device_identifier", identifier}});
    const nlohmann::ordered_json state = {{"devices", devices}};
    std::error_code error;
    // A failure here is not reported itself; it shows up when the temporary file cannot be
    // written.
    std::filesystem::create_directories(std::filesystem::path(m_stateFile).parent_path(), error);
    // Written beside and renamed over, so a crash mid-write never leaves half a file.
    const std::string temporary = m_stateFile + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << state.dump(1) << '\n';
        if (!file) {
            demo::logLine(std::cerr, "demo-service: cannot write " + temporary);
            return;
        }
    }
    // rename clears error on success, so only its own failure is logged.
    std::filesystem::rename(temporary, m_stateFile, error);
    if (error)
        demo::logLine(std::cerr, "demo-service: cannot replace " + m_stateFile + ": " + error.message());
}

} // namespace demo
