#pragma once
#include "platform/ui/Keys.h"

#include <QString>
#include <Qt>

// The key grid of the parent PIN gate and what the remote does on it: four rows of three cells
// ("1" to "9", then a blank cell, "0" and "back"). Moves take up to four steps, step over the
// blank cell and change nothing when they would leave the grid.
class PinGateFocus final {
public:
    static constexpr int kRows = 4;
    static constexpr int kColumns = 3;
    static inline const QString kBackLabel = QStringLiteral("back");

    struct Model {
        int row = 0;
        int column = 0;
        bool operator==(const Model &) const = default;
    };
    enum class Action { PassOn, Handled, Press };
    struct Result {
        Model focus;
        Action action = Action::PassOn;
    };

    // The label of a cell; empty for the blank cell and outside the grid.
    static QString labelAt(int row, int column);
    static Model move(Model from, int rowStep, int columnStep);
    // A normalised key at `from`: forward and backward follow the reading direction; activate
    // presses the focused key; every other key (escape and back too) is passed on.
    static Result next(Model from, NavKey key);
    // The same for a physical key pressed under `direction`.
    static Result next(Model from, int key, Qt::LayoutDirection direction);
};
