/*
 * Draws posts as a vertically scrolling grid of rounded tiles, `kColumns` per row, mirrored for
 * right-to-left layouts. Only the rows in view are painted. Painting a tile also starts the
 * download of its picture, and the result is cached by address, both as received and scaled to the
 * current tile size. `m_offset` is the scroll position, always clamped to [0, maxOffset]. Wheel
 * input sets it directly, while `scrollTo` animates it. Focus changes fade the ring out on the old
 * tile and in on the new one over the same animation. A left press and release on the same tile
 * calls `m_onTap`.
 */
#include "presentation/screens/tv/TelegramPostGrid.h"

#include "platform/core/DetachedTask.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationLoop.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr qreal kRadius = 14;
constexpr char32_t kNewspaper = 0xf1ea;
} // namespace

TelegramPostGrid::TelegramPostGrid(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scroll = new QVariantAnimation(this);
    m_scroll->setDuration(kScrollMs);
    m_scroll->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation frame goes through `setOffset`, so animated scrolling is clamped like any
    // other.
    connect(m_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setOffset(v.toReal()); });
    m_focusAnimation = new QVariantAnimation(this);
    m_focusAnimation->setDuration(kFocusMs);
    m_focusAnimation->setStartValue(0.0);
    m_focusAnimation->setEndValue(1.0);
    connect(m_focusAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_focusLook = v.toReal();
        update();
    });
    // The spinner only ticks while a picture is loading. Each frame repaints so the loading arc
    // turns.
    m_spinner = new AnimationLoop(1000, this);
    connect(m_spinner, &AnimationLoop::frame, this, qOverload<>(&QWidget::update));
}

void TelegramPostGrid::setPosts(const QList<TelegramPost> &posts)
{
    m_posts = posts;
    // A new list always starts at the top. Picture caches are keyed by address, so they stay
    // valid.
    setOffset(0);
    update();
}

void TelegramPostGrid::setFocusedIndex(int index)
{
    // Repeating the same index does not restart the fade.
    if (index == m_focused) return;
    m_previousFocused = m_focused;
    m_focused = index;
    m_focusAnimation->stop();
    m_focusLook = 0;
    m_focusAnimation->start();
}

QSizeF TelegramPostGrid::tileSize() const
{
    // The width left after both paddings and the gaps between columns is shared evenly, and the
    // height follows from `kAspect`. A widget too narrow for that gives an empty size, and then
    // nothing is painted.
    const qreal w = (width() - 2 * kPadding - (kColumns - 1) * kSpacing) / qreal(kColumns);
    return w > 0 ? QSizeF(w, w / kAspect) : QSizeF();
}

QPointF TelegramPostGrid::tilePosition(int index) const
{
    const QSizeF t = tileSize();
    const int row = index / kColumns;
    // For example, with three columns, index 4 is row 1, column 1. Right-to-left, index 3 moves
    // from column 0 to column 2.
    int column = index % kColumns;
    // The first column is at the start side of the reading direction.
    if (layoutDirection() == Qt::RightToLeft) column = kColumns - 1 - column;
    return {kPadding + column * (t.width() + kSpacing), kPadding + row * (t.height() + kSpacing)};
}

QRectF TelegramPostGrid::tileRect(int index) const { return QRectF(tilePosition(index), tileSize()); }

qreal TelegramPostGrid::maxOffset() const
{
    if (m_posts.isEmpty()) return 0;
    // The row count is the ceiling of posts over columns: for example, 7 posts in 3 columns make 3
    // rows. The limit is the content height less the view, and never below zero.
    const int rows = (int(m_posts.size()) + kColumns - 1) / kColumns;
    const qreal content = 2 * kPadding + rows * tileSize().height() + (rows - 1) * kSpacing;
    return std::max<qreal>(0, content - height());
}

