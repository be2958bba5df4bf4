#pragma once
#include <memory>

class DeviceApi;
class FavoriteLocale;
class HolderRegistry;
class IpTvApi;
class WatchingLocale;

// The long-lived services the entry point makes once and hands to the shell; the state holders
// share them for the life of the process.
struct AppServices {
    std::shared_ptr<IpTvApi> iptvApi;
    std::shared_ptr<DeviceApi> deviceApi;
    std::shared_ptr<WatchingLocale> watchingLocale;
    std::shared_ptr<FavoriteLocale> favoriteLocale;

    // One of each, as the running application has them.
    static AppServices standard();
};

// Declares every state holder of the application over `services`. The shell and the tests' worlds
// both wire their holders here, so a test looks up exactly what the application has.
void declareAppHolders(HolderRegistry &registry, const AppServices &services);
