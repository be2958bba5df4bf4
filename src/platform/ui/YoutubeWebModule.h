#pragma once
#include "platform/webplayer/YoutubeWebPage.h"

#include <QString>

// Finds and loads the web player library (next to the executable, else where the build put it)
// the first time a web player is made; it stays loaded for the rest of the run.
namespace YoutubeWebModule {
// The library's factory; null, with the reason in `error`, when it cannot be loaded.
YoutubeWebPage::Factory factory(QString *error = nullptr);
// True once the library is loaded in this process.
bool isLoaded();
// The file names tried, in order.
QStringList candidates();
} // namespace YoutubeWebModule
