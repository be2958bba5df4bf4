#pragma once
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"

#include <QStringList>

// Stands for a screen that a test does not build: an empty page that takes the focus, so a test
// sees that the screen under test went there and the keys still answer.
class StandInPage final : public Page {
public:
    using Page::Page;

    static Navigator::RouteBuilder builder();
    // Gives each named route a stand-in page.
    static void addRoutes(Navigator &navigator, const QStringList &names);
};
