#pragma once

class QWidget;

namespace ScreenFill {
// Shows `window` full screen on its screen (the primary one when it has none yet). Without a
// window manager the toolkit's full-screen request changes nothing, so the window also takes the
// screen's whole geometry itself.
void show(QWidget *window);
} // namespace ScreenFill
