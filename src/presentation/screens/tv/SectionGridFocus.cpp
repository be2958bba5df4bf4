/*
 * Computes the next focus as a pure function of a model copy and one key, returning the new model
 * and an action for the screen to perform. Back always leaves. The app bar takes every key, the
 * sidebar steps through sections, and the content moves within the current section's grid.
 */
#include "presentation/screens/tv/SectionGridFocus.h"

SectionGridFocus::Result SectionGridFocus::next(Model m, NavKey key)
{
    using A = Action;
    if (key == NavKey::Back) return {m, A::Back};
    if (m.appBarFocused) {
        if (key == NavKey::Down) m.appBarFocused = false;
        else if (key == NavKey::Activate && m.appBarIndex == 0) return {m, A::Back};
        return {m, A::Handled};
    }
    if (m.zone == 1) {
        switch (key) {
        case NavKey::Up:
            if (m.section == 0) {
                m.appBarFocused = true;
                m.appBarIndex = 0;
            } else {
                --m.section;
            }
            return {m, A::Handled};
        case NavKey::Down:
            if (m.section + 1 < m.sectionCount) ++m.section;
            return {m, A::Handled};
        case NavKey::Right:
        case NavKey::Activate:
            if (m.sectionCount == 0) return {m, A::Handled};
            m.zone = 2;
            return {m, A::EnteredContent};
        default: return {m, A::Handled};
        }
    }
    // A column count of zero or less counts as one, so the division and modulo below never divide
    // by zero.
    const int c = m.columns > 0 ? m.columns : 1;
    int &i = m.index[size_t(m.section)];
    switch (key) {
    case NavKey::Left:
        // Left at a row's first column returns to the sidebar: with 5 columns, index 5 goes to
        // zone 1 and index 6 moves to 5.
        if (i % c == 0) {
            m.zone = 1;
            return {m, A::Handled};
        }
        --i;
        return {m, A::ContentMoved};
    case NavKey::Right:
        if (i >= m.count - 1 || (i + 1) % c == 0) return {m, A::Handled};
        ++i;
        return {m, A::ContentMoved};
    case NavKey::Up:
        if (i < c) {
            m.zone = 1;
            return {m, A::Handled};
        }
        i -= c;
        return {m, A::ContentMoved};
    case NavKey::Down:
        if (i + c >= m.count) return {m, A::Handled};
        i += c;
        return {m, A::ContentMoved};
    case NavKey::Activate: return {m, A::Select};
    default: return {m, A::Handled};
    }
}
