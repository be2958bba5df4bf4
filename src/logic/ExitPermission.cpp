/*
 * Keeps one replaceable exit rule in a function-local static; with no rule set, exit is allowed.
 */
#include "logic/ExitPermission.h"

namespace {
ExitPermission::Provider &provider()
{
    static ExitPermission::Provider rule;
    return rule;
}
} // namespace

bool ExitPermission::isExitAllowed()
{
    const Provider &rule = provider();
    return !rule || rule();
}

void ExitPermission::setProvider(Provider rule) { provider() = std::move(rule); }
