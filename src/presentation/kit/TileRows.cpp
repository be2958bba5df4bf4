/*
 * Keeps child widgets only for the rows that meet the current scroll offset. setRows resets the
 * list. setOffset, the wheel, resizes and the scroll animation all end in layoutRows, which
 * deletes rows out of range and asks the builder for missing ones. Scroll bounds come from a list
 * TileLayout with no padding or gaps, so the content is exactly count times rowHeight.
 * bringIntoView gets its target from ScrollRules and plays it through m_scroll, whose every value
 * goes through setOffset.
 */
#include "presentation/kit/TileRows.h"

#include <QEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

TileRows::TileRows(QWidget *parent, ScrollRule rule) : QWidget(parent), m_rule(rule)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    m_scroll.setEasingCurve(QEasingCurve::OutCubic);
    // Each animation frame becomes an ordinary setOffset, so animated and direct scrolling share
    // one path.
    connect(&m_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setOffset(v.toReal()); });
}

void TileRows::setRows(int count, int rowHeight, Builder builder)
{
    // A running animation would otherwise keep pushing offsets from the old list onto the new one.
    m_scroll.stop();
    for (QWidget *w : std::as_const(m_rows)) {
        // A row may be the one whose tap led here: it goes after the event.
        w->hide();
        w->deleteLater();
    }
    m_rows.clear();
    m_count = std::max(0, count);
    // At least 1, because layoutRows divides the offset by the row height.
    m_rowHeight = std::max(1, rowHeight);
    m_builder = std::move(builder);
    // A shorter list may leave the old offset past the new end; clamping keeps the last rows in
    // view.
    m_offset = std::clamp(m_offset, 0.0, maxOffset());
    layoutRows();
}

QList<int> TileRows::shownRows() const
{
    QList<int> out = m_rows.keys();
    std::sort(out.begin(), out.end());
    return out;
}

qreal TileRows::maxOffset() const { return std::max(0.0, layout().contentHeight(m_count, width()) - height()); }

void TileRows::setOffset(qreal offset)
{
    const qreal clamped = std::clamp(offset, 0.0, maxOffset());
    // Adding 1 lets qFuzzyCompare work near 0. An unchanged offset still lays out when no rows
    // exist yet, so the first call builds the screenful.
    if (qFuzzyCompare(clamped + 1, m_offset + 1) && !m_rows.isEmpty()) return;
    m_offset = clamped;
    layoutRows();
}

void TileRows::bringIntoView(int index, int ms)
{
    if (index < 0 || index >= m_count) return;
    // While scrolling, the target is computed from where the scroll is heading, so repeated calls
    // step from the destination and not from a midway frame.
    const qreal from = isScrolling() ? m_scroll.endValue().toReal() : m_offset;
    const qreal target = ScrollRules::target(m_rule, layout(), index, {qreal(width()), qreal(height()), from, maxOffset()});
    m_scroll.stop();
    if (ms <= 0 || !isVisible()) {
        setOffset(target);
        return;
    }
    m_scroll.setDuration(ms);
    m_scroll.setStartValue(m_offset);
    m_scroll.setEndValue(target);
    m_scroll.start();
}

void TileRows::finishScroll()
{
    if (m_scroll.state() != QAbstractAnimation::Running) return;
    const qreal end = m_scroll.endValue().toReal();
    m_scroll.stop();
    setOffset(end);
}

void TileRows::layoutRows()
{
    const int first = m_count > 0 ? std::max(0, int(std::floor(m_offset / m_rowHeight))) : 0;
    // ceil can reach one row past the bottom edge. Example: offset 0, height 300, row height 100
    // gives rows 0 to 3, so one extra row waits below.
    const int last = m_count > 0 ? std::min(m_count - 1, int(std::ceil((m_offset + height()) / m_rowHeight))) : -1;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it.key() < first || it.key() > last) {
            it.value()->hide();
            it.value()->deleteLater();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        QWidget *w = m_rows.value(i, nullptr);
        if (!w) {
            w = m_builder ? m_builder(i) : nullptr;
            // With no builder, or a builder that returns null, an empty widget fills the slot, so
            // every index in range has an entry.
            if (!w) w = new QWidget;
            w->setParent(this);
            m_rows.insert(i, w);
        }
        // Example: row 2 at offset 150 with row height 100 sits at y = 50.
        w->setGeometry(0, int(std::lround(qreal(i) * m_rowHeight - m_offset)), width(), m_rowHeight);
        if (!w->isVisible()) w->show();
    }
}

void TileRows::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_offset = std::clamp(m_offset, 0.0, maxOffset());
    layoutRows();
}

void TileRows::wheelEvent(QWheelEvent *event)
{
    m_scroll.stop();
    // One wheel notch (angle 120) moves one row; a positive delta scrolls toward the top.
    setOffset(m_offset - event->angleDelta().y() / 120.0 * m_rowHeight);
    event->accept();
}

void TileRows::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) layoutRows();
}
