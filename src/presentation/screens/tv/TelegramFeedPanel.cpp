/*
 * Scrolls a strip of post tiles sideways in an endless loop, or shows the placeholder picture when
 * there are no posts. A precise timer calls tick every kStepMs, which moves m_offset by kStepPx
 * and wraps it within m_wrapExtent, the length of one pass over all posts. paintEvent draws the
 * tiles in view at that offset and repeats posts by index modulo the post count. Tiles are cached
 * as pixmaps in m_tiles, and the frame as two layers drawn behind and over the tiles, so each step
 * only copies pixmaps. Photos load in detached tasks into m_pictures, keyed by URL.
 */
#include "presentation/screens/tv/TelegramFeedPanel.h"

#include "platform/core/DetachedTask.h"
#include "presentation/screens/tv/TelegramPlaceholder.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <cmath>

namespace {
constexpr qreal kRadius = 14;
constexpr qreal kTileRadius = 10;
constexpr int kCaptionHeight = 30;
} // namespace

TelegramFeedPanel::TelegramFeedPanel(const QString &title, bool tagOnRight, bool reverse, QWidget *parent)
    : QWidget(parent), m_title(title), m_tagOnRight(tagOnRight), m_reverse(reverse)
{
    setFocusPolicy(Qt::NoFocus);
    // Mouse events pass through to whatever lies beneath the panel.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, &TelegramFeedPanel::tick);
}

void TelegramFeedPanel::setTitle(const QString &title)
{
    m_title = title;
    // A null back layer makes paintEvent rebuild both frame layers, with the new title in the tag.
    m_frameBack = QPixmap();
    update();
}

void TelegramFeedPanel::setPosts(const QList<TelegramPost> &posts)
{
    m_posts = posts;
    // Tile pictures are keyed by post index, so a new list drops them all.
    m_tiles.clear();
    for (const TelegramPost &p : m_posts) {
        const QString url = p.photo.value_or(QString());
        // The URL is entered with a null pixmap before loading, so each URL is requested only
        // once; a failed load stays null and is not started again.
        if (url.isEmpty() || m_pictures.contains(url)) continue;
        m_pictures.insert(url, QPixmap());
        DetachedTask::start(loadPicture(url));
    }
    ensureStarted(listRect().width());
    update();
}

qreal TelegramFeedPanel::nextOffset(qreal offset, qreal wrapExtent, bool reverse)
{
    // Moves one step and wraps. Example with wrapExtent 600: an offset that would become 601
    // becomes 1, and one that would become −1 becomes 599.
    qreal next = offset + (reverse ? -kStepPx : kStepPx);
    if (next >= wrapExtent) next -= wrapExtent;
    if (next < 0) next += wrapExtent;
    return next;
}

QRectF TelegramFeedPanel::listRect() const
{
    return QRectF(rect()).adjusted(1, 1, -1, -1);
}

void TelegramFeedPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new size changes the tile size, so cached tiles are dropped; a panel that has already
    // started keeps its timer and its m_wrapExtent.
    m_tiles.clear();
    ensureStarted(listRect().width());
}

void TelegramFeedPanel::ensureStarted(qreal listWidth)
{
    // It starts only once, and only with posts and a list wider than 20 px; every later call
    // returns at once.
    if (m_started || m_posts.isEmpty() || listWidth <= 20) return;
    m_started = true;
    // Kept from this first layout with posts, like the offsets it wraps.
    m_wrapExtent = tileExtent(listWidth) * m_posts.size();
    m_timer.start();
}

void TelegramFeedPanel::tick()
{
    // While the panel is hidden the offset does not move, so the strip resumes where it stopped.
    if (!isVisible() || m_wrapExtent <= 0) return;
    m_offset = nextOffset(m_offset, m_wrapExtent, m_reverse);
    update();
}

QCoro::Task<> TelegramFeedPanel::loadPicture(QString url)
{
    QPointer<TelegramFeedPanel> self(this);
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(url), this);
    if (!self) co_return;
    m_pictures.insert(url, picture);
    // The result is stored even when null, which keeps the URL marked as tried.
    if (picture.isNull()) co_return;
    // Every tile is rebuilt, since any of them may show this photo.
    m_tiles.clear();
    update();
}

bool TelegramFeedPanel::hasPicture(qint64 postId) const
{
    // Only the first post with that id is checked; an unknown id gives false.
    for (const TelegramPost &p : m_posts)
        if (p.id == postId) return !m_pictures.value(p.photo.value_or(QString())).isNull();
    return false;
}

QPair<int, int> TelegramFeedPanel::tilesInView() const
{
    if (m_posts.isEmpty()) return {0, -1};
    const QRectF list = listRect();
    const qreal t = tileExtent(list.width());
    if (t <= 0) return {0, -1};
    // Tile k spans [padding + k·t, padding + (k + 1)·t) of the list's content.
    const int first = std::max(0, int(std::floor((m_offset - kPadding) / t)));
    const int last = int(std::floor((m_offset + list.width() - kPadding) / t));
    return {first, last};
}

