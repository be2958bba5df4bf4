/*
 * Fills the screen with a window: geometry set to its screen, or the primary one, then full
 * screen.
 */
#include "platform/ui/ScreenFill.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ScreenFill {

void show(QWidget *window)
{
    if (!window) return;
    QScreen *screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) window->setGeometry(screen->geometry());
    window->showFullScreen();
}

} // namespace ScreenFill
