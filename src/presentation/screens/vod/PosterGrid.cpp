/*
 * Draws a scrollable grid of poster tiles itself, without a widget per tile. All geometry follows
 * from the widget size, the column count and the offset: tileSize, tileRect, maxOffset and
 * shownRange derive from them. Painting walks only shownRange. A tile lacking its picture starts
 * the ask, load, scaleLater and scale chain, whose state sits in m_loading, m_scaling, m_failed
 * and the m_scaled cache; finished pictures repaint their tiles through updateTilesOf. Selection
 * changes fade through m_lookFrom and m_look, and the spinner runs only while a load or scale is
 * pending.
 */
#include "presentation/screens/vod/PosterGrid.h"

#include "platform/core/DetachedTask.h"
#include "platform/core/HttpClient.h"
#include "platform/core/OffThread.h"
#include "presentation/widgets/AnimationLoop.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// Cache cost in kilobytes at four bytes a pixel, never below one: a 200 by 286 picture costs 223,
// so the 24576 kB budget holds about 110 such pictures.
int costOf(const QPixmap &pixmap)
{
    return std::max(1, int(qint64(pixmap.width()) * pixmap.height() * 4 / 1024));
}
} // namespace

// The column count is at least one, so the divisions by m_columns in tileSize, tileRect and
// maxOffset stay defined.
PosterGrid::PosterGrid(int columns, char32_t fallbackIcon, QWidget *parent)
    : QWidget(parent), m_columns(std::max(1, columns)), m_fallback(fallbackIcon)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_scroll = new QVariantAnimation(this);
    m_scroll->setEasingCurve(QEasingCurve::OutCubic);
    // Every scroll frame goes through setOffset, so the offset stays clamped to the content.
    connect(m_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setOffset(v.toReal()); });
    m_look = new QVariantAnimation(this);
    m_look->setDuration(kLookMs);
    m_look->setStartValue(0.0);
    m_look->setEndValue(1.0);
    // Each frame repaints only the tiles still changing look, widened by 8 px for the glow and
    // moved into widget coordinates.
    connect(m_look, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_lookProgress = v.toReal();
        for (auto it = m_lookFrom.cbegin(); it != m_lookFrom.cend(); ++it)
            update(tileRect(it.key()).adjusted(-8, -8 - m_offset, 8, 8 - m_offset).toAlignedRect());
    });
    // Once the fade is done every tile shows its target look, so the start looks are dropped.
    connect(m_look, &QVariantAnimation::finished, this, [this] { m_lookFrom.clear(); });
    m_spinner = new AnimationLoop(1000, this);
    connect(m_spinner, &AnimationLoop::frame, this, [this] { tickSpinner(); });
}

void PosterGrid::setEntries(QList<Entry> entries)
{
    m_entries = std::move(entries);
    // Fitted names and pending fades are keyed by index and so are stale for new entries; scaled
    // pictures are keyed by address and are kept.
    m_names.clear();
    m_lookFrom.clear();
    m_look->stop();
    m_lookProgress = 1;
    m_scroll->stop();
    // A shorter list pulls the offset back, for example from 500 down to a new maxOffset of 246.
    m_offset = std::clamp<qreal>(m_offset, 0, maxOffset());
    update();
}

void PosterGrid::setSelection(int index, bool focused)
{
    if (index == m_selected && focused == m_focused) return;
    // Every tile whose look changes starts from the look it shows now.
    QHash<int, PosterTile::Look> from;
    // The old and the new selected tile both change look; an index outside the entries, such as
    // -1, takes part in no fade.
    for (int i : {m_selected, index}) {
        if (i < 0 || i >= m_entries.size()) continue;
        from.insert(i, lookOf(i));
    }
    // Tiles still mid-fade from an earlier change start from their present in-between look, so an
    // interrupted fade does not jump.
    for (auto it = m_lookFrom.cbegin(); it != m_lookFrom.cend(); ++it)
        if (!from.contains(it.key())) from.insert(it.key(), lookOf(it.key()));
    m_selected = index;
    m_focused = focused;
    m_lookFrom = std::move(from);
    m_lookProgress = 0;
    m_look->stop();
    m_look->start();
    update();
}

void PosterGrid::finishLook()
{
    m_look->stop();
    m_lookFrom.clear();
    m_lookProgress = 1;
    update();
}

