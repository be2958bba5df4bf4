#pragma once
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

// Font Awesome 6 Free glyphs by code point, from the bundled fonts (MyThemApp::loadFonts).
class FaIcon final {
public:
    enum class Style { Solid, Regular, Brands };

    // A few glyphs the shared views use.
    static constexpr char32_t kXmark = 0xf00d;
    static constexpr char32_t kCheck = 0xf00c;
    static constexpr char32_t kCircleXmark = 0xf057;
    static constexpr char32_t kCircleCheck = 0xf058;
    static constexpr char32_t kPlay = 0xf04b;
    static constexpr char32_t kPause = 0xf04c;

    static QFont font(Style style, qreal pixelSize);
    static QString text(char32_t codePoint);

    // Draws the glyph as large as fits in `rect` (its em square follows the rect's height).
    static void paint(QPainter &painter, const QRectF &rect, char32_t codePoint, Style style, const QColor &color,
                      Qt::Alignment alignment = Qt::AlignCenter);
    static QPixmap pixmap(char32_t codePoint, Style style, int size, const QColor &color, qreal devicePixelRatio = 1.0);
    // Drawn afresh at every size asked for; disabled icons are dimmed.
    static QIcon icon(char32_t codePoint, Style style, const QColor &color);
};
