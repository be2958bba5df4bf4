#pragma once
#include <QRect>
#include <QSize>
#include <Qt>

// Where the parts of a movie or series catalogue go: the app bar along the top, then from the
// start side the category panel of its fixed width, a 1 px divider and the grid in the rest.
struct VodCatalogueLayout {
    static constexpr int kGap = 10;
    static constexpr int kDivider = 1;

    QRect bar;
    QRect panel;
    QRect divider;
    QRect grid;

    static VodCatalogueLayout place(QSize size, int barHeight, int panelWidth, Qt::LayoutDirection direction);
};
