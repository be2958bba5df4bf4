/*
 * Paints the favourites and continue-watching entries straight onto a QPainter. A poster is its
 * picture, a loading arc or the fallback icon, clipped to a rounded shape, with a caption chosen
 * by whether the entry has progress. A poster also gets a ring whose colour and width follow
 * selection and focus, and a play badge. A channel row is an icon and one elided line. Both share
 * a layered focus glow drawn before the fill. Poster titles go through a TextFit cache when one is
 * given, or are fitted afresh on each paint.
 */
#include "presentation/kit/SectionPosterTile.h"

#include "presentation/kit/TextFit.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextOption>
#include <algorithm>

namespace {
constexpr qreal kRadius = 12;
constexpr char32_t kPlay = 0xf04b;
constexpr char32_t kTv = 0xf26c;

// Strokes the same path four times, widest and faintest first; at focus 1 the widths are 10, 7.5,
// 5 and 2.5 with alphas 0.0225, 0.045, 0.0675 and 0.09.
void paintGlow(QPainter &p, const QPainterPath &shape, qreal focus)
{
    if (focus <= 0) return;
    QColor glow = MyThemApp::focusRing();
    for (int i = 4; i >= 1; --i) {
        glow.setAlphaF(float(0.09 * focus * (5 - i) / 4.0));
        p.setPen(QPen(glow, i * 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
}

// Cut with an ellipsis until it fits in the lines of `box`.
QString fitted(TextFit *fits, const QFont &font, const QRectF &box, const QString &text)
{
    return fits ? fits->wrapped(text, font, box.size()) : TextFit::fitWrapped(text, font, box.size());
}
} // namespace

qreal SectionPosterTile::watchedFraction(double position, double duration)
{
    // The negated tests also turn away NaN, and they leave out a zero or negative duration before
    // the division.
    if (!(duration > 0) || !(position > 0)) return 0;
    // Example: position 1800 over duration 1200 gives 1.5, held to 1.
    return std::clamp(position / duration, 0.0, 1.0);
}

void SectionPosterTile::paintPoster(QPainter &p, const QRectF &box, const PosterTileData &data, const QPixmap &picture,
                             const Look &look, TextFit *fits)
{
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    // The glow goes down before the fill, so the fill covers the inner half of each stroke and
    // only the outer halves show.
    paintGlow(p, shape, look.focus);
    p.fillPath(shape, MyThemApp::card());
    p.save();
    // The picture and caption are clipped to the rounded shape; the restore at the end of the
    // caption lifts the clip, so the ring stroke is not cut in half.
    p.setClipPath(shape);
    // A ready state with a null pixmap falls through to the fallback icon.
    if (look.picture == Picture::shown && !picture.isNull()) {
        p.drawPixmap(box.topLeft(), picture);
    } else if (look.picture == Picture::loading) {
        const QRectF arc(box.center() - QPointF(11, 11), QSizeF(22, 22));
        p.setPen(QPen(MyThemApp::primary(), 2.5, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree; a negative start makes a growing turn go
        // clockwise, and the span is three quarters of a circle.
        p.drawArc(arc, int(-look.spinnerTurn * 360 * 16), 270 * 16);
    } else {
        // This 36 px box is centred 12 px above the tile's centre, which leaves room for the
        // caption.
        const QRectF icon(box.center() - QPointF(18, 30), QSizeF(36, 36));
        FaIcon::paint(p, icon, look.icon, FaIcon::Style::Solid, MyThemApp::whiteAt(0.35));
    }

    if (data.progress) {
        // Continue-watching: a gradient caption with the title over a thin progress bar.
        QFont font = MyThemApp::font(11, look.selected ? QFont::Bold : QFont::Normal);
        const QFontMetricsF fm(font);
        const qreal textH = 2 * fm.height();
        // From top to bottom: an 8 px pad, two text lines, a 5 px gap, the 3 px bar and a 6 px
        // pad; with a line height of 14 the caption is 50 high.
        const qreal captionH = 8 + textH + 5 + 3 + 6;
        const QRectF caption(box.left(), box.bottom() - captionH, box.width(), captionH);
        QLinearGradient shade(caption.topLeft(), caption.bottomLeft());
        shade.setColorAt(0, QColor(Qt::transparent));
        shade.setColorAt(1, QColor::fromRgba(MyThemApp::kScrimEdge));
        p.fillRect(caption, shade);
        const QRectF text(caption.left() + 8, caption.top() + 8, caption.width() - 16, textH);
        p.setFont(font);
        p.setPen(look.selected ? QColor(Qt::white) : MyThemApp::whiteAt(0.7));
        // AlignAbsolute keeps AlignRight on the right in right-to-left text; bottom alignment puts
        // a one-line title just above the bar.
        QTextOption option(Qt::AlignAbsolute | (look.rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        p.drawText(text, fitted(fits, font, text, data.title), option);
        const QRectF bar(caption.left() + 8, text.bottom() + 5, caption.width() - 16, 3);
        QPainterPath track;
        track.addRoundedRect(bar, 2, 2);
        p.fillPath(track, MyThemApp::whiteAt(0.24));
        const qreal share = watchedFraction(data.progress->first, data.progress->second);
        if (share > 0) {
            const qreal w = bar.width() * share;
            // In right-to-left the bar fills from the right: a bar 100 wide at share 0.25 fills 25
            // px ending at its right edge.
            const QRectF watched(look.rtl ? bar.right() - w : bar.left(), bar.top(), w, bar.height());
            QPainterPath part;
            part.addRoundedRect(watched, 2, 2);
            p.fillPath(part, MyThemApp::progress());
        }
    } else {
        // Favourites: a dark caption with the title in at most two lines.
        const QFont font = MyThemApp::font(13, QFont::Bold);
        const QFontMetricsF fm(font);
        // Two lines plus 6 px above and below, matching the inset of the text box.
        const qreal captionH = 2 * fm.height() + 12;
        const QRectF caption(box.left(), box.bottom() - captionH, box.width(), captionH);
        p.fillRect(caption, MyThemApp::captionShade());
        const QRectF text = caption.adjusted(8, 6, -8, -6);
        p.setFont(font);
        p.setPen(Qt::white);
        QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        p.drawText(text, fitted(fits, font, text, data.title), option);
    }
    p.restore();

    QColor ring = MyThemApp::whiteAt(0.08);
    qreal width = 1;
    if (look.selected) {
        ring = MyThemApp::primary();
        ring.setAlphaF(0.6f);
        width = 1.5;
    }
    // Focus overrides the selected tint; its width grows with the level, so focus 0.5 gives a 2 px
    // ring.
    if (look.focus > 0) {
        ring = MyThemApp::focusRing();
        width = 1 + 2 * look.focus;
    }
    p.setPen(QPen(ring, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    // During a focus fade the badge appears all at once when the level passes half.
    if (look.focus > 0.5) {
        // The play badge in the top right corner in both directions, as on the catalogue grid.
        const qreal d = 26;
        // A 26 px circle 8 px in from the top-right corner, not mirrored for right-to-left.
        const QRectF badge(box.right() - 8 - d, box.top() + 8, d, d);
        p.setPen(Qt::NoPen);
        p.setBrush(MyThemApp::focusRing());
        p.drawEllipse(badge);
        FaIcon::paint(p, badge.adjusted(8, 7, -7, -7), kPlay, FaIcon::Style::Solid, Qt::white);
    }
}

void SectionPosterTile::paintChannelRow(QPainter &p, const QRectF &box, const QString &name, const Look &look)
{
    QPainterPath shape;
    shape.addRoundedRect(box, 12, 12);
    paintGlow(p, shape, look.focus);
    QColor fill = MyThemApp::card();
    if (look.selected) {
        fill = MyThemApp::primary();
        fill.setAlphaF(0.22f);
    }
    // The card goes first, so the 0.22 alpha selected tint is laid over it; when not selected the
    // same card colour is filled twice.
    p.fillPath(shape, MyThemApp::card());
    p.fillPath(shape, fill);
    const qreal icon = 16;
    // The 16 px icon sits 16 px in from the leading edge, mirrored for right-to-left.
    const QRectF iconBox(look.rtl ? box.right() - 16 - icon : box.left() + 16, box.center().y() - icon / 2, icon, icon);
    FaIcon::paint(p, iconBox, look.focus > 0.5 ? kPlay : kTv, FaIcon::Style::Solid,
                  look.selected ? QColor(Qt::white) : MyThemApp::whiteAt(0.5));
    // The text fills the room between the icon (12 px gap) and the far edge (16 px margin); in a
    // narrow box this width can be negative, so the elide width is held at 0 or more.
    const QRectF text = look.rtl ? QRectF(box.left() + 16, box.top(), iconBox.left() - 12 - box.left() - 16, box.height())
                                 : QRectF(iconBox.right() + 12, box.top(), box.right() - 16 - iconBox.right() - 12, box.height());
    p.setFont(MyThemApp::font(15, look.selected ? QFont::Bold : QFont::Medium));
    p.setPen(look.selected ? QColor(Qt::white) : MyThemApp::dimmedWhite());
    const QFontMetricsF fm(p.font());
    p.drawText(text, int(Qt::AlignAbsolute | (look.rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter),
               fm.elidedText(name, Qt::ElideRight, std::max<qreal>(0, text.width())));
    if (look.focus > 0 || look.selected) {
        QColor ring = look.focus > 0 ? MyThemApp::focusRing() : MyThemApp::primary();
        // A ring is drawn only when the row is focused or selected: 1 px in the primary colour, or
        // 1 + 1.5 × focus in the focus colour.
        p.setPen(QPen(ring, look.focus > 0 ? 1 + 1.5 * look.focus : 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
}
