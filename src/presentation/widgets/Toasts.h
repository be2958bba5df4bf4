#pragma once
#include <QString>

class QWidget;

// Both show a toast at the bottom of the window of `context`, replacing the toast on screen at once;
// it closes by itself after 4 s or by its close mark. Texts arrive already translated. The toast
// follows the layout direction of `context`. A null `context` uses the application window (Units).
void showWarningToast(QWidget *context, const QString &title, const QString &message);
void showSoftToast(QWidget *context, const QString &title, const QString &message);
