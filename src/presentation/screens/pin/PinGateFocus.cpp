/*
 * Walks the PIN gate's fixed key grid with static functions that keep no state. next maps a key to
 * a move or an action, and move steps cell by cell until it reaches a labelled cell.
 */
#include "presentation/screens/pin/PinGateFocus.h"

#include "platform/ui/Keys.h"

#include <QKeyEvent>

namespace {
constexpr int kMaxSteps = 4;
} // namespace

QString PinGateFocus::labelAt(int row, int column)
{
    static const QString grid[kRows][kColumns] = {
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
        {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
        {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")},
        {QString(), QStringLiteral("0"), kBackLabel},
    };
    // Cells out of range read as empty, the same as the blank cell, so callers need not check
    // bounds first.
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return {};
    return grid[row][column];
}

PinGateFocus::Model PinGateFocus::move(Model from, int rowStep, int columnStep)
{
    int row = from.row;
    int column = from.column;
    // Keeps stepping in the same direction to skip blank cells: from "8", down lands on "0", but
    // from "7", down meets the blank cell and then the edge, so the focus stays on "7".
    for (int step = 0; step < kMaxSteps; ++step) {
        row += rowStep;
        column += columnStep;
        if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return from;
        if (!labelAt(row, column).isEmpty()) return Model{row, column};
    }
    // Reached only if all four steps found no labelled cell.
    return from;
}

PinGateFocus::Result PinGateFocus::next(Model from, NavKey key)
{
    switch (key) {
    case NavKey::Right: return {move(from, 0, 1), Action::Handled};
    case NavKey::Left: return {move(from, 0, -1), Action::Handled};
    case NavKey::Down: return {move(from, 1, 0), Action::Handled};
    case NavKey::Up: return {move(from, -1, 0), Action::Handled};
    case NavKey::Activate: return {from, Action::Press};
    default: return {from, Action::PassOn};
    }
}

PinGateFocus::Result PinGateFocus::next(Model from, int key, Qt::LayoutDirection direction)
{
    // Builds a synthetic key press with no modifiers, so a physical key goes through the same
    // normalisation as real events.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    return next(from, Keys::normalize(&event, direction));
}
