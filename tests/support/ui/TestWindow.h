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
} // namespace TestWindow
