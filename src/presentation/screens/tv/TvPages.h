#pragma once
#include <QString>

class Page;

// The pages without a name that the TV screens push: the global search with a post's title as
// its query, and the continue-watching screen.
namespace TvPages {
Page *globalSearch(const QString &initialQuery);
Page *watchHistory();
} // namespace TvPages
