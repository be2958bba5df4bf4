/*
 * Paints a white three-quarter arc that turns clockwise once per second. Every frame of the shared
 * animation clock repaints it, and paintEvent reads the clock's time to place the arc. Showing the
 * widget adds one ticker to the clock, and hiding or destroying it removes that ticker; m_ticking
 * keeps each add paired with exactly one remove.
 */
#include "presentation/screens/player/PlayerSpinner.h"

#include "presentation/widgets/AnimationClock.h"

#include <QPainter>

PlayerSpinner::PlayerSpinner(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(AnimationClock::instance(), &AnimationClock::frame, this, [this] { update(); });
}

PlayerSpinner::~PlayerSpinner()
{
    if (m_ticking) AnimationClock::instance()->removeTicker();
}

void PlayerSpinner::showEvent(QShowEvent *)
{
    if (!m_ticking) AnimationClock::instance()->addTicker();
    m_ticking = true;
}

void PlayerSpinner::hideEvent(QHideEvent *)
{
    if (m_ticking) AnimationClock::instance()->removeTicker();
    m_ticking = false;
}

void PlayerSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = 2.5;
    const qreal side = std::min(width(), height()) - stroke - 2;
    const QRectF r((width() - side) / 2, (height() - side) / 2, side, side);
    const qint64 ms = AnimationClock::instance()->nowMs();
    // One turn per second; the arc's start angle in sixteenths of a degree.
    const int start = -int((ms % 1000) * 360 / 1000) * 16;
    p.setPen(QPen(Qt::white, stroke, Qt::SolidLine, Qt::RoundCap));
    // A positive span draws counterclockwise from start, so the arc covers 270 degrees. At 250 ms
    // past a second, start is -1440: a quarter turn clockwise from three o'clock.
    p.drawArc(r, start, 270 * 16);
}
