#pragma once
#include "platform/ui/Keys.h"

#include <Qt>

// What the remote does on the settings screen: the header's back button, then the three actions
// (0 language, 1 update check, 2 sign-out) top to bottom.
class SettingsFocus final {
public:
    static constexpr int kActions = 3;

    struct Model {
        int index = 0;
        // The back button holds the focus instead of an action (the index is kept meanwhile).
        bool back = false;
        bool operator==(const Model &) const = default;
    };
    enum class Action { PassOn, Handled, Close, ToggleLanguage, CheckUpdate, SignOut };
    struct Result {
        Model focus;
        Action action = Action::PassOn;
    };

    // A normalised key; left, right and every key not listed are passed on.
    static Result next(Model from, NavKey key);
    // The same for a physical key pressed under `direction`.
    static Result next(Model from, int key, Qt::LayoutDirection direction);
};
