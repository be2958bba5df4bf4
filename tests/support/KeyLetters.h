#pragma once
#include <Qt>

// Remote keys written as letters in key-walk tables: Up, Down, Left, Right, Ok (return), eNter,
// Escape, Back; any other letter is a key no screen uses.
inline int keyOfLetter(char c)
{
    switch (c) {
    case 'U': return Qt::Key_Up;
    case 'D': return Qt::Key_Down;
    case 'L': return Qt::Key_Left;
    case 'R': return Qt::Key_Right;
    case 'O': return Qt::Key_Return;
    case 'N': return Qt::Key_Enter;
    case 'E': return Qt::Key_Escape;
    case 'B': return Qt::Key_Back;
    default: return Qt::Key_A;
    }
}
