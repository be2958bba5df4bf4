#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// One catalogue circle of the TV hub: the feature that hides it, its icon, route and title key.
struct HubCircle {
    QString feature;
    char32_t icon = 0;
    QString route;
    QString titleKey;

    // Channels, movies, series, in this order.
    static const QList<HubCircle> &all();
    // The circles in table order whose feature is not hidden.
    static QList<HubCircle> visible(const QStringList &hiddenFeatures);
};
