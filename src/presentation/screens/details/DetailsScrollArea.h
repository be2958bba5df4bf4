#pragma once

class QScrollArea;
class QWidget;

// A clear scroll area of the details pages (the page body, the season, episode and cast lists)
// without bars or keys of its own: the page moves it.
QScrollArea *detailsScrollArea(QWidget *parent);
