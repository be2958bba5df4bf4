#pragma once
#include <qcoro/qcorotask.h>

class MyApp;

namespace AppStartup {
// Start-up after the toolkit exists: the media engine's process settings, both store containers
// (fully loaded, one after the other), the long-lived services and the shell, shown: as a
// 1280 × 720 window, or full screen with `fillScreen` (the executable's own start).
QCoro::Task<MyApp *> run(bool show = true, bool fillScreen = false);
} // namespace AppStartup
