#pragma once
#include "platform/ui/Keys.h"

#include <array>

// The remote-control focus of the favourites and continue-watching screens: the header's back
// button, a sidebar of sections (zone 1) and the current section's grid or list (zone 2). Each
// section keeps its own current item while the sections are switched. Every key is taken.
struct SectionGridFocus {
    static constexpr int kMaxSections = 3;

    struct Model {
        int zone = 1;
        int section = 0;
        bool appBarFocused = false;
        int appBarIndex = 0;
        std::array<int, kMaxSections> index{0, 0, 0};
        // Of the screen as it is now: the sections shown, the current section's columns and items.
        int sectionCount = 1;
        int columns = 1;
        int count = 0;

        int current() const { return index[size_t(section)]; }
        bool operator==(const Model &) const = default;
    };
    enum class Action {
        Handled,        // taken; the position may have changed
        ContentMoved,   // the current item moved: keep it in view
        EnteredContent, // the sidebar gave the focus to the content
        Select,         // OK on the current item
        Back,           // leave the screen
    };
    struct Result {
        Model model;
        Action action = Action::Handled;
    };

    // `key` is already normalised, so Right is forward in reading order.
    static Result next(Model model, NavKey key);
};
