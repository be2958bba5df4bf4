/*
 * Lays out, scrolls and paints the entries of one section by arithmetic on index, column count and
 * width, not with child widgets. A channel row is 50 px tall with a 6 px gap. A poster's width is
 * its share of the width left after padding and spacing, and its height is that width divided by
 * 0.7. Scrolling is a clamped offset, set directly by wheel and setOffset or eased by an animation
 * through animateTo. Pictures are fetched lazily while painting and tracked as shown, loading or
 * failed, plus a cache scaled to the tile size that each resize clears.
 */
#include "presentation/screens/tv/SectionItemsView.h"

#include "platform/core/DetachedTask.h"
#include "presentation/widgets/AnimationLoop.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

SectionItemsView::SectionItemsView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scroll = new QVariantAnimation(this);
    m_scroll->setDuration(kScrollMs);
    m_scroll->setEasingCurve(QEasingCurve::OutCubic);
    // Every animation step goes through setOffset, so eased values are also clamped to the current
    // range.
    connect(m_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setOffset(v.toReal()); });
    m_focusAnimation = new QVariantAnimation(this);
    m_focusAnimation->setDuration(kFocusMs);
    m_focusAnimation->setStartValue(0.0);
    m_focusAnimation->setEndValue(1.0);
    connect(m_focusAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_focusLook = v.toReal();
        update();
    });
    // Ticks only while some picture is loading (see ensurePicture and loadPicture), repainting on
    // every frame so the spinners turn.
    m_spinner = new AnimationLoop(1000, this);
    connect(m_spinner, &AnimationLoop::frame, this, qOverload<>(&QWidget::update));
}

void SectionItemsView::setItems(Kind kind, int columns, const QList<PosterTileData> &items, char32_t icon)
{
    // A new list with the same kind, columns and icon keeps its scroll position, clamped to the
    // new length; any other change starts again at the top.
    const bool sameList = kind == m_kind && columns == m_columns && icon == m_icon;
    m_kind = kind;
    m_columns = std::max(1, columns);
    m_items = items;
    m_icon = icon;
    if (!sameList) {
        m_scroll->stop();
        m_offset = 0;
    }
    // Re-clamps the offset, since the new list may be shorter.
    setOffset(m_offset);
    update();
}

void SectionItemsView::setCurrent(int index, bool focused)
{
    if (index == m_current && focused == m_focused) return;
    // The focus flash replays only when the focused entry changes or the content gains focus;
    // losing focus never restarts it.
    const bool lit = focused && (index != m_current || !m_focused);
    m_current = index;
    m_focused = focused;
    if (lit) {
        m_focusAnimation->stop();
        m_focusLook = 0;
        m_focusAnimation->start();
    }
    update();
}

qreal SectionItemsView::itemExtent() const
{
    if (m_kind == Kind::channels) return kChannelHeight;
    const int c = m_columns;
    // Example: width 600 with 5 columns gives (600 − 20 − 40) / 5 = 108 px wide, so the tile is
    // 108 / 0.7 ≈ 154.3 px tall.
    const qreal x = (width() - 2 * kPadding - (c - 1) * kSpacing) / qreal(c);
    // Zero when the widget is too narrow; keepInView, scrollToRow and paintEvent then do nothing.
    return x > 0 ? x / kAspect : 0;
}

qreal SectionItemsView::rowExtent() const
{
    return itemExtent() + (m_kind == Kind::channels ? kChannelGap : kSpacing);
}

QRectF SectionItemsView::tileRect(int index) const
{
    const int row = index / m_columns;
    int column = index % m_columns;
    // In right-to-left layouts the columns are mirrored, so index 0 sits at the right edge.
    if (layoutDirection() == Qt::RightToLeft) column = m_columns - 1 - column;
    const qreal w = (width() - 2 * kPadding - (m_columns - 1) * kSpacing) / qreal(m_columns);
    return QRectF(kPadding + column * (w + kSpacing), kPadding + row * rowExtent(), std::max<qreal>(0, w), itemExtent());
}

