/*
 * Ignoring every key press lets the key go on to the parent page instead of scrolling the view.
 */
#include "presentation/widgets/KeylessScrollArea.h"

#include <QKeyEvent>

KeylessScrollArea::KeylessScrollArea(QWidget *parent) : QScrollArea(parent) { setFocusPolicy(Qt::NoFocus); }

void KeylessScrollArea::keyPressEvent(QKeyEvent *event) { event->ignore(); }
