#pragma once
#include "platform/ui/Keys.h"

// The remote-control focus of the pairing screen: the code field, the language button above it,
// or neither while a code is out (the six characters are sent and the field is left until the
// refusal hands it back). The Qt focus follows this model: the hidden field holds it for typing
// in the code zone, the page itself in the other two.
struct ParentLoginFocus {
    enum class Zone { None, Code, Language };
    enum class Action {
        PassOn,         // not ours: the key travels on
        Handled,        // taken (the zone may or may not have changed)
        ToggleLanguage, // OK on the language button
        ConfirmExit,    // escape or back: ask whether to quit
    };
    struct Result {
        Zone zone = Zone::None;
        Action action = Action::PassOn;
    };

    // `key` is already normalised.
    static Result next(Zone zone, NavKey key);
};
