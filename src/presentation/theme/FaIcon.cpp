/*
 * Turns code points into one-character strings drawn in one of three icon font families. paint
 * sizes the font from the rect's height and shrinks it when the glyph is too wide. pixmap and the
 * icon engine both render through paint, and the engine does so at whatever size Qt asks for.
 */
#include "presentation/theme/FaIcon.h"

#include "presentation/theme/MyThemApp.h"

#include <QFontMetricsF>
#include <QIconEngine>
#include <QPainter>

namespace {

class GlyphIconEngine final : public QIconEngine {
public:
    GlyphIconEngine(char32_t codePoint, FaIcon::Style style, const QColor &color)
        : m_codePoint(codePoint), m_style(style), m_color(color)
    {
    }

    // Draws through FaIcon::paint in the stored colour. A disabled icon keeps 40% of that colour's
    // alpha.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = m_color;
        if (mode == QIcon::Disabled) color.setAlphaF(color.alphaF() * 0.4);
        FaIcon::paint(*painter, rect, m_codePoint, m_style, color);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The pixmap is sized in device pixels and tagged with `scale`, while painting uses
        // logical coordinates. For example, 24×24 at scale 2 gives a 48×48 pixmap.
        QPixmap pm((QSizeF(size) * scale).toSize());
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    // Each copy carries its own code point, style and colour.
    QIconEngine *clone() const override { return new GlyphIconEngine(m_codePoint, m_style, m_color); }

private:
    char32_t m_codePoint;
    FaIcon::Style m_style;
    QColor m_color;
};

} // namespace

QFont FaIcon::font(Style style, qreal pixelSize)
{
    QFont f;
    switch (style) {
    case Style::Solid:
        f.setFamily(MyThemApp::faSolidFamily());
        // Solid asks for the Solid style name and Black weight, Regular for Regular and Normal,
        // and Brands gives no style name.
        f.setStyleName(QStringLiteral("Solid"));
        f.setWeight(QFont::Black);
        break;
    case Style::Regular:
        f.setFamily(MyThemApp::faRegularFamily());
        f.setStyleName(QStringLiteral("Regular"));
        f.setWeight(QFont::Normal);
        break;
    case Style::Brands:
        f.setFamily(MyThemApp::faBrandsFamily());
        f.setWeight(QFont::Normal);
        break;
    }
    // The pixel size is rounded and at least 1.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Takes one UCS-4 code point, so a code point above the basic plane becomes a surrogate pair.
QString FaIcon::text(char32_t codePoint) { return QString::fromUcs4(&codePoint, 1); }

void FaIcon::paint(QPainter &painter, const QRectF &rect, char32_t codePoint, Style style, const QColor &color,
                   Qt::Alignment alignment)
{
    // An empty rect draws nothing.
    if (rect.isEmpty()) return;
    const QString glyph = text(codePoint);
    QFont f = font(style, rect.height());
    // Wide glyphs shrink so that they stay inside the rect.
    const qreal advance = QFontMetricsF(f).horizontalAdvance(glyph);
    // The height is scaled by width over advance. A glyph 25 px wide at 20 px in a 20 px wide rect
    // is redrawn at 16 px.
    if (advance > rect.width() && advance > 0) f = font(style, rect.height() * rect.width() / advance);
    // Saving and restoring leaves the caller's font, pen and hints untouched.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(f);
    painter.setPen(color);
    painter.drawText(rect, int(alignment) | Qt::TextSingleLine, glyph);
    painter.restore();
}

QPixmap FaIcon::pixmap(char32_t codePoint, Style style, int size, const QColor &color, qreal devicePixelRatio)
{
    // A ratio of zero or below is treated as 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap pm(QSize(size, size) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(p, QRectF(0, 0, size, size), codePoint, style, color);
    return pm;
}

QIcon FaIcon::icon(char32_t codePoint, Style style, const QColor &color)
{
    return QIcon(new GlyphIconEngine(codePoint, style, color));
}
