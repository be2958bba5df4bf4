/*
 * Registers named routes whose builder makes a new empty StandInPage each time it is called.
 */
#include "support/ui/StandInPage.h"

Navigator::RouteBuilder StandInPage::builder()
{
    return []() -> Page * { return new StandInPage; };
}

void StandInPage::addRoutes(Navigator &navigator, const QStringList &names)
{
    for (const QString &name : names) navigator.addRoute(name, builder());
}
