/*
 * Maps a remote key and the current zone to the next zone and an action. Only Up and Down move
 * between Code and Language.
 */
#include "presentation/screens/start/ParentLoginFocus.h"

ParentLoginFocus::Result ParentLoginFocus::next(Zone zone, NavKey key)
{
    switch (key) {
    case NavKey::Down: return {zone == Zone::Language ? Zone::Code : zone, Action::Handled};
    case NavKey::Up: return {zone == Zone::Code ? Zone::Language : zone, Action::Handled};
    case NavKey::Activate:
        return {zone, zone == Zone::Language ? Action::ToggleLanguage : Action::Handled};
    case NavKey::Back: return {zone, Action::ConfirmExit};
    case NavKey::Left:
    case NavKey::Right:
    // Left, Right and None fall through to PassOn, so the code field can still handle them.
    case NavKey::None: break;
    }
    return {zone, Action::PassOn};
}
