#pragma once
#include <qcoro/qcorotask.h>

class QWidget;

// The exit confirmation of the pairing screen, the device lock, the TV hub and the kid home.
// While the person may not close the app (ExitPermission), it shows the "exit_not_allowed"
// warning instead of the question; otherwise it asks "exit_app_confirm" and quits on yes.
// Gives true when the application was asked to quit.
QCoro::Task<bool> confirmExit(QWidget *context);
