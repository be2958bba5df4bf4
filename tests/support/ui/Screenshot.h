#pragma once
#include <QString>

class QWidget;

namespace Screenshot {
// Renders the widget (its whole window area) into <build>/screenshots/<name>.png and returns the path.
QString save(QWidget *widget, const QString &name);
// The same with the window at 1920 x 1080 for the shot (saved as <name>-1080), then back at its size.
QString saveFullHd(QWidget *window, const QString &name);
QString folder();
} // namespace Screenshot
