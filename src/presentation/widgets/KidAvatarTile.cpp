/*
 * Draws a round picture tile with its label and keeps its picture state in step with
 * NetworkImageLoader. setImageUrl picks one of four states. It answers from the loader's cache at
 * once, or starts a detached fetchPicture coroutine that hands its result to showPicture only if
 * the tile still shows that address. paintEvent draws, in order, a cached shadow or glow, the
 * white disc, the picture or icon, the border ring and the elided label. circlePicture keeps the
 * picture cut to the inner circle until the border, the picture or the device pixel ratio changes,
 * and all geometry comes from columnRect so sizeHint, relayout and the tap area agree.
 */
#include "presentation/widgets/KidAvatarTile.h"

#include "platform/core/DetachedTask.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidTapEffect.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace {
// Blur radius to Gaussian sigma, as the shadows of the rest of the look are specified.
double sigmaFor(double blurRadius)
{
    // Example: a blur of 10 gives a sigma of 10 × 0.57735 + 0.5 ≈ 6.27, and a blur of 16 gives ≈
    // 10.24; zero or negative blur gives 0, which roundShadow draws as a hard-edged disc.
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

// A soft round shadow: a disc of `radius` blurred with `sigma`, in `color` at `opacity`, centred
// in a square image. The blur across the edge is computed directly (the disc is far larger than
// the blur), so no blur pass is needed.
QImage roundShadow(double radius, double sigma, QColor color, double opacity, qreal ratio)
{
    // The image reaches three sigmas plus one pixel past the disc, where cover is near zero. For
    // the plain 110 px tile: radius 55, sigma ≈ 6.27, extent ≈ 74.8, so the side is 150 device
    // pixels at ratio 1.
    const double extent = radius + 3 * sigma + 1;
    const int side = int(std::ceil(2 * extent * ratio));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    const double centre = side / 2.0;
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            // Distance from the pixel's centre to the image centre, turned back into logical
            // pixels so radius and sigma keep their logical meaning at any ratio.
            const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre) / ratio;
            // Gaussian falloff across the disc's edge: cover is near 1 well inside, exactly 0.5 on
            // the edge and near 0 outside. On the plain tile's edge the alpha is 255 × 0.15 × 0.5
            // ≈ 19.
            const double cover = sigma > 0 ? 0.5 * std::erfc((d - radius) / (sigma * M_SQRT2)) : (d <= radius ? 1 : 0);
            const int a = int(std::lround(255 * opacity * cover));
            // The premultiplied format needs the colour channels scaled by alpha.
            line[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), a));
        }
    }
    return image;
}

struct ShadowLook {
    QColor color;
    double opacity;
    QPointF offset;
    double blur;
    double spread;
};

ShadowLook shadowLook(bool focused)
{
    // The focused look is a centred glow in the focus colour, 2 px wider than the circle; the
    // plain one is a faint black shadow pushed 4 px down.
    if (focused) return {QColor::fromRgba(KidAvatarTile::kFocusedBorder), 0.55, {0, 0}, 16, 2};
    return {Qt::black, 0.15, {0, 4}, 10, 0};
}

const QImage &cachedShadow(bool focused, int size, qreal ratio)
{
    // Keyed by look, circle size and device pixel ratio, so each combination is rendered once for
    // all tiles; nothing here ever removes an entry.
    static QHash<QString, QImage> shadows;
    const QString key = QStringLiteral("%1|%2|%3").arg(focused).arg(size).arg(ratio);
    auto it = shadows.find(key);
    if (it == shadows.end()) {
        const ShadowLook look = shadowLook(focused);
        // Plain 110 px tile: roundShadow(55, ≈6.27, black, 0.15, ratio); focused: roundShadow(57,
        // ≈10.24, focus colour, 0.55, ratio).
        it = shadows.insert(key, roundShadow(size / 2.0 + look.spread, sigmaFor(look.blur), look.color, look.opacity, ratio));
    }
    return *it;
}
} // namespace

// Sizes below 1 are raised to 1, so the layout math never works on a zero or negative circle.
KidAvatarTile::KidAvatarTile(const QString &label, std::function<void()> onTap, const QUrl &imageUrl, char32_t icon,
                             FaIcon::Style iconStyle, bool focused, int size, Qt::AspectRatioMode fit, QWidget *parent)
    : QWidget(parent), m_label(label), m_icon(icon), m_iconStyle(iconStyle), m_focused(focused),
      m_size(std::max(1, size)), m_fit(fit)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The column is an empty stand-in: the tile paints everything itself, the wrapper only makes
    // the whole column box tappable.
    m_column = new QWidget;
    m_column->setFocusPolicy(Qt::NoFocus);
    m_tap = new KidTapEffect(m_column, std::move(onTap), this);
    relayout();
    // On this first call m_state is still None, so setImageUrl does not take its early return,
    // even for an empty address.
    setImageUrl(imageUrl);
}

