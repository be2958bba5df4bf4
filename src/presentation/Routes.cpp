/*
 * Names the sixteen routes and binds each one to a builder of its screen. registerAll fills a map
 * from route name to a lambda that returns a new screen page, then walks all() to add the routes
 * to the navigator. Because of that walk, routes are registered in all()'s order and not in the
 * map's sorted order. A map entry whose name is missing from all() is never registered, so a new
 * route must be listed in both places.
 */
#include "presentation/Routes.h"

#include "platform/ui/Navigator.h"
#include "presentation/screens/children/ChildSelectionScreen.h"
#include "presentation/screens/comics/ComicsScreen.h"
#include "presentation/screens/games/GamesScreen.h"
#include "presentation/screens/live/LiveCategoriesScreen.h"
#include "presentation/screens/search/GlobalSearchScreen.h"
#include "presentation/screens/pin/PinGateScreen.h"
#include "presentation/screens/settings/SettingsScreen.h"
#include "presentation/screens/start/DeviceLockScreen.h"
#include "presentation/screens/start/ParentLoginScreen.h"
#include "presentation/screens/start/SplashScreen.h"
#include "presentation/screens/tv/FavouriteScreen.h"
#include "presentation/screens/tv/TvHubScreen.h"
#include "presentation/screens/vod/MovieCategoriesScreen.h"
#include "presentation/screens/vod/SeriesCategoriesScreen.h"
#include "presentation/screens/welcome/WelcomeScreen.h"
#include "presentation/screens/youtube/YoutubeScreen.h"

#include <map>

namespace Routes {

// registerAll registers routes in exactly this order. A route declared in Routes.h but left out of
// this list is never added to the navigator.
QStringList all()
{
    return {QString::fromLatin1(splash),          QString::fromLatin1(pin),
            QString::fromLatin1(parentLogin),     QString::fromLatin1(deviceLock),
            QString::fromLatin1(childSelection),  QString::fromLatin1(welcome),
            QString::fromLatin1(categoriesLive),  QString::fromLatin1(categoriesMovie),
            QString::fromLatin1(categoriesSeries), QString::fromLatin1(settings),
            QString::fromLatin1(favourite),       QString::fromLatin1(globalSearch),
            QString::fromLatin1(youtube),         QString::fromLatin1(comics),
            QString::fromLatin1(tv),              QString::fromLatin1(games)};
}

// registerAll calls no builder itself. Each lambda makes a new screen only when it is invoked, so
// registering all sixteen routes builds no page.
void registerAll(Navigator &navigator)
{
    // A std::map keyed by QString iterates in QString's operator< order, which would be
    // alphabetical, not the order of all(). That is why the loop below walks all() and only looks
    // builders up here.
    const std::map<QString, Navigator::RouteBuilder> screens = {
        {QString::fromLatin1(childSelection), []() -> Page * { return new ChildSelectionScreen; }},
        {QString::fromLatin1(parentLogin), []() -> Page * { return new ParentLoginScreen; }},
        {QString::fromLatin1(splash), []() -> Page * { return new SplashScreen; }},
        {QString::fromLatin1(deviceLock), []() -> Page * { return new DeviceLockScreen; }},
        {QString::fromLatin1(tv), []() -> Page * { return new TvHubScreen; }},
        {QString::fromLatin1(categoriesLive), []() -> Page * { return new LiveCategoriesScreen; }},
        {QString::fromLatin1(categoriesMovie), []() -> Page * { return new MovieCategoriesScreen; }},
        {QString::fromLatin1(categoriesSeries), []() -> Page * { return new SeriesCategoriesScreen; }},
        {QString::fromLatin1(favourite), []() -> Page * { return new FavouriteScreen; }},
        {QString::fromLatin1(globalSearch), []() -> Page * { return new GlobalSearchScreen; }},
        {QString::fromLatin1(games), []() -> Page * { return new GamesScreen; }},
        {QString::fromLatin1(comics), []() -> Page * { return new ComicsScreen; }},
        {QString::fromLatin1(welcome), []() -> Page * { return new WelcomeScreen; }},
        {QString::fromLatin1(youtube), []() -> Page * { return new YoutubeScreen; }},
        {QString::fromLatin1(pin), []() -> Page * { return new PinGateScreen; }},
        {QString::fromLatin1(settings), []() -> Page * { return new SettingsScreen; }},
    };
    // In the order of all(), so that every named route has its screen (at() throws for one that has none).
    for (const QString &name : all()) navigator.addRoute(name, screens.at(name));
}

} // namespace Routes
