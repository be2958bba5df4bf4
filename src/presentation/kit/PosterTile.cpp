#include "presentation/kit/PosterTile.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>

namespace PosterTile {

namespace {
QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(float(std::clamp<qreal>(alpha, 0, 1) * c.alphaF()));
    return c;
}
} // namespace

QFont nameFont(bool selected) { return MyThemApp::font(kNameSize, selected ? QFont::Bold : QFont::Normal); }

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
    QTextLine second = first.isValid() ? layout.createLine() : QTextLine();
    if (second.isValid()) second.setLineWidth(width);
    layout.endLayout();
    if (!first.isValid()) return {};
    const QString head = name.mid(first.textStart(), first.textLength()).trimmed();
    if (!second.isValid()) return head;
    // The second line takes the rest, cut with an ellipsis when it is longer.
    const QString rest = name.mid(second.textStart()).trimmed();
    return head + QLatin1Char('\n') + fm.elidedText(rest, Qt::ElideRight, width);
}

Name makeName(const QString &fitted, bool selected, qreal width, bool rightToLeft)
{
    Name name;
    name.font = nameFont(selected);
    if (fitted.isEmpty()) return name;
    const QFontMetricsF fm(name.font);
    const QStringList lines = fitted.split(QLatin1Char('\n'));
    name.count = int(std::min<qsizetype>(2, lines.size()));
    // As drawText lays lines out: each after the leading, on a whole pixel; the block on the
    // bottom of a room of lineSpacing() per line.
    const qreal leading = fm.leading();
    qreal tops[2] = {};
    qreal height = 0;
    for (int i = 0; i < name.count; ++i) {
        height = std::ceil(height + leading);
        tops[i] = height;
        height += fm.height();
    }
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    for (int i = 0; i < name.count; ++i) {
        QStaticText &line = name.lines[i];
        line.setTextFormat(Qt::PlainText);
        line.setTextOption(option);
        line.setText(lines.at(i));
        line.prepare(QTransform(), name.font);
        const qreal x = (width - fm.horizontalAdvance(lines.at(i))) / 2;
        name.at[i] = QPointF(x, tops[i] - height);
    }
    return name;
}

QImage roundedPicture(const QImage &picture)
{
    if (picture.isNull()) return {};
    const qreal dpr = picture.devicePixelRatio();
    QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(QPointF(), QSizeF(picture.size()) / dpr), kPictureRadius, kPictureRadius);
    p.setClipPath(rounded);
    p.drawImage(0, 0, picture);
    p.end();
    return out;
}

QRectF pictureRect(const QRectF &box) { return box.adjusted(kBorder, kBorder, -kBorder, -kBorder); }

qreal nameWidth(const QRectF &box) { return pictureRect(box).width() - 2 * kNameInset; }

namespace {
// A picture of the decor's size, transparent, with a painter whose origin is the top-left corner
// of the picture rectangle.
QPixmap decorLayer(QSizeF inner, qreal dpr, const std::function<void(QPainter &)> &draw)
{
    const QSize logical(int(std::ceil(inner.width())) + 2 * kDecorMargin, int(std::ceil(inner.height())) + 2 * kDecorMargin);
    QPixmap out(logical * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kDecorMargin, kDecorMargin);
    draw(p);
    p.end();
    return out;
}

void drawDecor(QPainter &p, const QRectF &inner, const QPixmap &layer, qreal opacity)
{
    if (opacity <= 0 || layer.isNull()) return;
    // Whole pixels from the picture's corner, so the looks sit exactly where the picture does.
    p.setOpacity(std::min<qreal>(1, opacity));
    p.drawPixmap(inner.topLeft() - QPointF(kDecorMargin, kDecorMargin), layer);
    p.setOpacity(1);
}
} // namespace

