#include "presentation/screens/details/DetailsScrollArea.h"

#include "presentation/widgets/KeylessScrollArea.h"

// Builds the details pages' scroll area with no frame and no bars, its content resized with the
// viewport, and both the area and its content painted transparent so the page behind shows
// through.
QScrollArea *detailsScrollArea(QWidget *parent)
{
    auto *area = new KeylessScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    return area;
}