PosterTile::Look PosterGrid::targetLook(int index) const
{
    const bool selected = index == m_selected;
    // Only the selected tile is selected, and it is also focused only while the grid is the
    // focused zone.
    return {selected ? 1.0 : 0.0, selected && m_focused ? 1.0 : 0.0};
}

PosterTile::Look PosterGrid::lookOf(int index) const
{
    const PosterTile::Look to = targetLook(index);
    const auto from = m_lookFrom.constFind(index);
    // With no start look, or once the fade is finished, the tile shows its target look.
    if (from == m_lookFrom.cend() || m_lookProgress >= 1) return to;
    const qreal t = m_look->easingCurve().valueForProgress(m_lookProgress);
    // Blends the start look into the target along the easing curve: where the curve gives 0.5, a
    // tile going from unselected to selected is at 0.5.
    return {from->selected + (to.selected - from->selected) * t, from->focused + (to.focused - from->focused) * t};
}

QSizeF PosterGrid::tileSize() const
{
    // At 1000 px wide with five columns, a tile is (1000 - 24 - 40) / 5 = 187.2 wide and 187.2 /
    // 0.7 ≈ 267.4 high. A width too small for the padding gives an empty size, which stops
    // painting and scrolling.
    const qreal w = (width() - 2 * kPadding - (m_columns - 1) * kSpacing) / qreal(m_columns);
    return w > 0 ? QSizeF(w, w / kAspect) : QSizeF();
}

QRectF PosterGrid::tileRect(int index) const
{
    const QSizeF t = tileSize();
    // In five columns, index 6 falls in row 1, column 1; right-to-left moves it to column 3.
    const int row = index / m_columns;
    int column = index % m_columns;
    // The first column is at the start side of the reading direction.
    if (layoutDirection() == Qt::RightToLeft) column = m_columns - 1 - column;
    return {QPointF(kPadding + column * (t.width() + kSpacing), kPadding + row * (t.height() + kSpacing)), t};
}

qreal PosterGrid::maxOffset() const
{
    if (m_entries.isEmpty() || tileSize().isEmpty()) return 0;
    // Rows are rounded up. For example, 12 entries in five columns make 3 rows and 24 + 3 × 267.4
    // + 20 ≈ 846 px of content, so a 600 px grid scrolls up to about 246.
    const int rows = (int(m_entries.size()) + m_columns - 1) / m_columns;
    const qreal content = 2 * kPadding + rows * tileSize().height() + (rows - 1) * kSpacing;
    return std::max<qreal>(0, content - height());
}

void PosterGrid::setOffset(qreal offset)
{
    const qreal clamped = std::clamp<qreal>(offset, 0, maxOffset());
    if (clamped == m_offset) return;
    m_offset = clamped;
    update();
}

void PosterGrid::centreOn(int index, int ms)
{
    if (index < 0 || index >= m_entries.size() || tileSize().isEmpty()) return;
    const QRectF tile = tileRect(index);
    // The target puts the tile's centre at the grid's middle, clamped so the first and last rows
    // never scroll past the ends.
    const qreal target = std::clamp<qreal>(tile.center().y() - height() / 2.0, 0, maxOffset());
    m_scroll->stop();
    // With zero time, or while the grid is hidden, the offset is set at once.
    if (ms <= 0 || !isVisible()) {
        setOffset(target);
        return;
    }
    // Less than half a pixel away, no scroll starts, and the stopped one leaves the offset where
    // it was.
    if (std::abs(target - m_offset) < 0.5) return;
    m_scroll->setDuration(ms);
    m_scroll->setStartValue(m_offset);
    m_scroll->setEndValue(target);
    m_scroll->start();
}

void PosterGrid::finishScroll()
{
    if (m_scroll->state() != QAbstractAnimation::Running) return;
    // Jumps to where the running scroll was heading, so the offset afterwards is the final one.
    const qreal end = m_scroll->endValue().toReal();
    m_scroll->stop();
    setOffset(end);
}

bool PosterGrid::isScrolling() const { return m_scroll->state() == QAbstractAnimation::Running; }

QPair<int, int> PosterGrid::shownRange() const
{
    const QSizeF t = tileSize();
    if (m_entries.isEmpty() || t.isEmpty()) return {0, -1};
    const qreal extent = t.height() + kSpacing;
    // Counts the rows the view touches, padding discounted. At offset 0, 600 px high and 277.4 px
    // per row, the first row comes out as -1 and is clamped to 0, and the last is row 2; the range
    // is then cut at the last entry.
    const int firstRow = std::max(0, int(std::floor((m_offset - kPadding) / extent)));
    const int lastRow = std::max(firstRow, int(std::floor((m_offset + height() - kPadding) / extent)));
    // first may equal the entry count and exceed last, which makes every loop over the range run
    // zero times.
    const int first = std::min(int(m_entries.size()), firstRow * m_columns);
    const int last = std::min(int(m_entries.size()) - 1, (lastRow + 1) * m_columns - 1);
    return {first, last};
}