qreal TelegramPostGrid::targetFor(int index) const
{
    // The row's own top, counted in rows of their real height (not a fixed row height).
    const qreal top = (index / kColumns) * rowExtent();
    // Clamping keeps the last rows from scrolling past the end of the content.
    return std::clamp<qreal>(top, 0, maxOffset());
}

void TelegramPostGrid::scrollTo(int index)
{
    const qreal target = targetFor(index);
    // The running animation is stopped first, so the new one starts from wherever the last left
    // off. Targets less than half a pixel away are skipped.
    m_scroll->stop();
    if (std::abs(target - m_offset) < 0.5) return;
    m_scroll->setStartValue(m_offset);
    m_scroll->setEndValue(target);
    m_scroll->start();
}

bool TelegramPostGrid::isScrolling() const { return m_scroll->state() == QAbstractAnimation::Running; }

void TelegramPostGrid::setOffset(qreal offset)
{
    m_offset = std::clamp<qreal>(offset, 0, maxOffset());
    update();
}

void TelegramPostGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Tile sizes change with the width, so the scaled pictures are dropped. The offset is clamped
    // again because `maxOffset` has changed too.
    m_scaled.clear();
    setOffset(m_offset);
}

void TelegramPostGrid::wheelEvent(QWheelEvent *event)
{
    // This stops any running scroll animation so it does not fight the wheel. A usual notch of 120
    // gives 60 px, and turning the wheel forward lowers the offset, moving towards the top.
    m_scroll->stop();
    setOffset(m_offset - event->angleDelta().y() / 2.0);
    event->accept();
}

int TelegramPostGrid::indexAt(QPointF point) const
{
    // The point is moved into content coordinates. Points in padding or gaps match no tile and
    // give -1.
    const QPointF content(point.x(), point.y() + m_offset);
    for (int i = 0; i < m_posts.size(); ++i)
        if (tileRect(i).contains(content)) return i;
    return -1;
}

void TelegramPostGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position()) : -1;
    event->accept();
}

void TelegramPostGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = event->button() == Qt::LeftButton ? indexAt(event->position()) : -1;
    // It only counts as a tap when the left button both went down and came up on the same tile.
    const bool tap = index >= 0 && index == m_pressed;
    m_pressed = -1;
    event->accept();
    if (tap && m_onTap) m_onTap(index);
}

void TelegramPostGrid::ensurePicture(const QString &url)
{
    // Failed addresses are never tried again, and an address already loading is not requested
    // twice. A picture already in the loader's cache is used at once, without showing the spinner.
    if (url.isEmpty() || m_pictures.contains(url) || m_loading.contains(url) || m_failed.contains(url)) return;
    const QPixmap ready = NetworkImageLoader::instance().cached(QUrl(url));
    if (!ready.isNull()) {
        m_pictures.insert(url, ready);
        return;
    }
    m_loading.insert(url);
    m_spinner->setTicking(true);
    DetachedTask::start(loadPicture(url));
}

QCoro::Task<> TelegramPostGrid::loadPicture(QString url)
{
    QPointer<TelegramPostGrid> self(this);
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(url), this);
    // If the grid was destroyed while waiting, its members must not be touched.
    if (!self) co_return;
    m_loading.remove(url);
    if (picture.isNull()) m_failed.insert(url);
    else m_pictures.insert(url, picture);
    // The spinner stops only once the last pending picture has arrived.
    if (m_loading.isEmpty()) m_spinner->setTicking(false);
    update();
}

