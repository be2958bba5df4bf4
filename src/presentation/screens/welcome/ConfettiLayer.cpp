/*
 * Simulates confetti pieces, each with a position, velocity, size, colour, turn and spin, moved by
 * a 16 ms timer. play() resets everything and fires the first burst. Each step may add a burst
 * while the run lasts, moves the pieces under drag and gravity, and drops those out of bounds. It
 * repaints only where the pieces were before the step and are after it. The timer stops once the
 * run is over and no pieces remain.
 */
#include "presentation/screens/welcome/ConfettiLayer.h"

#include "presentation/theme/MyThemApp.h"

#include <QPainter>
#include <QRegion>

#include <cmath>

// With a fixed seed, the pieces follow the same random sequence each time the program starts.
ConfettiLayer::ConfettiLayer(QWidget *parent) : QWidget(parent), m_random(20250514)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, &ConfettiLayer::step);
}

QList<QColor> ConfettiLayer::colours()
{
    QList<QColor> palette;
    for (const QRgb colour : MyThemApp::kConfetti) palette << QColor::fromRgba(colour);
    return palette;
}

void ConfettiLayer::play()
{
    m_pieces.clear();
    m_run.start();
    burst();
    m_timer.start();
    // Every new piece starts at the origin, so this first repaint covers only that spot.
    update(coveredRegion());
}

void ConfettiLayer::burst()
{
    const QList<QColor> palette = colours();
    const QPointF origin(width() / 2.0, 0);
    for (int i = 0; i < kPerBurst; ++i) {
        Piece piece;
        const double angle = m_random.bounded(2 * M_PI);
        // Force is 10 to 22 px per frame. The angle is in y-down coordinates, so π/2 heads
        // straight down and 3π/2 straight up.
        const double force = kMinForce + m_random.bounded(kMaxForce - kMinForce);
        piece.position = origin;
        piece.velocity = QPointF(std::cos(angle) * force, std::sin(angle) * force);
        const double grow = m_random.bounded(1.0);
        // One draw sets both sides, so every piece is twice as wide as it is tall, from 20×10 up
        // to 30×15.
        piece.size = QSizeF(20 + 10 * grow, 10 + 5 * grow);
        piece.colour = palette.at(int(m_random.bounded(int(palette.size()))));
        piece.angle = m_random.bounded(360.0);
        // Spin ranges from −10 to 10 degrees per frame.
        piece.spin = m_random.bounded(20.0) - 10.0;
        m_pieces << piece;
    }
}

QRegion ConfettiLayer::coveredRegion() const
{
    // Each piece within a square of its longest side, whatever its turn.
    QRegion region;
    for (const Piece &p : m_pieces) {
        // The diagonal covers any turn: 30×15 has a diagonal of 33.5, giving 34 + 2 = 36 px
        // square.
        const int side = int(std::ceil(std::hypot(p.size.width(), p.size.height()))) + 2;
        region += QRect(int(p.position.x()) - side / 2, int(p.position.y()) - side / 2, side, side);
    }
    return region;
}

void ConfettiLayer::step()
{
    // Only where pieces were and are now is drawn again: the page beneath is costly to repaint.
    QRegion dirty = coveredRegion();
    const bool emitting = m_run.isValid() && m_run.elapsed() < kRunMs;
    if (emitting && m_random.generateDouble() < kBurstChance) burst();
    // Bounds reach 60 px past the sides and bottom and 400 px above the view, so a piece thrown
    // upward can leave sight and still fall back.
    const QRectF bounds = QRectF(rect()).adjusted(-60, -400, 60, 60);
    for (Piece &p : m_pieces) {
        p.velocity *= (1.0 - kDrag);
        // Drag comes before gravity, so the fall speed settles where v = 0.95v + 0.3, at 6 px per
        // frame.
        p.velocity.ry() += kGravity;
        p.position += p.velocity;
        p.angle += p.spin;
    }
    // Pieces below the view are gone; those still rising may come back down.
    m_pieces.removeIf([&](const Piece &p) { return p.position.y() > bounds.bottom() || !bounds.contains(p.position); });
    // The timer stops only once the run is over and the last piece has gone, so a quiet frame
    // during the run keeps it going.
    if (!emitting && m_pieces.isEmpty()) m_timer.stop();
    dirty += coveredRegion();
    update(dirty);
}

void ConfettiLayer::paintEvent(QPaintEvent *)
{
    if (m_pieces.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const Piece &piece : m_pieces) {
        p.save();
        p.translate(piece.position);
        // Each piece turns about its own centre; save and restore keep one piece's transform from
        // leaking into the next.
        p.rotate(piece.angle);
        p.setBrush(piece.colour);
        p.drawRect(QRectF(-piece.size.width() / 2, -piece.size.height() / 2, piece.size.width(), piece.size.height()));
        p.restore();
    }
}