int PosterGrid::indexAt(QPointF point) const
{
    // Moves the point into content coordinates; only the tiles in view are tested.
    const QPointF content(point.x(), point.y() + m_offset);
    const auto [first, last] = shownRange();
    for (int i = first; i <= last; ++i)
        if (tileRect(i).contains(content)) return i;
    return -1;
}

PosterTile::Picture PosterGrid::pictureState(int index) const
{
    if (index < 0 || index >= m_entries.size()) return PosterTile::Picture::Missing;
    const QString &url = m_entries.at(index).image;
    // Failed pictures and tiles without an address show as missing; anything neither failed nor
    // scaled counts as loading.
    if (url.isEmpty() || m_failed.contains(url)) return PosterTile::Picture::Missing;
    if (m_scaled.contains(url)) return PosterTile::Picture::Ready;
    return PosterTile::Picture::Loading;
}

QString PosterGrid::shownName(int index) const
{
    if (index < 0 || index >= m_entries.size()) return {};
    const bool bold = lookOf(index).selected >= 0.5;
    // Each tile has two cache slots, one per weight: index 3 uses key 6 for the plain name and key
    // 7 for the bold one.
    const qint64 key = qint64(index) * 2 + (bold ? 1 : 0);
    auto it = m_names.constFind(key);
    if (it != m_names.cend()) return *it;
    const QString fitted = PosterTile::fitName(m_entries.at(index).name, bold, PosterTile::nameWidth(tileRect(index)));
    m_names.insert(key, fitted);
    return fitted;
}

QSize PosterGrid::pictureSize() const
{
    return PosterTile::pictureRect(QRectF(QPointF(), tileSize())).size().toSize();
}

void PosterGrid::scaleLater(const QString &url, const QPixmap &full)
{
    // Only one scaling runs per address at a time, and none starts while the tiles have no size.
    if (full.isNull() || m_scaling.contains(url) || pictureSize().isEmpty()) return;
    m_scaling.insert(url);
    spinWhileBusy();
    DetachedTask::start(scale(url, full.toImage(), pictureSize(), devicePixelRatioF()));
}

QCoro::Task<> PosterGrid::scale(QString url, QImage full, QSize size, qreal devicePixelRatio)
{
    QPointer<PosterGrid> self(this);
    // Smooth scaling and rounding a server's poster takes milliseconds; a screenful of them
    // arriving together would hold the UI thread for a frame or more. The work is a named local:
    // a temporary with captures inside a co_await expression is not reliably kept alive by GCC 12.
    std::function<QImage()> work = [full = std::move(full), size, devicePixelRatio] {
        return PosterTile::roundedPicture(coverImage(full, size, devicePixelRatio));
    };
    QImage scaled = co_await OffThread::run<QImage>(std::move(work));
    if (!self) co_return;
    m_scaling.remove(url);
    spinWhileBusy();
    // Made for a size the tiles no longer have: the next paint asks again.
    if (!scaled.isNull() && size == pictureSize() && devicePixelRatio == devicePixelRatioF()) {
        const QPixmap pixmap = QPixmap::fromImage(std::move(scaled));
        m_scaled.insert(url, new QPixmap(pixmap), costOf(pixmap));
    }
    updateTilesOf(url);
}

void PosterGrid::ask(const QString &url)
{
    // A failed address is never asked again while the grid lives, and only one load runs per
    // address.
    if (url.isEmpty() || m_loading.contains(url) || m_failed.contains(url)) return;
    m_loading.insert(url);
    spinWhileBusy();
    DetachedTask::start(load(url));
}

QCoro::Task<> PosterGrid::load(QString url)
{
    QPointer<PosterGrid> self(this);
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(url), this);
    if (!self) co_return;
    m_loading.remove(url);
    // A null picture marks the address failed, so its tiles settle on the missing look instead of
    // loading forever.
    if (picture.isNull()) m_failed.insert(url);
    spinWhileBusy();
    // Scaled only while a tile shows it; a picture that scrolled away meanwhile waits in the
    // loader's cache.
    const auto [first, last] = shownRange();
    for (int i = first; i <= last; ++i) {
        if (m_entries.at(i).image != url) continue;
        if (picture.isNull()) updateTilesOf(url);
        else scaleLater(url, picture);
        // One match is enough, because scaleLater and updateTilesOf serve every shown tile with
        // that address.
        break;
    }
}

