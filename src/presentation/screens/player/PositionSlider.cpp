/*
 * A horizontal seek slider whose value lives in m_value, within 0..1. setValue, called by the
 * owner, clamps and repaints without calling back. Mouse presses, moves and releases map the
 * pointer's x through valueAt and report each change through the onChanged callback. Painting and
 * valueAt share one track, inset by the thumb radius at both ends and mirrored under
 * right-to-left.
 */
#include "presentation/screens/player/PositionSlider.h"

#include "presentation/theme/MyThemApp.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
constexpr qreal kThumbRadius = 6;
constexpr qreal kTrack = 3;
} // namespace

PositionSlider::PositionSlider(std::function<void(double)> onChanged, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(40);
}

void PositionSlider::setValue(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    if (value == m_value) return;
    m_value = value;
    update();
}

double PositionSlider::valueAt(qreal x) const
{
    // With width 212 the span is 200. x = 106 gives (106 - 6) / 200 = 0.5, and any x below 6 or
    // above 206 clamps to 0 or 1.
    const qreal span = width() - 2 * kThumbRadius;
    // A widget no wider than two thumb radii has no track, so returning 0 avoids dividing by zero
    // or by a negative span.
    if (span <= 0) return 0;
    double v = std::clamp((x - kThumbRadius) / span, 0.0, 1.0);
    if (layoutDirection() == Qt::RightToLeft) v = 1.0 - v;
    return v;
}

void PositionSlider::dragTo(qreal x)
{
    const double v = valueAt(x);
    // Equal values skip the callback, so a drag that stays on one point reports only once.
    if (v == m_value) return;
    m_value = v;
    update();
    if (m_onChanged) m_onChanged(v);
}

void PositionSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cy = height() / 2.0;
    const qreal left = kThumbRadius;
    const qreal right = width() - kThumbRadius;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal thumbX = rtl ? right - (right - left) * m_value : left + (right - left) * m_value;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(MyThemApp::kSliderTrack));
    p.drawRoundedRect(QRectF(left, cy - kTrack / 2, right - left, kTrack), kTrack / 2, kTrack / 2);
    p.setBrush(MyThemApp::progress());
    const QRectF played = rtl ? QRectF(thumbX, cy - kTrack / 2, right - thumbX, kTrack)
                              : QRectF(left, cy - kTrack / 2, thumbX - left, kTrack);
    p.drawRoundedRect(played, kTrack / 2, kTrack / 2);
    p.setBrush(MyThemApp::focusRing());
    p.drawEllipse(QPointF(thumbX, cy), kThumbRadius, kThumbRadius);
}

void PositionSlider::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    m_dragging = true;
    dragTo(event->position().x());
}

void PositionSlider::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_dragging) dragTo(event->position().x());
}

void PositionSlider::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_dragging) dragTo(event->position().x());
    m_dragging = false;
}