qreal SectionItemsView::maxOffset() const
{
    if (m_items.isEmpty()) return 0;
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    // The content height is padding on both sides plus every row, minus the gap below the last
    // row. Example: 7 posters in 5 columns at 154.3 px make 2 rows, so 20 + 2 × 164.3 − 10 ≈
    // 338.6.
    const qreal content = 2 * kPadding + rows * rowExtent() - (rowExtent() - itemExtent());
    return std::max<qreal>(0, content - height());
}

void SectionItemsView::setOffset(qreal offset)
{
    m_offset = std::clamp<qreal>(offset, 0, maxOffset());
    update();
}

void SectionItemsView::animateTo(qreal target)
{
    target = std::clamp<qreal>(target, 0, maxOffset());
    m_scroll->stop();
    // The running scroll is stopped first, so a target within half a pixel of the current offset
    // leaves the view where it is.
    if (std::abs(target - m_offset) < 0.5) return;
    // A hidden widget jumps straight to the target instead of animating.
    if (!isVisible()) {
        setOffset(target);
        return;
    }
    m_scroll->setStartValue(m_offset);
    m_scroll->setEndValue(target);
    m_scroll->start();
}

void SectionItemsView::keepInView(int index)
{
    const qreal item = itemExtent();
    if (item <= 0 || index < 0) return;
    const int row = index / m_columns;
    // The row's edges with an 8 px margin, in content coordinates. Example: row 2 of 164.3 px rows
    // spans 328.6 + 10 − 8 = 330.6 to 154.3 + 328.6 + 10 + 8 = 500.9.
    const qreal top = row * rowExtent() + kPadding - 8;
    const qreal bottom = item + row * rowExtent() + kPadding + 8;
    // Measured from where a running scroll is heading, so repeated keys step on from the target
    // rather than from a mid-way offset.
    const qreal p = isScrolling() ? scrollTarget() : m_offset;
    const qreal v = height();
    qreal target = p;
    if (top < p) target = top;
    else if (bottom > p + v) target = bottom - v;
    animateTo(target);
}

void SectionItemsView::scrollToRow(int index)
{
    if (index < 0 || itemExtent() <= 0) return;
    // No padding is subtracted, so the row's tiles then show kPadding below the top of the view.
    animateTo((index / m_columns) * rowExtent());
}

bool SectionItemsView::isScrolling() const { return m_scroll->state() == QAbstractAnimation::Running; }

qreal SectionItemsView::scrollTarget() const { return isScrolling() ? m_scroll->endValue().toReal() : m_offset; }

void SectionItemsView::finishScroll()
{
    if (!isScrolling()) return;
    // Jumps straight to where the running scroll would have ended.
    const qreal end = m_scroll->endValue().toReal();
    m_scroll->stop();
    setOffset(end);
}

int SectionItemsView::indexAt(QPointF point) const
{
    // Moves the point into content coordinates. A linear scan returns the first tile hit, or -1 in
    // the gaps and padding.
    const QPointF content(point.x(), point.y() + m_offset);
    for (int i = 0; i < m_items.size(); ++i)
        if (tileRect(i).contains(content)) return i;
    return -1;
}

SectionPosterTile::Picture SectionItemsView::pictureState(int index) const
{
    if (index < 0 || index >= m_items.size()) return SectionPosterTile::Picture::failed;
    const QString &url = m_items.at(index).imageUrl;
    if (m_pictures.contains(url)) return SectionPosterTile::Picture::shown;
    if (m_loading.contains(url)) return SectionPosterTile::Picture::loading;
    return SectionPosterTile::Picture::failed;
}

void SectionItemsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Tile size follows the width, so the scaled pictures are dropped and the offset is re-clamped
    // for the new size.
    m_scaled.clear();
    setOffset(m_offset);
}

