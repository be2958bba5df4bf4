#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The virtual X display a suite runs on: tests/support/run-on-virtual-display, the one starter of
// Xvfb in the tests, makes one of its own (no window manager) and runs the suite with DISPLAY on
// it. A program the suite starts goes on that display, and keys reach it through the X server
// (xdotool), as a keyboard's do.
namespace VirtualDisplay {
// Empty when this process runs on such a display with the tools it needs; else why not. Keys are
// never sent to a display the script did not make (a developer's own desktop).
QString unavailable();
// ":N", from DISPLAY.
QString name();
// `base` (the environment of a program to start) on this display: the X platform and software
// OpenGL.
QProcessEnvironment onDisplay(QProcessEnvironment base);
// X key names ("Return", "Left", "Escape"), pressed and released one after another `delayMs`
// apart, to whatever window has the focus; false when xdotool failed.
bool keys(const QStringList &names, int delayMs = 0);
// Text typed letter by letter.
bool type(const QString &text, int delayMs = 0);
} // namespace VirtualDisplay
