#pragma once
#include "platform/ui/ZelkaApplication.h"
#include "presentation/theme/MyThemApp.h"

#include <benchmark/benchmark.h>

#include <QStandardPaths>

// The start every benchmark that paints a screen shares: offscreen unless a platform is asked
// for, a test documents folder, the application object and the app's fonts, then the runs.
inline int runScreenBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    ZelkaApplication app(argc, argv);
    MyThemApp::loadFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
