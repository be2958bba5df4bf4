/*
 * Computes the kid home's remote-control movement as a pure function over a focus value, without
 * touching any widget. next() handles the badge row first, then the two corners, then the feature
 * grid laid out four to a row. It returns the new focus, what the caller should do, and whether to
 * play the move sound.
 */
#include "presentation/screens/welcome/WelcomeFocus.h"

WelcomeFocus WelcomeFocus::initial(const QList<int> &visible)
{
    WelcomeFocus f;
    f.focused = visible.isEmpty() ? kSwitchChild : visible.first();
    return f;
}

WelcomeFocus::Result WelcomeFocus::next(WelcomeFocus f, NavKey key, const Layout &layout)
{
    const QList<int> &visible = layout.visible;
    const int n = layout.badgeCount;
    // Up from a corner or from the badge row lands on the last visible feature; with none visible,
    // the switch-child corner stands in.
    const int last = visible.isEmpty() ? kSwitchChild : visible.last();

    if (f.badge) {
        const int b = *f.badge;
        switch (key) {
        case NavKey::Right:
            // Right past the last badge leaves the row for the exit corner, and Left past the
            // first leaves it for the switch-child corner.
            if (b < n - 1) f.badge = b + 1;
            else {
                f.badge.reset();
                f.focused = kExit;
            }
            return {f, Action::Handled};
        case NavKey::Left:
            if (b > 0) f.badge = b - 1;
            else {
                f.badge.reset();
                f.focused = kSwitchChild;
            }
            return {f, Action::Handled};
        case NavKey::Up:
            f.badge.reset();
            f.focused = last;
            return {f, Action::Handled};
        case NavKey::Activate: return {f, Action::ShowBadge};
        case NavKey::Back: return {f, Action::Exit};
        default: return {f, Action::PassOn};
        }
    }

    // A move of `focused`: the sound only when it really changes.
    const auto moveTo = [&f](int target) {
        const bool changed = target != f.focused;
        f.focused = target;
        // stay() and badge changes leave sound false, so only moveTo can ask for it.
        return Result{f, Action::Handled, changed};
    };
    const auto stay = [&f] { return Result{f, Action::Handled}; };

    switch (key) {
    case NavKey::Activate: return {f, Action::Activate};
    case NavKey::Back: return {f, Action::Exit};
    default: break;
    }

    if (f.focused == kSwitchChild) {
        switch (key) {
        case NavKey::Right:
            // The badge row sits between the corners: Right from switch-child enters it at badge
            // 0, and Left from exit enters at the last badge. With no badges the corners reach
            // each other directly.
            if (n > 0) {
                f.badge = 0;
                return {f, Action::Handled};
            }
            return moveTo(kExit);
        case NavKey::Left:
        case NavKey::Down: return stay();
        case NavKey::Up: return moveTo(visible.isEmpty() ? kExit : last);
        default: return {f, Action::PassOn};
        }
    }
    if (f.focused == kExit) {
        switch (key) {
        case NavKey::Left:
            if (n > 0) {
                f.badge = n - 1;
                return {f, Action::Handled};
            }
            return moveTo(kSwitchChild);
        case NavKey::Right:
        case NavKey::Down: return stay();
        case NavKey::Up: return visible.isEmpty() ? stay() : moveTo(last);
        default: return {f, Action::PassOn};
        }
    }

    // On a feature. One that is no longer visible counts as before the first.
    const int i = int(visible.indexOf(f.focused));
    const int count = int(visible.size());
    switch (key) {
    case NavKey::Right: return (i >= 0 && i + 1 < count) ? moveTo(visible.at(i + 1)) : stay();
    case NavKey::Left: return (i >= 1) ? moveTo(visible.at(i - 1)) : stay();
    // Rows hold four. From index 1 of [1, 2, 3], i + 4 = 5 is past the end, so Down goes to the
    // exit corner. Up needs i ≥ 4, which means a fifth feature.
    case NavKey::Down: return (i >= 0 && i + 4 < count) ? moveTo(visible.at(i + 4)) : moveTo(kExit);
    case NavKey::Up: return (i >= 4) ? moveTo(visible.at(i - 4)) : stay();
    default: return {f, Action::PassOn};
    }
}
