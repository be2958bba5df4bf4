#pragma once
#include "presentation/theme/FaIcon.h"

#include <QList>
#include <QRgb>
#include <QSet>
#include <QString>
#include <QStringList>

// One feature circle of the kid home, numbered 1 to 4: TV, storybooks, games, YouTube.
struct WelcomeFeature {
    int number = 0;
    QString labelKey;
    char32_t icon = 0;
    FaIcon::Style iconStyle = FaIcon::Style::Solid;
    QRgb color = 0;
    QString route;

    // The four features in number order.
    static const QList<WelcomeFeature> &all();
    // The feature with `number`, or nullptr.
    static const WelcomeFeature *byNumber(int number);
    // The numbers a child's "hidden_features" hide. TV goes only when all three TV kinds are
    // hidden (the TV hub hides its own circles otherwise); unknown words hide nothing.
    static QSet<int> hiddenNumbers(const QStringList &hiddenFeatures);
    // [1, 2, 3, 4] without the hidden ones, in this order.
    static QList<int> visibleNumbers(const QSet<int> &hidden);
};
