#pragma once

class Navigator;
class QWidget;

namespace TestWindow {
// Sets the language (Arabic or English), lays a navigator over the whole window at 1280 × 720,
// makes it the window Units measures against and shows it. The caller clears
// Units::setWindow(nullptr) before the window goes.
Navigator *withNavigator(QWidget &window, bool rtl);
// Lays a navigator over the whole window whose direction and page texts follow the translator's
// language from now on, as the shell's does. Size, Units and showing are left to the caller.
Navigator *followingLanguage(QWidget &window);
// Shows the window at 1280 × 720 as the one Units measures against, and waits until it is on
// screen and active (keys go to the focus widget of the active window); false if it did not get there.
bool showActive(QWidget &window);
} // namespace TestWindow
