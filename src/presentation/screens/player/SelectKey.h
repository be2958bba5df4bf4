#pragma once

class QKeyEvent;

// The activate keys of the player screens and the resume question: select, enter (also the keypad
// one) and return, and a game pad's A button; every other key is not one.
bool isSelectKey(const QKeyEvent *event);