void KidAvatarTile::setLabel(const QString &label)
{
    if (label == m_label) return;
    m_label = label;
    update();
}

void KidAvatarTile::setOnTap(std::function<void()> onTap)
{
    m_tap->setOnTap(std::move(onTap));
}

void KidAvatarTile::setIcon(char32_t icon, FaIcon::Style style)
{
    m_icon = icon;
    m_iconStyle = style;
    update();
}

void KidAvatarTile::setFocused(bool focused)
{
    if (focused == m_focused) return;
    m_focused = focused;
    m_circlePicture = {}; // the border width, and with it the picture's circle, changed
    update();
}

void KidAvatarTile::setImageUrl(const QUrl &imageUrl)
{
    // The same address is ignored only while the state is other than None; an empty address always
    // falls through and settles on None again.
    if (imageUrl == m_imageUrl && m_state != PictureState::None) return;
    m_imageUrl = imageUrl;
    m_picture = {};
    m_circlePicture = {};
    if (imageUrl.isEmpty()) {
        m_state = PictureState::None;
    } else if (const QPixmap hit = NetworkImageLoader::instance().cached(imageUrl); !hit.isNull()) {
        // A picture already in the loader's cache is shown at once, with no fetch and no Loading
        // frame.
        m_picture = hit;
        m_state = PictureState::Loaded;
    } else if (!NetworkImageLoader::isLoadable(imageUrl)) {
        m_state = PictureState::Failed;
    } else {
        m_state = PictureState::Loading;
        // The coroutine runs on its own; until showPicture sets Loaded or Failed, paintEvent draws
        // the empty white circle.
        DetachedTask::start(fetchPicture(this, imageUrl));
    }
    update();
}

// Takes a guarded pointer and its own copy of the address, since the tile can be deleted or given
// another address while the load is awaited.
QCoro::Task<> KidAvatarTile::fetchPicture(QPointer<KidAvatarTile> self, QUrl url)
{
    const QPixmap pixmap = co_await NetworkImageLoader::instance().load(url, self.data());
    // The tile may be gone, or showing another address by now.
    if (!self || self->m_imageUrl != url) co_return;
    self->showPicture(pixmap);
}

void KidAvatarTile::showPicture(const QPixmap &pixmap)
{
    m_picture = pixmap;
    m_circlePicture = {};
    // A null pixmap from the loader counts as a failed load, so the icon comes back.
    m_state = pixmap.isNull() ? PictureState::Failed : PictureState::Loaded;
    update();
}

QFont KidAvatarTile::labelFont() const
{
    return MyThemApp::font(kLabelPixelSize, QFont::Bold);
}

int KidAvatarTile::labelHeight() const
{
    return QFontMetrics(labelFont()).height();
}

int KidAvatarTile::sideRoom() const
{
    // The label box may already be wider than the circle and hold part of the glow.
    const int columnWidth = std::max(m_size, kLabelWidth);
    // Example: size 110 gives a 130 px column whose 10 px overhang on each side already holds half
    // of the 20 px glow room, so 10 px is added; a 150 px circle gets the full 20.
    return std::max(0, kGlowRoom - (columnWidth - m_size) / 2);
}

QRect KidAvatarTile::columnRect() const
{
    const int columnWidth = std::max(m_size, kLabelWidth);
    // The column starts below the glow room and holds the circle, the gap and one label line, so
    // its height follows the font's line height.
    return QRect(sideRoom(), kGlowRoom, columnWidth, m_size + kGap + labelHeight());
}

QRect KidAvatarTile::circleRect() const
{
    const QRect column = columnRect();
    // The circle is centred across the column at its top: size 110 puts it at x = 10 + 10 = 20, y
    // = 20, leaving 20 px of glow room to the left and above.
    return QRect(column.x() + (column.width() - m_size) / 2, column.y(), m_size, m_size);
}

QRect KidAvatarTile::labelRect() const
{
    const QRect column = columnRect();
    return QRect(column.x() + (column.width() - kLabelWidth) / 2, column.y() + m_size + kGap, kLabelWidth,
                 labelHeight());
}

QString KidAvatarTile::shownLabel() const
{
    return QFontMetrics(labelFont()).elidedText(m_label, Qt::ElideRight, kLabelWidth);
}

QSize KidAvatarTile::sizeHint() const
{
    const QRect column = columnRect();
    // Side room is added on both sides; nothing is added below the label, so the column's bottom
    // is the box's bottom.
    return QSize(column.width() + 2 * sideRoom(), column.bottom() + 1);
}

