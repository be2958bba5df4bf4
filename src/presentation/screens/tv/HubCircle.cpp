/*
 * Holds the fixed table of the hub's three catalogue circles, built once on first use. visible
 * filters that table by a list of hidden feature names and keeps the table order.
 */
#include "presentation/screens/tv/HubCircle.h"

#include "logic/cubits/HiddenFeatures.h"
#include "presentation/Routes.h"

const QList<HubCircle> &HubCircle::all()
{
    // Built on the first call and shared afterwards; visible keeps this order.
    static const QList<HubCircle> table{
        {HiddenFeatures::liveTv, 0xf7c0, QString::fromLatin1(Routes::categoriesLive), QStringLiteral("live_tv")},
        {HiddenFeatures::movies, 0xf008, QString::fromLatin1(Routes::categoriesMovie), QStringLiteral("movies")},
        {HiddenFeatures::series, 0xe131, QString::fromLatin1(Routes::categoriesSeries), QStringLiteral("series")},
    };
    return table;
}

QList<HubCircle> HubCircle::visible(const QStringList &hiddenFeatures)
{
    QList<HubCircle> out;
    // Matching is by the exact feature string.
    for (const HubCircle &c : all())
        if (!hiddenFeatures.contains(c.feature)) out << c;
    return out;
}
