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
    QApplication::processEvents();
    const QString path = folder() + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

} // namespace Screenshot
