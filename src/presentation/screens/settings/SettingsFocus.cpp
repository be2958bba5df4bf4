/*
 * Turns the current focus and one remote key into the next focus and an action for the settings
 * screen, with no state of its own; the second overload first maps a raw key code through the key
 * normaliser.
 */
#include "presentation/screens/settings/SettingsFocus.h"

#include "platform/ui/Keys.h"

#include <QKeyEvent>

SettingsFocus::Result SettingsFocus::next(Model from, NavKey key)
{
    if (key == NavKey::Back) return {from, Action::Close};
    if (from.back) {
        switch (key) {
        case NavKey::Down: return {Model{from.index, false}, Action::Handled};
        case NavKey::Activate: return {from, Action::Close};
        default: return {from, Action::PassOn};
        }
    }
    switch (key) {
    case NavKey::Down: return {Model{std::min(from.index + 1, kActions - 1), false}, Action::Handled};
    case NavKey::Up:
        // Up from the top action moves to the back button; the index is kept, so Down from there
        // returns to the same action.
        if (from.index <= 0) return {Model{from.index, true}, Action::Handled};
        return {Model{from.index - 1, false}, Action::Handled};
    case NavKey::Activate:
        switch (from.index) {
        case 0: return {from, Action::ToggleLanguage};
        case 1: return {from, Action::CheckUpdate};
        default: return {from, Action::SignOut};
        }
    default: return {from, Action::PassOn};
    }
}

SettingsFocus::Result SettingsFocus::next(Model from, int key, Qt::LayoutDirection direction)
{
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    return next(from, Keys::normalize(&event, direction));
}
