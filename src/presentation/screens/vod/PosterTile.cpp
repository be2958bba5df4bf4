/*
 * Draws one poster tile of a catalogue grid and prepares the name it shows. fitName breaks a name
 * into at most two lines at the width nameWidth gives for the same box, and it should be given the
 * same bold flag paint will use, so the measured text fits the painted box. paint stacks its
 * layers in a fixed order: the focus glow outside the frame, then the clipped picture area
 * (picture, spinner or fallback icon), the selection shade and the name, and last the rings and
 * play badge. look.selected and look.focused scale the alpha of these layers, so a tile can fade
 * between plain, selected and focused.
 */
#include "presentation/screens/vod/PosterTile.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>

namespace PosterTile {

namespace {
// Scales the colour's own alpha by the clamped factor instead of replacing it, so 0.5 on a
// half-opaque colour gives 0.25; the result is never more opaque than the input.
QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(float(std::clamp<qreal>(alpha, 0, 1) * c.alphaF()));
    return c;
}
} // namespace

QFont nameFont(bool selected) { return MyThemApp::font(kNameSize, selected ? QFont::Bold : QFont::Normal); }

// Empty text is returned for an empty name or a width of zero or less. Only two lines are ever
// created, with word wrapping that falls back to breaking inside a word.
QString fitName(const QString &name, bool selected, qreal width)
{
    if (name.isEmpty() || width <= 0) return {};
    const QFont font = nameFont(selected);
    const QFontMetricsF fm(font);
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (first.isValid()) first.setLineWidth(width);
    // A second line is only asked for when the first exists; its validity then tells whether any
    // text overflowed the first line.
    QTextLine second = first.isValid() ? layout.createLine() : QTextLine();
    if (second.isValid()) second.setLineWidth(width);
    layout.endLayout();
    if (!first.isValid()) return {};
    // Trimmed so the space at the break does not end the first line or start the second.
    const QString head = name.mid(first.textStart(), first.textLength()).trimmed();
    if (!second.isValid()) return head;
    // The second line takes the rest, cut with an ellipsis when it is longer.
    const QString rest = name.mid(second.textStart()).trimmed();
    // Everything after the first line is squeezed onto one line, so a name that would need three
    // lines shows its end elided on the second.
    return head + QLatin1Char('\n') + fm.elidedText(rest, Qt::ElideRight, width);
}

// Insets the box by kBorder on every side, leaving the band the rings are stroked into.
QRectF pictureRect(const QRectF &box) { return box.adjusted(kBorder, kBorder, -kBorder, -kBorder); }

// Equals the width of the name's text box in paint, so a string fitted at this width is not
// wrapped again when drawn.
qreal nameWidth(const QRectF &box) { return pictureRect(box).width() - 2 * kNameInset; }