Decor makeDecor(QSizeF boxSize, qreal dpr)
{
    Decor d;
    d.box = boxSize;
    d.devicePixelRatio = dpr;
    if (boxSize.isEmpty()) return d;
    // In the layers' coordinates the picture rectangle starts at the origin.
    const QRectF box(QPointF(-kBorder, -kBorder), boxSize);
    const QRectF inner = pictureRect(box);
    QPainterPath frame;
    frame.addRoundedRect(box, kFrameRadius, kFrameRadius);
    QPainterPath rounded;
    rounded.addRoundedRect(inner, kPictureRadius, kPictureRadius);
    const QRectF ring = box.adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2);

    // The red glow of the focused tile, outside its frame.
    d.glow = decorLayer(inner.size(), dpr, [&](QPainter &p) {
        QColor glow = MyThemApp::focusRing();
        p.setBrush(Qt::NoBrush);
        for (int i = 4; i >= 1; --i) {
            glow.setAlphaF(float(0.09 * (5 - i) / 4.0));
            p.setPen(QPen(glow, kBorder + i * 2.5));
            p.drawPath(frame);
        }
    });
    d.placeholder = decorLayer(inner.size(), dpr, [&](QPainter &p) { p.fillPath(rounded, MyThemApp::surfaceDim()); });
    // The selected tile's shade, transparent at the top to red at the bottom.
    d.shade = decorLayer(inner.size(), dpr, [&](QPainter &p) {
        QLinearGradient shade(inner.topLeft(), inner.bottomLeft());
        shade.setColorAt(0, Qt::transparent);
        shade.setColorAt(1, withAlpha(MyThemApp::primary(), 0.8));
        p.fillPath(rounded, shade);
    });
    // The ring: faint red on a selected tile, bright red on the focused one.
    d.faintRing = decorLayer(inner.size(), dpr, [&](QPainter &p) {
        p.setPen(QPen(withAlpha(MyThemApp::primary(), 0.5), kBorder));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(ring, kFrameRadius, kFrameRadius);
    });
    d.focusTop = decorLayer(inner.size(), dpr, [&](QPainter &p) {
        p.setPen(QPen(MyThemApp::focusRing(), kBorder));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(ring, kFrameRadius, kFrameRadius);
        // The play badge in the top-right corner.
        const QRectF badge(inner.right() - 6 - kBadge, inner.top() + 6, kBadge, kBadge);
        p.setPen(Qt::NoPen);
        p.setBrush(MyThemApp::focusRing());
        p.drawEllipse(badge);
        FaIcon::paint(p, badge.adjusted(6.5, 6, -5, -6), FaIcon::kPlay, FaIcon::Style::Solid, Qt::white);
    });
    return d;
}

void paint(QPainter &p, const QRectF &box, const Name &name, Picture state, const QPixmap &picture,
           char32_t fallbackIcon, qreal spinnerTurn, Look look, const Decor &decor)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = pictureRect(box);

    drawDecor(p, inner, decor.glow, look.focused);

    // No clip path while painting: path clips are slow on the raster engine, and a grid draws
    // a screenful of tiles at every scroll step. The picture comes with its corners already round.
    if (state == Picture::Ready && !picture.isNull()) {
        p.drawPixmap(inner.topLeft(), picture);
    } else {
        drawDecor(p, inner, decor.placeholder, 1);
        if (state == Picture::Loading) {
            const QRectF arc(inner.center() - QPointF(10, 10), QSizeF(20, 20));
            p.setPen(QPen(MyThemApp::progress(), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(arc, int(-spinnerTurn * 360 * 16), 270 * 16);
        } else {
            const QRectF icon(inner.center() - QPointF(kFallbackSize / 2.0, kFallbackSize / 2.0),
                              QSizeF(kFallbackSize, kFallbackSize));
            FaIcon::paint(p, icon, fallbackIcon, FaIcon::Style::Solid, MyThemApp::muted());
        }
    }

    drawDecor(p, inner, decor.shade, look.selected);

    if (name.count > 0) {
        const bool bold = look.selected >= 0.5;
        p.setFont(name.font);
        p.setPen(bold ? QColor(Qt::white) : MyThemApp::whiteAt(0.7));
        const QPointF corner(inner.left() + kNameInset, inner.bottom() - kNameInset);
        for (int i = 0; i < name.count; ++i) p.drawStaticText(corner + name.at[i], name.lines[i]);
    }

    drawDecor(p, inner, decor.faintRing, look.selected * (1 - look.focused));
    drawDecor(p, inner, decor.focusTop, look.focused);
    p.restore();
}

} // namespace PosterTile
