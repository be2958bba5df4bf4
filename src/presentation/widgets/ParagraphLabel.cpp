#include "presentation/widgets/ParagraphLabel.h"

#include <QPainter>
#include <QStyle>

namespace {

// The paragraph's own direction by its first strong letter; the page's when it has none.
Qt::LayoutDirection directionOf(const QString &paragraph, Qt::LayoutDirection page)
{
    for (const QChar c : paragraph) {
        switch (c.direction()) {
        case QChar::DirL: return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL: return Qt::RightToLeft;
        default: break;
        }
    }
    return page;
}

} // namespace

ParagraphLabel::ParagraphLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void ParagraphLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect area = contentsRect();
    // The page's side, fixed before the painter's direction changes per paragraph.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::AlignAbsolute;
    const int flags = int((align & ~Qt::AlignVertical_Mask) | Qt::AlignTop) | Qt::TextWordWrap;
    const QFontMetrics fm(font());
    const QStringList paragraphs = text().split(QLatin1Char('\n'));
    QList<int> heights;
    // Paragraphs are as far apart as the label's own lines.
    const int leading = fm.leading();
    int total = -leading;
    for (const QString &paragraph : paragraphs) {
        // An empty paragraph still takes its line, as in the label's own layout.
        const QString measured = paragraph.isEmpty() ? QStringLiteral(" ") : paragraph;
        heights << fm.boundingRect(QRect(0, 0, area.width(), QWIDGETSIZE_MAX), flags, measured).height();
        total += heights.last() + leading;
    }
    int y = area.top();
    if (align & Qt::AlignBottom) y = area.bottom() + 1 - total;
    else if (align & Qt::AlignVCenter) y = area.top() + (area.height() - total) / 2;
    for (int i = 0; i < paragraphs.size(); ++i) {
        p.setLayoutDirection(directionOf(paragraphs.at(i), layoutDirection()));
        style()->drawItemText(&p, QRect(area.left(), y, area.width(), heights.at(i)), flags, palette(), isEnabled(),
                              paragraphs.at(i), foregroundRole());
        y += heights.at(i) + leading;
    }
}
