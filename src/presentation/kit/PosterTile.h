#pragma once
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QStaticText>
#include <QString>

class QPainter;

// One poster tile of the movie and series grids, drawn by the grid (which keeps no widget per
// tile): the picture covering the tile inside a rounded frame, a spinner while it loads or the
// fallback icon without one, the name at the bottom, and the selected and focused looks.
namespace PosterTile {

enum class Picture { Ready, Loading, Missing };

struct Look {
    // 0 to 1 while the look changes: 1 is fully selected (the red shade and a faint ring),
    // `focused` 1 adds the bright ring, the glow and the play badge.
    qreal selected = 0;
    qreal focused = 0;
};

constexpr qreal kFrameRadius = 10;
constexpr qreal kPictureRadius = 8;
constexpr qreal kBorder = 1.5;
constexpr int kNameSize = 11;
constexpr int kFallbackSize = 32;
constexpr int kBadge = 22;
constexpr qreal kNameInset = 8;

QFont nameFont(bool selected);
// The name cut to at most two lines of `width`, with an ellipsis when cut.
QString fitName(const QString &name, bool selected, qreal width);
// The name as a tile draws it, laid out once: a grid draws every name of a screenful at every
// step of a scroll, and laying out and shaping them each time was a fifth of its paint.
struct Name {
    QFont font;
    QStaticText lines[2];
    // Each line's top-left from the bottom-left corner of the name's room.
    QPointF at[2];
    int count = 0;
};
// `fitted` is fitName()'s text: its lines, each centred in `width`, the last on the bottom of
// the room, placed where QPainter::drawText would place them.
Name makeName(const QString &fitted, bool selected, qreal width, bool rightToLeft);

// The picture (already scaled to cover the tile) with its corners rounded, made once per picture
// (off the UI thread: it draws into an image only).
QImage roundedPicture(const QImage &picture);
// The rectangle the picture covers (inside the frame's border).
QRectF pictureRect(const QRectF &box);
// The width the name is fitted to.
qreal nameWidth(const QRectF &box);

// The selected and focused looks, the same on every tile of one size, drawn once as pictures:
// drawn as paths (wide antialiased strokes for the glow, a gradient fill for the shade) they
// cost milliseconds a tile, at every step of a scroll. Each picture covers the tile's picture
// rectangle and kDecorMargin around it, at full strength; painting fades them by the look.
struct Decor {
    QSizeF box;
    qreal devicePixelRatio = 0;
    // Under the picture: the focused tile's glow.
    QPixmap glow;
    // In place of a picture not (yet) there: the rounded fill.
    QPixmap placeholder;
    // Over the picture: the selected tile's shade.
    QPixmap shade;
    // Over the name: the selected tile's faint ring; the focused tile's bright ring and play badge.
    QPixmap faintRing;
    QPixmap focusTop;
    bool fits(QSizeF size, qreal ratio) const { return !glow.isNull() && box == size && devicePixelRatio == ratio; }
};
constexpr int kDecorMargin = 10;
Decor makeDecor(QSizeF box, qreal devicePixelRatio);

// `picture` is already scaled to cover pictureRect(box) and rounded; `spinnerTurn` is the
// spinner's phase (0 to 1); `decor` is made for the box's size.
void paint(QPainter &p, const QRectF &box, const Name &name, Picture state, const QPixmap &picture,
           char32_t fallbackIcon, qreal spinnerTurn, Look look, const Decor &decor);

} // namespace PosterTile
