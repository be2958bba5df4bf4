#pragma once
#include <QString>

class QLabel;
class QWidget;

// A section heading of the details pages: small grey bold text with wide letter spacing.
QLabel *detailsHeading(QWidget *parent);
// Sets a heading's text; the wide spacing is left out for Arabic, whose letters join.
void setHeadingText(QLabel *heading, const QString &text);
// A paragraph of the details pages (plot, overview): white at 70 %, wrapping, never rich text.
QLabel *detailsParagraph(QWidget *parent);
