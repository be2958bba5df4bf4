#pragma once
#include <QString>

class QWidget;

namespace Screenshot {
// Renders the widget (its whole window area) into <build>/screenshots/<name>.png and returns the path.
QString save(QWidget *widget, const QString &name);
QString folder();
} // namespace Screenshot
