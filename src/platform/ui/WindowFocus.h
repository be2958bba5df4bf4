#pragma once

class QWidget;

// The keys' holder, as the window sees it. In a bare X session with no window manager the window
// is never active unless the app asks for it; the application-wide focus widget is then null and
// every QWidget::hasFocus() false, although the window still hands each key to its own focus
// widget. So who has the keys is asked of the window, never of the application.
namespace WindowFocus {

// The widget the window of `widget` hands its keys to (null when none).
QWidget *holder(const QWidget *widget);

// True when `widget` (or the widget it hands its focus to) is its window's focus widget.
bool holds(const QWidget *widget);

// Asks the window system to make the window of `widget` the active one, unless it already is.
void activate(QWidget *widget);

} // namespace WindowFocus
