/*
 * Helpers that build or restyle QLabels to show plain text in a given font and colour; the
 * builders start from setPlainLook and add centring and wrapping.
 */
#include "presentation/widgets/PlainLabel.h"

#include <QLabel>

void setPlainLook(QLabel *label, const QFont &font, const QColor &colour)
{
    // Plain-text format shows markup-like text literally instead of parsing it.
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    label->setFont(font);
    QPalette pal = label->palette();
    // QLabel paints its text with the palette's WindowText role.
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

QLabel *plainTextLabel(const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    setPlainLook(label, font, colour);
    return label;
}

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    QLabel *label = plainTextLabel(font, colour, parent);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
