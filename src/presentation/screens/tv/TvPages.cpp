#include "presentation/screens/tv/TvPages.h"

#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "presentation/Routes.h"

namespace TvPages {

Page *globalSearch(const QString &initialQuery)
{
    Page *page = Navigator::placeholder(QString::fromLatin1(Routes::globalSearch) + u'\n' + initialQuery);
    page->setObjectName(QStringLiteral("GlobalSearchScreen"));
    page->setProperty("initialQuery", initialQuery);
    return page;
}

Page *watchHistory()
{
    Page *page = Navigator::placeholder(QStringLiteral("WatchHistoryScreen"));
    page->setObjectName(QStringLiteral("WatchHistoryScreen"));
    return page;
}

} // namespace TvPages