void KidAvatarTile::relayout()
{
    setFixedSize(sizeHint());
    const QRect column = columnRect();
    m_column->setFixedSize(column.size());
    m_tap->setGeometry(column);
}

void KidAvatarTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The tap wrapper is re-placed on every resize to keep it on the column.
    m_tap->setGeometry(columnRect());
}

void KidAvatarTile::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A repaint is enough: paintEvent reads layoutDirection for the label's text direction.
    if (event->type() == QEvent::LayoutDirectionChange) update();
}

QPixmap KidAvatarTile::circlePicture()
{
    const qreal ratio = devicePixelRatioF();
    // Room inside the border: 102 px plain and 98 px focused for a 110 px circle.
    const int inner = m_size - 2 * borderWidth();
    // The kept picture is reused only at the same device pixel ratio; a change of ratio rebuilds
    // it.
    if (!m_circlePicture.isNull() && m_circlePicture.devicePixelRatio() == ratio) return m_circlePicture;
    if (m_picture.isNull() || inner <= 0) return {};

    // Built in device pixels: at ratio 1.5 the plain 110 px tile needs 153 px.
    const int side = int(std::ceil(inner * ratio));
    // Example at 153 px: a 400 × 200 picture becomes 306 × 153 when covering the circle, or 153 ×
    // 76 when fitted inside it.
    const QSize fitted = m_picture.size().scaled(side, side, m_fit);
    const QImage scaled = m_picture.toImage().scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QBrush brush(scaled);
    // The brush's image is centred on the square: covering a 153 px square with 306 × 153 shifts
    // it by -76.5 px, so its middle shows.
    brush.setTransform(QTransform::fromTranslate((side - fitted.width()) / 2.0, (side - fitted.height()) / 2.0));
    painter.setPen(Qt::NoPen);
    if (m_fit == Qt::KeepAspectRatio) {
        // Only the picture itself is painted; the circle around a fitted picture stays white.
        painter.setClipRect(QRectF((side - fitted.width()) / 2.0, (side - fitted.height()) / 2.0, fitted.width(),
                                   fitted.height()));
    }
    painter.setBrush(brush);
    // Filling the circle with the image brush cuts the picture to a round shape with antialiased
    // edges.
    painter.drawEllipse(QRectF(0, 0, side, side));
    painter.end();
    m_circlePicture = QPixmap::fromImage(std::move(out));
    // Tagging the ratio makes the picture draw at the inner size in logical pixels.
    m_circlePicture.setDevicePixelRatio(ratio);
    return m_circlePicture;
}

void KidAvatarTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle = circleRect();

    // Glow or drop shadow, beneath the circle.
    const ShadowLook look = shadowLook(m_focused);
    const QImage &shadow = cachedShadow(m_focused, m_size, devicePixelRatioF());
    const QSizeF shadowSize = shadow.deviceIndependentSize();
    // The shadow image is centred on the circle and moved by the look's offset; whatever falls
    // past the widget's box is cut off.
    painter.drawImage(circle.center() + look.offset - QPointF(shadowSize.width() / 2, shadowSize.height() / 2), shadow);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The white disc lies under the picture, so it shows while Loading and around a fitted
    // picture.
    painter.drawEllipse(circle);

    const int border = borderWidth();
    const QRectF inner = circle.adjusted(border, border, -border, -border);
    if (m_state == PictureState::Loaded) {
        const QPixmap picture = circlePicture();
        // Drawn inside the border; nothing is drawn when the inner circle has no room.
        if (!picture.isNull()) painter.drawPixmap(inner.topLeft(), picture);
    } else if (m_state == PictureState::None || m_state == PictureState::Failed) {
        const qreal iconSize = m_size * 0.36; // 39.6 px in the 110 px circle
        const QRectF iconBox(circle.center().x() - iconSize / 2, circle.center().y() - iconSize / 2, iconSize, iconSize);
        FaIcon::paint(painter, iconBox, m_icon, m_iconStyle, QColor::fromRgba(kIconColor));
    }

    QPen ring(QColor::fromRgba(m_focused ? kFocusedBorder : kBorder), border);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the ellipse is pulled in by half the border to keep the
    // whole ring inside the circle, reaching up to the picture's edge.
    painter.drawEllipse(circle.adjusted(border / 2.0, border / 2.0, -border / 2.0, -border / 2.0));

    painter.setFont(labelFont());
    painter.setPen(QColor::fromRgba(kLabelColor));
    QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    // NoWrap together with the elided text keeps the label to one line, centred in the 130 px box.
    painter.drawText(QRectF(labelRect()), shownLabel(), option);
}
