#pragma once
#include <QString>

class Page;

// The pages without a name that the TV screens push. The continue-watching screen and the global
// search screen are not built yet: until they are, plain pages stand in for them, the search one
// carrying its initial query as the property "initialQuery".
namespace TvPages {
Page *globalSearch(const QString &initialQuery);
Page *watchHistory();
} // namespace TvPages
