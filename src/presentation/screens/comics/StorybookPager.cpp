/*
 * A sliding strip of pages. m_position is the fractional 0-based page at the view's edge; the
 * animation or a mouse drag moves it. m_page is the 1-based page the strip settles on. settleAt
 * sets m_page, trims the kept pictures and asks the renderer for missing ones. The renderer's
 * replies come back through onRendered into m_images, and paintEvent draws the one or two pages
 * that overlap the view.
 */
#include "presentation/screens/comics/StorybookPager.h"

#include "presentation/screens/comics/PdfPageRenderer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

StorybookPager::StorybookPager(PdfPageRenderer *renderer, QWidget *parent) : QWidget(parent), m_renderer(renderer)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step moves the strip and repaints, so paintEvent alone turns the position
    // into pixels.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_position = v.toReal();
        update();
    });
    connect(m_renderer, &PdfPageRenderer::rendered, this,
            [this](int page, QSize box, const QImage &image) { onRendered(page, box, image); });
}

void StorybookPager::setPageCount(int count)
{
    m_count = count;
    m_page = 1;
    m_position = 0;
    requestPages();
    update();
}

bool StorybookPager::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

void StorybookPager::goToPage(int page)
{
    if (page < 1 || page > m_count) return;
    m_animation->stop();
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(qreal(page - 1));
    m_animation->start();
    // m_page changes as the slide starts, not when it ends, so pageChanged and the neighbour
    // requests go out at once.
    settleAt(page);
}

void StorybookPager::settleAt(int page)
{
    const bool changed = page != m_page;
    m_page = page;
    dropFarPages();
    requestPages();
    if (changed) Q_EMIT pageChanged(page);
}

QList<int> StorybookPager::renderedPages() const
{
    QList<int> pages;
    // QHash order is arbitrary, so the 1-based list is sorted before it is returned.
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) pages << it.key() + 1;
    std::sort(pages.begin(), pages.end());
    return pages;
}

bool StorybookPager::hasRendered(int page) const { return m_images.contains(page - 1); }

QSize StorybookPager::deviceBox() const
{
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void StorybookPager::requestPages()
{
    const QSize box = deviceBox();
    if (m_count <= 0 || box.isEmpty()) return;
    // With m_page 4 this asks for 0-based pages 2, 3 and 4: the page before, the current page and
    // the page after. Indices outside 0 to count-1 are skipped.
    for (int p = m_page - 2; p <= m_page; ++p) {
        if (p < 0 || p >= m_count) continue;
        // A page is asked for again only when its picture is missing or was made for another box.
        // It is not asked for while a request for the same box is still unanswered.
        if (m_images.contains(p) && m_renderedBox == box) continue;
        if (m_pending.value(p) == box) continue;
        m_pending.insert(p, box);
        m_renderer->render(p, box);
    }
}

void StorybookPager::dropFarPages()
{
    for (auto it = m_images.begin(); it != m_images.end();) {
        // Keeps only pages within one of the current 0-based page, the same three that
        // requestPages asks for.
        if (std::abs(it.key() - (m_page - 1)) > 1) it = m_images.erase(it);
        else ++it;
    }
}

void StorybookPager::onRendered(int page, QSize box, const QImage &image)
{
    // A late answer for an older box leaves a newer pending request for that page in place.
    if (m_pending.value(page) == box) m_pending.remove(page);
    // Replies are dropped when their box no longer matches the view, when the view has moved more
    // than one page away, or when the picture is null.
    if (box != deviceBox() || std::abs(page - (m_page - 1)) > 1 || image.isNull()) return;
    // The first picture at a new box clears the kept pictures, so m_images only holds pictures of
    // the box recorded in m_renderedBox.
    if (m_renderedBox != box) {
        m_images.clear();
        m_renderedBox = box;
    }
    m_images.insert(page, image);
    update();
}

void StorybookPager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Pages of the old size stay on screen (scaled) until their new pictures arrive.
    requestPages();
}

void StorybookPager::paintEvent(QPaintEvent *)
{
    if (m_count <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal w = width();
    // Pages run from the start side: under right-to-left the next page lies to the left.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // At position 2.3, pages 2 and 3 are drawn at offsets of -0.3 and 0.7 of the width. Under
    // right-to-left the signs flip.
    const int first = int(std::floor(m_position));
    for (int page = first; page <= first + 1; ++page) {
        if (page < 0 || page >= m_count) continue;
        const auto hit = m_images.constFind(page);
        if (hit == m_images.cend()) continue;
        const qreal offset = (page - m_position) * w * (rtl ? -1 : 1);
        // The picture is in device pixels. Dividing by the pixel ratio gives its logical size,
        // which is then fitted into the view keeping its aspect ratio and centred in its slot.
        const QSizeF logical = (QSizeF(hit->size()) / devicePixelRatioF()).scaled(size(), Qt::KeepAspectRatio);
        const QRectF slot(offset, 0, w, height());
        const QRectF box(slot.center() - QPointF(logical.width() / 2, logical.height() / 2), logical);
        p.drawImage(box, *hit);
    }
}

void StorybookPager::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_count <= 0) return QWidget::mousePressEvent(event);
    m_animation->stop();
    m_dragging = true;
    m_dragStart = event->position();
    m_dragStartPosition = m_position;
}

void StorybookPager::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || width() <= 0) return;
    const qreal dx = event->position().x() - m_dragStart.x();
    const qreal sign = layoutDirection() == Qt::RightToLeft ? 1 : -1;
    // In left-to-right a drag to the left raises the position: a width of 1000 and a dx of -300
    // add 0.3. The result is held between the first and last page.
    m_position = std::clamp(m_dragStartPosition + sign * dx / width(), 0.0, qreal(std::max(0, m_count - 1)));
    update();
}

void StorybookPager::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging) return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    // A swipe of a fifth of the view turns the page; less springs back.
    const qreal moved = m_position - m_dragStartPosition;
    // From a start of 2, a drag to 2.25 moves 0.25 and targets 3, which settles on page 4. A drag
    // to 2.15 springs back to 2.
    int target = int(std::round(m_dragStartPosition));
    if (moved > 0.2) target += 1;
    else if (moved < -0.2) target -= 1;
    target = std::clamp(target, 0, m_count - 1);
    m_animation->stop();
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(qreal(target));
    m_animation->start();
    settleAt(target + 1);
}