void paint(QPainter &p, const QRectF &box, const QString &shownName, Picture state, const QPixmap &picture,
           char32_t fallbackIcon, qreal spinnerTurn, Look look)
{
    // Every pen, brush, font and clip change below is undone by the restore at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(box, kFrameRadius, kFrameRadius);

    // The red glow of the focused tile, outside its frame.
    if (look.focused > 0) {
        QColor glow = MyThemApp::focusRing();
        p.setBrush(Qt::NoBrush);
        // Four strokes of the frame, widest first (kBorder + 10) to narrowest (kBorder + 2.5),
        // with alpha rising from 0.0225 to 0.09 at full focus; the overlap makes the glow densest
        // near the frame. The glow is painted first, so the picture fill covers whatever falls
        // inside.
        for (int i = 4; i >= 1; --i) {
            glow.setAlphaF(float(0.09 * look.focused * (5 - i) / 4.0));
            p.setPen(QPen(glow, kBorder + i * 2.5));
            p.drawPath(frame);
        }
    }

    const QRectF inner = pictureRect(box);
    QPainterPath clip;
    clip.addRoundedRect(inner, kPictureRadius, kPictureRadius);
    p.fillPath(clip, MyThemApp::posterFill());
    // The clip keeps picture, spinner, shade and name inside the rounded corners; it is lifted
    // before the rings, which lie outside it.
    p.setClipPath(clip);
    // The pixmap is drawn at its own size from the top-left, not scaled; anything beyond the
    // picture area is clipped.
    if (state == Picture::Ready && !picture.isNull()) {
        p.drawPixmap(inner.topLeft(), picture);
    } else if (state == Picture::Loading) {
        const QRectF arc(inner.center() - QPointF(10, 10), QSizeF(20, 20));
        p.setPen(QPen(MyThemApp::progress(), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt angles are in sixteenths of a degree and grow counter-clockwise, so a spinnerTurn
        // going from 0 to 1 turns the 270 degree arc once clockwise.
        p.drawArc(arc, int(-spinnerTurn * 360 * 16), 270 * 16);
    } else {
        // Reached for any other state, and also for Ready with a null pixmap.
        const QRectF icon(inner.center() - QPointF(kFallbackSize / 2.0, kFallbackSize / 2.0),
                          QSizeF(kFallbackSize, kFallbackSize));
        FaIcon::paint(p, icon, fallbackIcon, FaIcon::Style::Solid, MyThemApp::mutedText());
    }

    // The selected tile's shade, transparent at the top to red at the bottom.
    if (look.selected > 0) {
        QLinearGradient shade(inner.topLeft(), inner.bottomLeft());
        shade.setColorAt(0, Qt::transparent);
        // At full selection the bottom edge reaches 80 percent of the primary colour's alpha.
        shade.setColorAt(1, withAlpha(MyThemApp::primary(), 0.8 * look.selected));
        p.fillRect(inner, shade);
    }

    if (!shownName.isEmpty()) {
        // Bold switches on at half selection; fitName must get the same flag for its measure to
        // match.
        const bool bold = look.selected >= 0.5;
        p.setFont(nameFont(bold));
        const QFontMetricsF fm(p.font());
        // The line count comes from the newline fitName inserts; the text box sits kNameInset
        // above the picture's bottom and is exactly that many line spacings tall.
        const qreal lines = shownName.contains(QLatin1Char('\n')) ? 2 : 1;
        const qreal h = lines * fm.lineSpacing();
        const QRectF text(inner.left() + kNameInset, inner.bottom() - kNameInset - h, inner.width() - 2 * kNameInset, h);
        p.setPen(bold ? QColor(Qt::white) : MyThemApp::whiteAt(0.7));
        p.drawText(text, Qt::AlignHCenter | Qt::AlignBottom, shownName);
    }
    p.setClipping(false);

    // The ring: faint red on a selected tile, bright red on the focused one.
    const qreal faint = look.selected * (1 - look.focused);
    if (faint > 0) {
        p.setPen(QPen(withAlpha(MyThemApp::primary(), 0.5 * faint), kBorder));
        p.setBrush(Qt::NoBrush);
        // Inset by half the border so a pen kBorder wide exactly fills the band between box and
        // picture area.
        p.drawRoundedRect(box.adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2), kFrameRadius, kFrameRadius);
    }
    if (look.focused > 0) {
        p.setPen(QPen(withAlpha(MyThemApp::focusRing(), look.focused), kBorder));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2), kFrameRadius, kFrameRadius);
        // The play badge in the top-right corner.
        const QRectF badge(inner.right() - 6 - kBadge, inner.top() + 6, kBadge, kBadge);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(MyThemApp::focusRing(), look.focused));
        p.drawEllipse(badge);
        FaIcon::paint(p, badge.adjusted(6.5, 6, -5, -6), FaIcon::kPlay, FaIcon::Style::Solid,
                      withAlpha(Qt::white, look.focused));
    }
    p.restore();
}

} // namespace PosterTile
