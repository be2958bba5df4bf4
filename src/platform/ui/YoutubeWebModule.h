#pragma once
#include "platform/webplayer/YoutubeWebPage.h"

#include <QString>

// Finds and loads the web player library (next to the executable, else where the build put it)
// the first time a web player is made; it stays loaded for the rest of the run.
namespace YoutubeWebModule {
// Called by main() before the application object exists. The web engine ends the whole process
// when it finds itself running as root with its sandbox on (the sandbox cannot run as root), so
// as root the sandbox is turned off here, with one log line. A sandbox already turned off by the
// environment is left as it is. True when this call turned it off.
bool prepareProcess();
// The library's factory; null, with the reason in `error`, when it cannot be loaded.
YoutubeWebPage::Factory factory(QString *error = nullptr);
// True once the library is loaded in this process.
bool isLoaded();
// The file names tried, in order.
QStringList candidates();
} // namespace YoutubeWebModule
