/*
 * Small helpers for the text of the details pages: factories for heading and paragraph labels, a
 * setter that picks a heading's letter spacing from its script, and start-side alignment taken
 * from a label's layout direction rather than from its text.
 */
#include "presentation/screens/details/DetailsHeading.h"

#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ParagraphLabel.h"
#include "presentation/widgets/PlainLabel.h"

#include <QLabel>

QLabel *detailsHeading(QWidget *parent)
{
    QLabel *label = plainTextLabel(MyThemApp::font(13, QFont::Bold), MyThemApp::muted(), parent);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

QLabel *detailsParagraph(QWidget *parent)
{
    // Each paragraph in the direction of its own text: plots often come in another language.
    auto *label = new ParagraphLabel(parent);
    setPlainLook(label, MyThemApp::font(16), MyThemApp::whiteAt(0.7));
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}

void setHeadingText(QLabel *heading, const QString &text)
{
    // A single Arabic character anywhere in the text is enough to drop the spacing to 0; any other
    // text gets 2 px of absolute spacing.
    bool joining = false;
    for (const QChar c : text)
        if (c.script() == QChar::Script_Arabic) joining = true;
    QFont font = heading->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, joining ? 0 : 2);
    heading->setFont(font);
    heading->setText(text);
}

void alignToStart(QLabel *label, Qt::Alignment vertical)
{
    // A null label is ignored, so callers may pass views that were never built.
    if (!label) return;
    const bool rtl = label->layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute keeps Left and Right literal instead of letting the direction swap them, so a
    // right-to-left label is explicitly set to Right.
    label->setAlignment(Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | vertical);
}