void SectionItemsView::wheelEvent(QWheelEvent *event)
{
    m_scroll->stop();
    // Half the wheel's angle delta in pixels: a standard 120-unit notch scrolls 60 px, upward for
    // a positive delta.
    setOffset(m_offset - event->angleDelta().y() / 2.0);
    event->accept();
}

void SectionItemsView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position()) : -1;
    event->accept();
}

void SectionItemsView::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = event->button() == Qt::LeftButton ? indexAt(event->position()) : -1;
    // A tap needs both press and release with the left button on the same entry; a drag across
    // entries or another button reports nothing.
    const bool tap = index >= 0 && index == m_pressed;
    m_pressed = -1;
    event->accept();
    // The callback runs after the press has been cleared and the event accepted.
    if (tap && m_onTap) m_onTap(index);
}

void SectionItemsView::ensurePicture(const QString &url)
{
    // Each address is handled once. Empty addresses, and ones already shown, loading or failed,
    // are ignored, so a failed picture is never retried.
    if (url.isEmpty() || m_pictures.contains(url) || m_loading.contains(url) || m_failed.contains(url)) return;
    // A picture already in the loader's cache is used at once, with no load and no spinner.
    const QPixmap ready = NetworkImageLoader::instance().cached(QUrl(url));
    if (!ready.isNull()) {
        m_pictures.insert(url, ready);
        return;
    }
    // Addresses the loader cannot load count as failed straight away.
    if (!NetworkImageLoader::isLoadable(QUrl(url))) {
        m_failed.insert(url);
        return;
    }
    m_loading.insert(url);
    m_spinner->setTicking(true);
    DetachedTask::start(loadPicture(url));
}

QCoro::Task<> SectionItemsView::loadPicture(QString url)
{
    QPointer<SectionItemsView> self(this);
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(url), this);
    // If the view was destroyed during the load, none of its members may be touched.
    if (!self) co_return;
    m_loading.remove(url);
    if (picture.isNull()) m_failed.insert(url);
    else m_pictures.insert(url, picture);
    // The spinner stops only when the last pending load has ended.
    if (m_loading.isEmpty()) m_spinner->setTicking(false);
    update();
}

void SectionItemsView::paintEvent(QPaintEvent *)
{
    if (m_items.isEmpty() || itemExtent() <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(0, -m_offset);
    const qreal extent = rowExtent();
    // Only the rows that overlap the view are walked. Example: offset 400, 164.3 px rows and
    // height 300 give rows floor(390 / 164.3) = 2 through floor(690 / 164.3) = 4.
    const int firstRow = std::max(0, int(std::floor((m_offset - kPadding) / extent)));
    const int lastRow = int(std::floor((m_offset + height() - kPadding) / extent));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = 0; column < m_columns; ++column) {
            const int index = row * m_columns + column;
            // Ends the row at the end of the list; any later row breaks at once as well.
            if (index >= m_items.size()) break;
            const QRectF box = tileRect(index);
            SectionPosterTile::Look look;
            look.selected = index == m_current;
            // The flash value applies only to the selected entry, and only while the content has
            // focus.
            look.focus = look.selected && m_focused ? m_focusLook : 0;
            look.icon = m_icon;
            look.rtl = rtl;
            if (m_kind == Kind::channels) {
                SectionPosterTile::paintChannelRow(p, box, m_items.at(index).title, look);
                continue;
            }
            const PosterTileData &data = m_items.at(index);
            // Pictures are requested only for the tiles being painted.
            ensurePicture(data.imageUrl);
            look.picture = pictureState(index);
            look.spinnerTurn = m_spinner->value();
            QPixmap scaled;
            if (look.picture == SectionPosterTile::Picture::shown) {
                // Scaled once per address. All poster tiles share one size, so the address alone
                // keys the cache.
                QPixmap &cached = m_scaled[data.imageUrl];
                if (cached.isNull())
                    cached = coverPixmap(m_pictures.value(data.imageUrl), box.size().toSize(), devicePixelRatioF());
                scaled = cached;
            }
            SectionPosterTile::paintPoster(p, box, data, scaled, look);
        }
}
