/*
 * Paints a scrollable grid or list of tiles through a TileDelegate and sizes them with a
 * TileLayout. Scrolling changes m_offset through setOffset, directly or frame by frame from
 * m_scroll. Each change cancels picture downloads for tiles that left view and repaints. The
 * PictureCache, TileFade and spinner loop report back by signals, and each repaints only the tiles
 * they touch. All of them limit their work to shownRange(). Painting translates by the offset so
 * that the layout and the delegate both work in content coordinates.
 */
#include "presentation/kit/TileView.h"

#include "presentation/widgets/AnimationLoop.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSet>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// Room around a tile for its focus glow.
constexpr int kGlow = 8;
} // namespace

TileView::TileView(TileLayout layout, ScrollRule rule, TileFade::Style fade, QWidget *parent, int pictureKilobytes)
    : QWidget(parent), m_layout(layout), m_rule(rule)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pictures = new PictureCache(pictureKilobytes, this);
    // The cache asks the view whether a picture is still wanted, judged by the tiles currently in
    // view.
    m_pictures->setShown([this](const QString &url) { return isShown(url); });
    // A finished picture repaints only the visible tiles that use that address.
    connect(m_pictures, &PictureCache::ready, this, [this](const QString &url) { updateTilesOf(url); });
    m_fade = new TileFade(fade, this);
    connect(m_fade, &TileFade::frame, this, [this] {
        // Each fade frame repaints just the tiles whose selected or focused levels are moving.
        for (int i : m_fade->changing()) updateTile(i);
    });
    m_scroll = new QVariantAnimation(this);
    m_scroll->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setOffset(v.toReal()); });
    m_spinner = new AnimationLoop(1000, this);
    connect(m_spinner, &AnimationLoop::frame, this, [this] { tickSpinner(); });
    // The spinner ticks only while the cache reports itself busy.
    connect(m_pictures, &PictureCache::busyChanged, m_spinner, &AnimationLoop::setTicking);
}

TileView::~TileView() = default;

void TileView::setDelegate(std::unique_ptr<TileDelegate> delegate)
{
    m_delegate = std::move(delegate);
    m_scroll->stop();
    m_fade->reset();
    // A new delegate has different entries, so the view returns to the top.
    m_offset = 0;
    update();
}

void TileView::reload()
{
    m_scroll->stop();
    m_fade->reset();
    // The entry count may have shrunk, so the offset is pulled back within the new content.
    m_offset = std::clamp<qreal>(m_offset, 0, maxOffset());
    keepDownloadsInView();
    update();
}

void TileView::setTileLayout(const TileLayout &layout)
{
    // An equal layout keeps the running scroll and offset untouched.
    if (layout == m_layout) return;
    m_layout = layout;
    m_scroll->stop();
    m_offset = std::clamp<qreal>(m_offset, 0, maxOffset());
    update();
}

int TileView::count() const { return m_delegate ? m_delegate->count() : 0; }

void TileView::setCurrent(int index, bool focused)
{
    // Skips an unchanged state so the fade is not restarted.
    if (index == m_fade->current() && focused == m_fade->isFocused()) return;
    m_fade->change(index, focused);
    update();
}

void TileView::finishLook()
{
    m_fade->finish();
    update();
}

QSizeF TileView::tileSize() const
{
    const qreal w = m_layout.tileWidth(width());
    const qreal h = m_layout.tileHeight(width());
    // When the view is too narrow the size is empty. maxOffset, bringIntoView and painting all
    // treat an empty size as "no tiles".
    return w > 0 && h > 0 ? QSizeF(w, h) : QSizeF();
}

QRectF TileView::tileRect(int index) const
{
    return m_layout.rect(index, width(), layoutDirection() == Qt::RightToLeft);
}

qreal TileView::maxOffset() const
{
    // Without drawable tiles there is nothing to scroll, so the view stays at the top.
    if (tileSize().isEmpty()) return 0;
    return std::max<qreal>(0, m_layout.contentHeight(count(), width()) - height());
}

void TileView::setOffset(qreal offset)
{
    const qreal clamped = std::clamp<qreal>(offset, 0, maxOffset());
    if (clamped == m_offset) return;
    m_offset = clamped;
    keepDownloadsInView();
    update();
}

qreal TileView::targetFor(int index) const
{
    // Starts from scrollTarget(), so a call made mid-scroll is computed from the destination.
    return ScrollRules::target(m_rule, m_layout, index, {qreal(width()), qreal(height()), scrollTarget(), maxOffset()});
}

void TileView::bringIntoView(int index, int ms)
{
    if (index < 0 || index >= count() || tileSize().isEmpty()) return;
    animateTo(targetFor(index), ms);
}

void TileView::animateTo(qreal target, int ms)
{
    // Clamping first means the half-pixel check below compares against a reachable offset.
    target = std::clamp<qreal>(target, 0, maxOffset());
    m_scroll->stop();
    if (ms <= 0 || !isVisible()) {
        setOffset(target);
        return;
    }
    // A move under half a pixel would animate nothing visible, so it is dropped and any earlier
    // animation stays stopped.
    if (std::abs(target - m_offset) < 0.5) return;
    m_scroll->setDuration(ms);
    m_scroll->setStartValue(m_offset);
    m_scroll->setEndValue(target);
    m_scroll->start();
}

