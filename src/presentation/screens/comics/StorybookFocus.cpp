/*
 * Maps remote-control keys to what the storybook viewer does, for its three targets: close,
 * previous page and next page. next turns a key, the focus, the page and the total into a new
 * focus and an action. afterPageChange moves the focus off a page button that the new page hides.
 */
#include "presentation/screens/comics/StorybookFocus.h"

StorybookFocus::Result StorybookFocus::next(int index, int page, int total, NavKey key)
{
    if (key == NavKey::Back) return {index, Action::Close};
    if (index == Close) {
        switch (key) {
        case NavKey::Right: return {index, Action::GoTo, page + 1};
        case NavKey::Left: return {index, Action::GoTo, page - 1};
        case NavKey::Down:
            if (total < 1) return {index, Action::Handled};
            // Down from the close button goes to Next while there is a later page, else to
            // Previous.
            return {page < total ? Next : Previous, Action::Handled};
        case NavKey::Activate: return {index, Action::Close};
        default: return {index, Action::PassOn};
        }
    }
    switch (key) {
    case NavKey::Left:
    case NavKey::Right: {
        const int other = index == Previous ? Next : Previous;
        // Previous shows from page 2 on, and Next before the last page. At page 3 of 3, Right from
        // Previous finds Next hidden, so the focus stays on Previous.
        const bool shown = other == Previous ? page >= 2 : page < total;
        return {shown ? other : index, Action::Handled};
    }
    case NavKey::Up: return {Close, Action::Handled};
    case NavKey::Activate: return {index, Action::GoTo, index == Previous ? page - 1 : page + 1};
    default: return {index, Action::PassOn};
    }
}

int StorybookFocus::afterPageChange(int index, int page, int total)
{
    if (index == Previous && page <= 1) return page < total ? Next : Close;
    if (index == Next && page >= total) return page > 1 ? Previous : Close;
    return index;
}
