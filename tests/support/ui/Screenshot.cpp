/*
 * Renders widgets to PNG files in a folder fixed at build time or, without it, under the system
 * temp folder, optionally with the window at 1920 × 1080.
 */
#include "support/ui/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace Screenshot {

QString folder()
{
#ifdef ZELKA_SCREENSHOT_DIR
    return QStringLiteral(ZELKA_SCREENSHOT_DIR);
#else
    return QDir::tempPath() + QStringLiteral("/zelka-screenshots");
#endif
}

QString save(QWidget *widget, const QString &name)
{
    QDir().mkpath(folder());
    // Runs pending events first so layouts and paints are up to date in the grab.
    QApplication::processEvents();
    const QString path = folder() + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

QString saveFullHd(QWidget *window, const QString &name)
{
    const QSize before = window->size();
    window->resize(1920, 1080);
    // Twice: a resize can post layout requests that post more.
    QApplication::processEvents();
    QApplication::processEvents();
    const QString path = save(window, name + QStringLiteral("-1080"));
    // Back at its earlier size, with the events run so the window has laid out again before the
    // caller goes on.
    window->resize(before);
    QApplication::processEvents();
    return path;
}

} // namespace Screenshot