bool TileView::isScrolling() const { return m_scroll->state() == QAbstractAnimation::Running; }

qreal TileView::scrollTarget() const { return isScrolling() ? m_scroll->endValue().toReal() : m_offset; }

void TileView::finishScroll()
{
    if (!isScrolling()) return;
    const qreal end = m_scroll->endValue().toReal();
    m_scroll->stop();
    setOffset(end);
}

QPair<int, int> TileView::shownRange() const
{
    return m_layout.shownRange(count(), m_offset, width(), height());
}

int TileView::indexAt(QPointF point) const
{
    // Widget points become content points by adding the scroll offset.
    const QPointF content(point.x(), point.y() + m_offset);
    const auto [first, last] = shownRange();
    // Only visible tiles are tested; a point in padding or between tiles gives -1.
    for (int i = first; i <= last; ++i)
        if (tileRect(i).contains(content)) return i;
    return -1;
}

PictureCache::State TileView::pictureState(int index) const
{
    if (!m_delegate || index < 0 || index >= count()) return PictureCache::State::missing;
    return m_pictures->state(m_delegate->pictureUrl(index));
}

void TileView::updateTile(int index)
{
    if (index < 0 || index >= count()) return;
    // tileRect is in content coordinates, so the offset is subtracted to reach widget coordinates.
    // kGlow on each side also repaints the focus glow.
    update(tileRect(index).adjusted(-kGlow, -kGlow - m_offset, kGlow, kGlow - m_offset).toAlignedRect());
}

void TileView::updateTilesOf(const QString &url)
{
    const auto [first, last] = shownRange();
    for (int i = first; i <= last; ++i)
        if (m_delegate->pictureUrl(i) == url) updateTile(i);
}

bool TileView::isShown(const QString &url) const
{
    const auto [first, last] = shownRange();
    for (int i = first; i <= last; ++i)
        if (m_delegate->pictureUrl(i) == url) return true;
    return false;
}

void TileView::keepDownloadsInView()
{
    // With no downloads running there is nothing to cancel, so the visible addresses are not
    // collected.
    if (!m_delegate || m_pictures->downloads() == 0) return;
    QSet<QString> shown;
    const auto [first, last] = shownRange();
    for (int i = first; i <= last; ++i) shown.insert(m_delegate->pictureUrl(i));
    m_pictures->cancelAllBut(shown);
}

void TileView::tickSpinner()
{
    if (!m_delegate) return;
    const auto [first, last] = shownRange();
    for (int i = first; i <= last; ++i)
        if (m_pictures->isWorking(m_delegate->pictureUrl(i))) updateTile(i);
}

void TileView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every resize drops the cached pictures; the next paint sets the new target size and asks for
    // the visible ones again.
    m_pictures->clear();
    m_offset = std::clamp<qreal>(m_offset, 0, maxOffset());
}

void TileView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) update();
}

void TileView::wheelEvent(QWheelEvent *event)
{
    m_scroll->stop();
    // One wheel notch (angle 120) scrolls 60 pixels.
    setOffset(m_offset - event->angleDelta().y() / 2.0);
    event->accept();
}

void TileView::mousePressEvent(QMouseEvent *event)
{
    // Only a left press records a tile; any other button clears it, so it cannot complete a tap.
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position()) : -1;
    event->accept();
}

void TileView::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = event->button() == Qt::LeftButton ? indexAt(event->position()) : -1;
    // A tap needs the release over the same tile as the press; a drag onto another tile reports
    // nothing.
    const bool tap = index >= 0 && index == m_pressed;
    m_pressed = -1;
    event->accept();
    // The callback runs last, after the press state is cleared, so it may replace the delegate or
    // reload.
    if (tap && m_onTap) m_onTap(index);
}

void TileView::paintEvent(QPaintEvent *event)
{
    const QSizeF tile = tileSize();
    if (!m_delegate || count() == 0 || tile.isEmpty()) return;
    QPainter p(this);
    p.setClipRect(event->rect());
    // After this translation, tile rectangles from the layout can be painted as they are.
    p.translate(0, -m_offset);
    // The dirty rectangle is moved into content coordinates to match those tile rectangles.
    const QRectF dirty = QRectF(event->rect()).translated(0, m_offset);
    const qreal ratio = devicePixelRatioF();
    // The target size is set before any want() call, so pictures are asked for at the size of this
    // paint.
    m_pictures->setTarget(m_delegate->pictureSize(tile), ratio, m_delegate->prepare());
    m_delegate->begin(p, tile, ratio);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal turn = m_spinner->value();
    const auto [first, last] = shownRange();
    for (int i = first; i <= last; ++i) {
        TileLook look;
        look.index = i;
        look.box = tileRect(i);
        // A tile is skipped only when its box plus glow room misses the repainted area.
        if (!dirty.intersects(look.box.adjusted(-kGlow, -kGlow, kGlow, kGlow))) continue;
        const QString url = m_delegate->pictureUrl(i);
        look.pixmap = m_pictures->want(url);
        look.picture = m_pictures->state(url);
        const TileFade::Levels levels = m_fade->levelsOf(i);
        look.selected = i == m_fade->current();
        look.selectedLevel = levels.selected;
        look.focusLevel = levels.focused;
        look.spinnerTurn = turn;
        look.rightToLeft = rtl;
        m_delegate->paint(p, look);
    }
}
