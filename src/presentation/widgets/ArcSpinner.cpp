/*
 * Draws a turning three-quarter arc whose angle comes from the shared clock's time, not from a
 * timer of its own. Each spinner listens to the clock's frame signal from construction but
 * repaints only while m_ticking is set. updateTicking keeps m_ticking equal to "active and
 * visible" and adds or removes one clock ticker whenever that changes, so the clock's timer runs
 * only while some spinner needs frames.
 */
#include "presentation/widgets/ArcSpinner.h"

#include "presentation/widgets/AnimationClock.h"

#include <QPainter>
#include <algorithm>

ArcSpinner::ArcSpinner(Look look, QWidget *parent) : QWidget(parent), m_look(std::move(look))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(AnimationClock::instance(), &AnimationClock::frame, this, [this] {
        if (m_ticking) update();
    });
}

ArcSpinner::~ArcSpinner()
{
    // Balances the ticker taken in updateTicking; without it the clock's count stays raised and
    // its timer never stops.
    if (m_ticking) AnimationClock::instance()->removeTicker();
}

void ArcSpinner::setActive(bool active)
{
    if (m_active == active) return;
    m_active = active;
    updateTicking();
    update();
}

QSize ArcSpinner::sizeHint() const
{
    const int side = m_look.diameter > 0 ? m_look.diameter : 40;
    return QSize(side, side);
}

void ArcSpinner::updateTicking()
{
    const bool want = m_active && isVisible();
    // Returning when nothing changed keeps exactly one ticker per ticking spinner.
    if (want == m_ticking) return;
    if (want) AnimationClock::instance()->addTicker();
    else AnimationClock::instance()->removeTicker();
    m_ticking = want;
}

void ArcSpinner::showEvent(QShowEvent *) { updateTicking(); }

void ArcSpinner::hideEvent(QHideEvent *) { updateTicking(); }

void ArcSpinner::paintEvent(QPaintEvent *)
{
    if (!m_active) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = m_look.diameter > 0 ? m_look.diameter : std::min(width(), height());
    // Insetting by half the stroke keeps the pen's outer edge inside the square.
    const qreal inset = m_look.stroke / 2;
    const QRectF box = QRectF((width() - side) / 2, (height() - side) / 2, side, side)
                           .adjusted(inset, inset, -inset, -inset);
    // The period is clamped to at least 1 so the modulo below cannot divide by zero.
    const int period = std::max(1, m_look.periodMs);
    const qint64 ms = AnimationClock::instance()->nowMs();
    // Sixteenths of a degree; a falling start angle turns the arc clockwise.
    const int start = -int((ms % period) * 360 / period) * 16;
    p.setPen(QPen(m_look.colour, m_look.stroke, Qt::SolidLine, Qt::RoundCap));
    // A span of 270 degrees, in sixteenths, draws the three-quarter arc.
    p.drawArc(box, start, 270 * 16);
}
