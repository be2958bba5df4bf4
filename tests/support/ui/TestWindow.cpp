/*
 * Sets up test windows holding a Navigator over their whole area, in three ways: with a fixed
 * language, sized and shown; following the translator's language; or sized, shown and waited on
 * until active. Each makes the window the one Units measures against where it sizes the window.
 */
#include "support/ui/TestWindow.h"

#include "helpers/Translator.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Units.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

Navigator *TestWindow::withNavigator(QWidget &window, bool rtl)
{
    // Arabic for right to left, English otherwise; the window's direction is set to match and its
    // children take it from the window.
    Translator::instance().setLocale(localeFromCode(rtl ? QStringLiteral("ar_SA") : QStringLiteral("en_US")));
    window.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *nav = new Navigator(&window);
    layout->addWidget(nav);
    window.resize(1280, 720);
    Units::setWindow(&window);
    window.show();
    return nav;
}

Navigator *TestWindow::followingLanguage(QWidget &window)
{
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *nav = new Navigator(&window);
    layout->addWidget(nav);
    // The navigator is the context: it goes with the window, and nothing runs after.
    const auto apply = [&window, nav] {
        const Qt::LayoutDirection d = Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        window.setLayoutDirection(d);
        nav->setLayoutDirection(d);
        nav->retranslateAll();
    };
    QObject::connect(&Translator::instance(), &Translator::localeChanged, nav, apply);
    // Applied once now, so the current language takes hold without waiting for a change.
    apply();
    return nav;
}

bool TestWindow::showActive(QWidget &window)
{
    window.resize(1280, 720);
    Units::setWindow(&window);
    window.show();
    // Both waits always run; true only when the window is both exposed and active.
    const bool exposed = QTest::qWaitForWindowExposed(&window);
    window.activateWindow();
    const bool active = QTest::qWaitForWindowActive(&window);
    return exposed && active;
}
