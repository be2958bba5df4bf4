#pragma once
#include <QStringList>

class Navigator;

namespace Routes {
inline constexpr const char *splash = "/";
inline constexpr const char *pin = "/pin";
inline constexpr const char *parentLogin = "/parent-login";
inline constexpr const char *deviceLock = "/device-lock";
inline constexpr const char *childSelection = "/child-selection";
inline constexpr const char *welcome = "/welcome";
inline constexpr const char *categoriesLive = "/categories-live";
inline constexpr const char *categoriesMovie = "/categories-movie";
inline constexpr const char *categoriesSeries = "/categories-series";
inline constexpr const char *settings = "/settings";
inline constexpr const char *favourite = "/favourite";
inline constexpr const char *globalSearch = "/global-search";
inline constexpr const char *youtube = "/youtube";
inline constexpr const char *comics = "/comics";
inline constexpr const char *tv = "/tv";
inline constexpr const char *games = "/games";

// The sixteen named routes in declaration order.
QStringList all();
// Registers every route with its screen; a route whose screen is not built yet shows a plain page
// naming it.
void registerAll(Navigator &navigator);
} // namespace Routes
