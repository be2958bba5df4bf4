#pragma once
#include <functional>

// Whether the person using the app may close it. The child holders install the rule (a selected
// child whose profile forbids closing the app says no); without a rule, closing is allowed.
class ExitPermission final {
public:
    using Provider = std::function<bool()>;

    static bool isExitAllowed();
    // Replaces the rule; an empty function removes it.
    static void setProvider(Provider provider);
};
