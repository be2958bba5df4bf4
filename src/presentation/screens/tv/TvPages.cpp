/*
 * Creates the two unnamed TV pages; each call returns a newly allocated page for the caller to
 * push.
 */
#include "presentation/screens/tv/TvPages.h"

#include "presentation/screens/search/GlobalSearchScreen.h"
#include "presentation/screens/tv/WatchHistoryScreen.h"

namespace TvPages {

Page *globalSearch(const QString &initialQuery) { return new GlobalSearchScreen(initialQuery); }

Page *watchHistory() { return new WatchHistoryScreen; }

} // namespace TvPages
