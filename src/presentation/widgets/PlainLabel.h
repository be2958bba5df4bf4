#pragma once
#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// A centred, wrapping label in `font` and `colour` whose text is never read as rich text: names
// and messages often come from the backend.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent);
// The same without centring or wrapping: one line laid out as its owner says.
QLabel *plainTextLabel(const QFont &font, const QColor &colour, QWidget *parent);
// Gives an existing label the same look: plain text in `font` and `colour`, never focused.
void setPlainLook(QLabel *label, const QFont &font, const QColor &colour);