void PosterGrid::updateTilesOf(const QString &url)
{
    const auto [first, last] = shownRange();
    for (int i = first; i <= last; ++i)
        if (m_entries.at(i).image == url) update(tileRect(i).translated(0, -m_offset).toAlignedRect());
}

// The spinner's frames run only while some load or scale is pending.
void PosterGrid::spinWhileBusy() { m_spinner->setTicking(!m_loading.isEmpty() || !m_scaling.isEmpty()); }

void PosterGrid::tickSpinner()
{
    const auto [first, last] = shownRange();
    for (int i = first; i <= last; ++i) {
        const QString &url = m_entries.at(i).image;
        // On each spinner frame only the tiles whose picture is pending are repainted.
        if (m_loading.contains(url) || m_scaling.contains(url))
            update(tileRect(i).translated(0, -m_offset).toAlignedRect());
    }
}

void PosterGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Scaled pictures and fitted names depend on the tile size, so a resize drops them, and the
    // next paint scales again from the loader's cache.
    m_scaled.clear();
    m_names.clear();
    // A taller grid can lower maxOffset, so the offset is clamped again.
    m_offset = std::clamp<qreal>(m_offset, 0, maxOffset());
}

void PosterGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Mirrored columns move every tile, so the whole grid repaints.
    if (event->type() == QEvent::LayoutDirectionChange) update();
}

void PosterGrid::wheelEvent(QWheelEvent *event)
{
    // A wheel turn cancels any animated scroll; a standard 120-unit notch away from the user moves
    // the view 60 px towards the top.
    m_scroll->stop();
    setOffset(m_offset - event->angleDelta().y() / 2.0);
    event->accept();
}

void PosterGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position()) : -1;
    event->accept();
}

void PosterGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = event->button() == Qt::LeftButton ? indexAt(event->position()) : -1;
    // A tap needs the press and the release on the same tile; a release elsewhere opens nothing.
    const bool tap = index >= 0 && index == m_pressed;
    m_pressed = -1;
    event->accept();
    if (tap && m_onTap) m_onTap(index);
}

void PosterGrid::paintEvent(QPaintEvent *event)
{
    if (m_entries.isEmpty() || tileSize().isEmpty()) return;
    QPainter p(this);
    p.setClipRect(event->rect());
    p.translate(0, -m_offset);
    // The dirty rectangle is moved into content coordinates so it can be compared with tileRect.
    const QRectF dirty = QRectF(event->rect()).translated(0, m_offset);
    const qreal turn = m_spinner->value();
    // The decoration is rebuilt only when the tile size or the pixel ratio changes.
    if (!m_decor.fits(tileSize(), devicePixelRatioF())) m_decor = PosterTile::makeDecor(tileSize(), devicePixelRatioF());
    const auto [first, last] = shownRange();
    for (int i = first; i <= last; ++i) {
        const QRectF box = tileRect(i);
        // Room for the glow around the focused tile.
        if (!dirty.intersects(box.adjusted(-8, -8, 8, 8))) continue;
        const QString &url = m_entries.at(i).image;
        QPixmap picture;
        PosterTile::Picture state = PosterTile::Picture::Missing;
        if (!url.isEmpty() && !m_failed.contains(url)) {
            if (const QPixmap *hit = m_scaled.object(url)) picture = *hit;
            // Pictures the loader holds but this size has not been scaled for (after a resize,
            // or coming back into view) are scaled off the UI thread like new ones.
            if (picture.isNull() && !m_loading.contains(url) && !m_scaling.contains(url)) {
                // With no scaled picture yet, the picture is fetched from the network when the
                // loader holds none, and otherwise sent straight to scaling.
                const QPixmap full = NetworkImageLoader::instance().cached(QUrl(url));
                if (full.isNull()) ask(url);
                else scaleLater(url, full);
            }
            // A tile shows Loading from the same paint that first asked for its picture.
            state = picture.isNull() ? PosterTile::Picture::Loading : PosterTile::Picture::Ready;
        }
        PosterTile::paint(p, box, shownName(i), state, picture, m_fallback, turn, lookOf(i), m_decor);
    }
}
