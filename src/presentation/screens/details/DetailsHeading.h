#pragma once
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

// A section heading of the details pages: small grey bold text with wide letter spacing.
QLabel *detailsHeading(QWidget *parent);
// Sets a heading's text; the wide spacing is left out for Arabic, whose letters join.
void setHeadingText(QLabel *heading, const QString &text);
// A paragraph of the details pages (plot, overview): white at 70 %, wrapping, never rich text.
QLabel *detailsParagraph(QWidget *parent);
// Puts a label's text on the start side of its own layout direction (a plain label otherwise
// follows the direction of its text, so an English name would sit on the left of an Arabic page).
void alignToStart(QLabel *label, Qt::Alignment vertical = Qt::AlignTop);