void TelegramPostGrid::drawTile(QPainter &p, int index, const QRectF &box)
{
    const TelegramPost &post = m_posts.at(index);
    const bool focused = index == m_focused;
    // The new tile's look rises from 0 to 1 while the old one's falls from 1 to 0. All other tiles
    // stay at 0.
    const qreal look = focused ? m_focusLook : (index == m_previousFocused ? 1 - m_focusLook : 0);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    if (look > 0) {
        QColor glow = MyThemApp::focusRing();
        // Five strokes go from widest and faintest to narrowest and strongest. At look 1, the
        // stroke widths run from 12.5 to 2.5, with alpha from 0.016 to 0.08. They are drawn before
        // the card fill covers their inner halves, so only a halo outside the tile shows.
        for (int i = 5; i >= 1; --i) {
            glow.setAlphaF(float(0.08 * look * (6 - i) / 5.0));
            p.setPen(QPen(glow, i * 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape);
        }
    }
    p.fillPath(shape, MyThemApp::card());
    p.save();
    p.setClipPath(shape);
    const QString url = post.photo.value_or(QString());
    // Asking for the picture here means only tiles in view are ever downloaded.
    ensurePicture(url);
    const QPixmap picture = m_pictures.value(url);
    if (!picture.isNull()) {
        QPixmap &scaled = m_scaled[url];
        // The scaled copy is made on first use at this tile size and kept until the next resize.
        if (scaled.isNull()) scaled = coverPixmap(picture, box.size().toSize(), devicePixelRatioF());
        p.drawPixmap(box.topLeft(), scaled);
    } else if (m_loading.contains(url)) {
        // A small turning arc while the picture loads.
        const QRectF arc(box.center() - QPointF(12, 12), QSizeF(24, 24));
        p.setPen(QPen(MyThemApp::primary(), 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt measures arc angles in sixteenths of a degree. The negative start angle makes a 270°
        // arc that turns clockwise once per spinner period.
        p.drawArc(arc, int(-m_spinner->value() * 360 * 16), 270 * 16);
    } else {
        // The icon shows for posts without a photo address or whose picture failed. It is raised
        // so it sits above the caption.
        const QRectF icon(box.center() - QPointF(24, 40), QSizeF(48, 48));
        FaIcon::paint(p, icon, kNewspaper, FaIcon::Style::Regular, MyThemApp::whiteAt(0.5));
    }
    // Caption over the bottom edge: the title, at most two lines.
    p.setFont(MyThemApp::font(15, QFont::Bold));
    const QFontMetricsF fm(p.font());
    const qreal captionHeight = 2 * fm.height() + 16;
    const QRectF caption(box.left(), box.bottom() - captionHeight, box.width(), captionHeight);
    p.fillRect(caption, MyThemApp::captionShade());
    p.setPen(Qt::white);
    const QRectF text = caption.adjusted(10, 8, -10, -8);
    QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QString shown = post.title;
    // Cut with an ellipsis until it fits in two lines.
    if (fm.boundingRect(text, Qt::TextWordWrap, shown).height() > text.height() + 1) {
        while (!shown.isEmpty()
               && fm.boundingRect(text, Qt::TextWordWrap, shown + QStringLiteral("…")).height() > text.height() + 1)
            shown.chop(1);
        shown += QStringLiteral("…");
    }
    p.drawText(text, shown, option);
    // The clip is restored first, so the outer ring below is drawn unclipped over the tile edge.
    p.restore();
    const QColor ring = look > 0 ? MyThemApp::focusRing() : MyThemApp::whiteAt(0.08);
    // The focused ring thickens from 1 to 3 px as `look` grows. Other tiles get a faint 1 px edge.
    p.setPen(QPen(ring, look > 0 ? 1 + 2 * look : 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void TelegramPostGrid::paintEvent(QPaintEvent *)
{
    if (m_posts.isEmpty() || tileSize().isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Tiles are placed in content coordinates, and this shift turns them into what is in view.
    p.translate(0, -m_offset);
    const qreal extent = rowExtent();
    // Only the rows in view.
    const int firstRow = std::max(0, int(std::floor((m_offset - kPadding) / extent)));
    // For example, with a row extent of 200, padding of 8, an offset of 450 and a height of 500,
    // the rows drawn run from 2 to 4.
    const int lastRow = int(std::floor((m_offset + height() - kPadding) / extent));
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int index = row * kColumns + column;
            // The last row may be only partly filled, and rows past the end hold no posts.
            if (index >= m_posts.size()) break;
            drawTile(p, index, tileRect(index));
        }
}
