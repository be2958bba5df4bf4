#pragma once

class Navigator;
class QWidget;

namespace TestWindow {
// Sets the language (Arabic or English), lays a navigator over the whole window at 1280 × 720,
// makes it the window Units measures against and shows it. The caller clears
// Units::setWindow(nullptr) before the window goes.
Navigator *withNavigator(QWidget &window, bool rtl);
} // namespace TestWindow
