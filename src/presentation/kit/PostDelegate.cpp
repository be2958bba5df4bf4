/*
 * Paints one post tile. It draws a glow scaled by the focus level, then the card. Inside the
 * rounded card it draws the cached picture, a spinner or a newspaper icon, and a shaded caption
 * with the title over its bottom edge. Last comes a ring whose colour and width follow the focus.
 */
#include "presentation/kit/PostDelegate.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

namespace {
constexpr qreal kRadius = 14;
constexpr char32_t kNewspaper = 0xf1ea;
} // namespace

QString PostDelegate::pictureUrl(int index) const
{
    // An out-of-range index or a post without a photo gives an empty address, which PictureCache
    // reports as missing.
    if (index < 0 || index >= m_posts.size()) return {};
    return m_posts.at(index).photo.value_or(QString());
}

void PostDelegate::begin(QPainter &p, QSizeF, qreal) { p.setRenderHint(QPainter::Antialiasing); }

void PostDelegate::paint(QPainter &p, const TileLook &tile)
{
    // paint relies on tile.index being in range.
    const TelegramPost &post = m_posts.at(tile.index);
    const QRectF &box = tile.box;
    const qreal look = tile.focusLevel;
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    if (look > 0) {
        QColor glow = MyThemApp::focusRing();
        // Five strokes from widest to narrowest: at full focus, i = 5 is 12.5 px wide at alpha
        // 0.016, and i = 1 is 2.5 px at alpha 0.08, so the glow thickens towards the edge.
        for (int i = 5; i >= 1; --i) {
            glow.setAlphaF(float(0.08 * look * (6 - i) / 5.0));
            p.setPen(QPen(glow, i * 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape);
        }
    }
    // Filled after the glow so the card covers the strokes' inner halves and the glow shows only
    // outside.
    p.fillPath(shape, MyThemApp::card());
    p.save();
    p.setClipPath(shape);
    // A ready state with a null pixmap skips both branches below and shows the newspaper icon.
    if (tile.picture == PictureCache::State::ready && !tile.pixmap.isNull()) {
        p.drawPixmap(box.topLeft(), tile.pixmap);
    } else if (tile.picture == PictureCache::State::loading) {
        // A small turning arc while the picture loads.
        const QRectF arc(box.center() - QPointF(12, 12), QSizeF(24, 24));
        p.setPen(QPen(MyThemApp::primary(), 2.5, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree; the start turns clockwise as spinnerTurn grows,
        // and the 270-degree span leaves a quarter gap.
        p.drawArc(arc, int(-tile.spinnerTurn * 360 * 16), 270 * 16);
    } else {
        // The 48 px icon spans 40 px above the centre to 8 px below it, so it sits 16 px above the
        // centre, clear of the caption.
        const QRectF icon(box.center() - QPointF(24, 40), QSizeF(48, 48));
        FaIcon::paint(p, icon, kNewspaper, FaIcon::Style::Regular, MyThemApp::whiteAt(0.5));
    }
    // Caption over the bottom edge: the title, at most two lines.
    const QFont font = MyThemApp::font(15, QFont::Bold);
    p.setFont(font);
    const QFontMetricsF fm(font);
    // Room for two lines plus the 8 px above and below that the text rectangle takes off again.
    const qreal captionHeight = 2 * fm.height() + 16;
    const QRectF caption(box.left(), box.bottom() - captionHeight, box.width(), captionHeight);
    p.fillRect(caption, MyThemApp::captionShade());
    p.setPen(Qt::white);
    const QRectF text = caption.adjusted(10, 8, -10, -8);
    QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p.drawText(text, m_fits.wrapped(post.title, font, text.size()), option);
    p.restore();
    // Drawn after restore(): under the clip the stroke would lose its outer half. The width is 1
    // px at rest and 3 px fully focused.
    const QColor ring = look > 0 ? MyThemApp::focusRing() : MyThemApp::whiteAt(0.08);
    p.setPen(QPen(ring, look > 0 ? 1 + 2 * look : 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}