QPixmap TelegramFeedPanel::tilePicture(int postIndex, QSizeF size)
{
    // The cache holds one tile size at a time; a different size drops every tile.
    if (size != m_tileSize) {
        m_tiles.clear();
        m_tileSize = size;
    }
    if (auto it = m_tiles.constFind(postIndex); it != m_tiles.constEnd()) return *it;
    const qreal dpr = devicePixelRatioF();
    const TelegramPost &post = m_posts.at(postIndex);
    QPixmap tile(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)));
    tile.setDevicePixelRatio(dpr);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), size);
    QPainterPath shape;
    shape.addRoundedRect(box, kTileRadius, kTileRadius);
    p.setClipPath(shape);
    const QPixmap photo = m_pictures.value(post.photo.value_or(QString()));
    const QPixmap &source = photo.isNull() ? TelegramPlaceholder::picture() : photo;
    // The photo, or the placeholder while it is missing, is drawn through coverPixmap under the
    // rounded clip.
    p.drawPixmap(QPointF(0, 0), coverPixmap(source, size.toSize(), dpr));
    // Caption: the title on one line over a translucent red box.
    const QRectF caption(0, size.height() - kCaptionHeight, size.width(), kCaptionHeight);
    QColor shade = MyThemApp::secondary();
    shade.setAlphaF(0.82f);
    p.fillRect(caption, shade);
    p.setPen(Qt::white);
    p.setFont(MyThemApp::font(14, QFont::Bold));
    const QRectF text = caption.adjusted(8, 0, -8, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignHCenter,
               p.fontMetrics().elidedText(post.title, Qt::ElideRight, int(text.width())));
    p.end();
    m_tiles.insert(postIndex, tile);
    return tile;
}

void TelegramFeedPanel::buildFrame()
{
    const qreal dpr = devicePixelRatioF();
    const QSize pixels(qCeil(width() * dpr), qCeil(height() * dpr));
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath framePath;
    framePath.addRoundedRect(frame, kRadius, kRadius);

    // The back layer holds only the card fill and is drawn under the tiles.
    m_frameBack = QPixmap(pixels);
    m_frameBack.setDevicePixelRatio(dpr);
    m_frameBack.fill(Qt::transparent);
    QPainter back(&m_frameBack);
    back.setRenderHint(QPainter::Antialiasing);
    back.fillPath(framePath, MyThemApp::card());
    back.end();

    // The front layer, drawn after the tiles, holds the border and the tag, so no tile covers
    // them.
    m_frameFront = QPixmap(pixels);
    m_frameFront.setDevicePixelRatio(dpr);
    m_frameFront.fill(Qt::transparent);
    QPainter p(&m_frameFront);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(MyThemApp::primary(), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(framePath);
    // Tag pill at the physical top left or top right, the same in both directions.
    p.setFont(MyThemApp::font(14, QFont::Bold));
    const QFontMetricsF fm(p.font());
    // The pill is the title's width plus 24, leaving 12 px on each side.
    const QSizeF pill(fm.horizontalAdvance(m_title) + 24, 26);
    const qreal x = m_tagOnRight ? width() - 14 - pill.width() : 14;
    const QRectF tag(QPointF(x, 12), pill);
    p.setPen(Qt::NoPen);
    p.setBrush(MyThemApp::primary());
    p.drawRoundedRect(tag, pill.height() / 2, pill.height() / 2);
    p.setPen(Qt::white);
    p.drawText(tag, Qt::AlignCenter, m_title);
}

void TelegramFeedPanel::paintEvent(QPaintEvent *)
{
    // The frame and the tag are drawn once per size; each step only copies them and the tiles.
    if (m_frameBack.isNull() || m_frameBack.deviceIndependentSize() != QSizeF(size())) buildFrame();
    QPainter p(this);
    p.drawPixmap(0, 0, m_frameBack);
    const QRectF list = listRect();
    // A plain rectangle clip: the tiles are rounded themselves.
    p.setClipRect(list.adjusted(1, 1, -1, -1));
    if (m_posts.isEmpty()) {
        // The placeholder picture fitted inside the frame; nothing moves.
        const QPixmap &ph = TelegramPlaceholder::picture();
        const QSizeF fitted = QSizeF(ph.size()).scaled(list.size(), Qt::KeepAspectRatio);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRectF(list.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), ph,
                     QRectF(ph.rect()));
    } else {
        const qreal t = tileExtent(list.width());
        const QSizeF tileSize(t - kTileGap, list.height() - 2 * kPadding);
        const auto [first, last] = tilesInView();
        // Whole device pixels, so each tile is a plain copy of its picture.
        const qreal dpr = devicePixelRatioF();
        // No tiles are drawn when the list is too small to give them a positive size.
        if (tileSize.width() > 0 && tileSize.height() > 0)
            for (int k = first; k <= last; ++k) {
                // Tile k's left edge is at list left + kPadding + k·t, moved back by m_offset and
                // rounded to whole device pixels.
                const qreal x = std::round((list.left() + kPadding + k * t - m_offset) * dpr) / dpr;
                // k modulo the post count repeats the posts, so the strip wraps with no gap.
                const QPixmap tile = tilePicture(k % int(m_posts.size()), tileSize);
                p.drawPixmap(QPointF(x, std::round((list.top() + kPadding) * dpr) / dpr), tile);
            }
    }
    // Clipping is turned off so the front layer, with the border and the tag, covers the whole
    // widget.
    p.setClipping(false);
    p.drawPixmap(0, 0, m_frameFront);
}
