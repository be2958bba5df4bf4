/*
 * A fixed-size episode card: a DetailsPicture set into the top 100 px, then "E" with the position,
 * then a title of up to two lines. setLook repaints only when the selected or focused state
 * changes. The focused state paints a glow with a bright edge, and the selected state alone paints
 * a faint edge. A tap calls m_onTap on a left-button release inside the card, and accepting the
 * press is what makes that release arrive here.
 */
#include "presentation/screens/details/EpisodeCard.h"

#include "presentation/screens/details/DetailsPicture.h"
#include "presentation/theme/MyThemApp.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {
constexpr char32_t kTv = 0xf26c;
// The picture sits 3 px inside the card, which leaves room for the edge drawn around the picture
// area.
constexpr int kInset = 3;
} // namespace

EpisodeCard::EpisodeCard(int position, QString title, QString picture, QWidget *parent)
    : QWidget(parent), m_position(position), m_title(std::move(title))
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    // This gives a 144×94 picture with a 10 px corner radius and the TV icon as its fallback.
    m_picture = new DetailsPicture(QSize(kWidth - 2 * kInset, kPictureHeight - 2 * kInset), 10, kTv, this);
    m_picture->move(kInset, kInset);
    m_picture->setAddress(picture);
}

QString EpisodeCard::numberText() const { return QStringLiteral("E%1").arg(m_position); }

void EpisodeCard::setLook(bool selected, bool focused)
{
    if (m_selected == selected && m_focused == focused) return;
    m_selected = selected;
    m_focused = focused;
    update();
}

void EpisodeCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Pulling the frame in 1 px keeps the outer half of the edge's pen inside the widget.
    const QRectF frame = QRectF(0, 0, kWidth, kPictureHeight).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(frame, 12, 12);
    if (m_focused) {
        QColor glow = MyThemApp::primary();
        glow.setAlphaF(0.35f);
        p.fillPath(path, glow);
        p.setPen(QPen(MyThemApp::detailsBrightRed(), 2.5));
        p.drawPath(path);
    } else if (m_selected) {
        QColor edge = MyThemApp::primary();
        edge.setAlphaF(0.5f);
        p.setPen(QPen(edge, 2));
        p.drawPath(path);
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute makes Left and Right literal, so the text sits on the side where reading
    // starts, chosen from the layout direction.
    const Qt::Alignment side = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    p.setFont(MyThemApp::font(13, QFont::Bold));
    p.setPen(m_selected ? MyThemApp::detailsBrightRed() : MyThemApp::whiteAt(0.7));
    p.drawText(QRect(2, kPictureHeight + 6, kWidth - 4, 18), Qt::AlignVCenter | side, numberText());
    // The title in at most two lines, the second cut with an ellipsis.
    const QFont font = MyThemApp::font(13);
    p.setFont(font);
    p.setPen(Qt::white);
    const QFontMetrics fm(font);
    QTextLayout layout(m_title, font);
    QTextOption option(side);
    option.setTextDirection(layoutDirection());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    int shownUntil = 0;
    int secondStart = 0;
    // Lines are laid out only until two exist: secondStart records where the second line begins
    // and shownUntil where it ends.
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(kWidth - 4);
        if (lines.size() == 1) secondStart = line.textStart();
        lines << m_title.mid(line.textStart(), line.textLength());
        shownUntil = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // When text remains past the second line, that line is rebuilt from everything after its start
    // and elided to the width. A three-line title shows its first line, then the rest cut with an
    // ellipsis.
    if (lines.size() == 2 && shownUntil < m_title.size())
        lines[1] = fm.elidedText(m_title.mid(secondStart), Qt::ElideRight, kWidth - 4);
    int y = kPictureHeight + 26;
    for (const QString &line : lines) {
        // Trimming drops the spaces left at the wrap points.
        p.drawText(QRect(2, y, kWidth - 4, fm.height()), Qt::AlignVCenter | side, line.trimmed());
        y += fm.height();
    }
}

void EpisodeCard::mousePressEvent(QMouseEvent *event)
{
    // Accepting the left press makes Qt send the matching release to this card.
    if (event->button() == Qt::LeftButton) event->accept();
    else QWidget::mousePressEvent(event);
}

void EpisodeCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts only inside the card, so dragging off before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        event->accept();
        m_onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
