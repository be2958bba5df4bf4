/*
 * Animates confetti as a list of pieces, stepped every 16 ms by a timer. play() clears the pieces,
 * restarts the run clock, fires one burst and starts the timer. Each step may add a burst while
 * the run lasts, applies drag, gravity and spin, and drops pieces outside the padded bounds. It
 * stops the timer once the run is over and no piece is left. Only the union of the pieces' squares
 * before and after a step is repainted.
 */
#include "presentation/kit/ConfettiLayer.h"

#include "presentation/theme/MyThemApp.h"

#include <QPainter>

#include <cmath>

ConfettiLayer::Burst ConfettiLayer::birthday()
{
    Burst b;
    // A fixed seed makes the birthday run produce the same pieces every time. All other settings
    // keep the Burst defaults.
    b.seed = 20250514;
    return b;
}

ConfettiLayer::Burst ConfettiLayer::matchWon()
{
    Burst b;
    b.runMs = 2000;
    b.perBurst = 40;
    b.minForce = 8;
    b.maxForce = 20;
    b.downwardOnly = true;
    // With downwardOnly and a downScale of 0.5, a piece thrown straight up at force 20 instead
    // falls at 10 px per frame.
    b.downScale = 0.5;
    b.dragX = 0.02;
    // With no vertical drag, only gravity changes the falling speed.
    b.dragY = 0;
    b.lingerMs = 3000;
    return b;
}

ConfettiLayer::ConfettiLayer(const Burst &burst, QWidget *parent)
    : QWidget(parent), m_burst(burst), m_seeded(burst.seed.value_or(1))
{
    // m_seeded is always built, with seed 1 when none is given, but it is used only when a seed
    // was set. Otherwise the shared global generator is used.
    m_random = burst.seed ? &m_seeded : QRandomGenerator::global();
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
    raise();
    m_pieces.clear();
    m_run.start();
    burst();
    m_timer.start();
    update(coveredRegion());
}

void ConfettiLayer::burst()
{
    const QList<QColor> palette = colours();
    const QPointF origin(width() / 2.0, 0);
    for (int i = 0; i < m_burst.perBurst; ++i) {
        Piece piece;
        const double angle = m_random->bounded(2 * M_PI);
        // bounded(x) returns a value in [0, x), so the force lies in [minForce, maxForce). With
        // the defaults that is 10 up to just under 22.
        const double force = m_burst.minForce + m_random->bounded(m_burst.maxForce - m_burst.minForce);
        piece.position = origin;
        double down = std::sin(angle) * force;
        if (m_burst.downwardOnly) down = std::abs(down);
        piece.velocity = QPointF(std::cos(angle) * force, down * m_burst.downScale);
        const double grow = m_random->bounded(1.0);
        // Both sides grow together: a grow of 0.5 gives a 25 × 12.5 px piece.
        piece.size = QSizeF(20 + 10 * grow, 10 + 5 * grow);
        piece.colour = palette.at(int(m_random->bounded(int(palette.size()))));
        piece.angle = m_random->bounded(360.0);
        // Spin is in [-10, 10) degrees per frame.
        piece.spin = m_random->bounded(20.0) - 10.0;
        m_pieces << piece;
    }
}

QRegion ConfettiLayer::coveredRegion() const
{
    // Each piece within a square of its longest side, whatever its turn.
    QRegion region;
    for (const Piece &p : m_pieces) {
        // The diagonal bounds the piece at any angle, plus 2 px of margin. For example, a 30 × 15
        // piece has a diagonal of about 33.5, so side = 34 + 2 = 36.
        const int side = int(std::ceil(std::hypot(p.size.width(), p.size.height()))) + 2;
        region += QRect(int(p.position.x()) - side / 2, int(p.position.y()) - side / 2, side, side);
    }
    return region;
}

void ConfettiLayer::step()
{
    // Only where pieces were and are now is drawn again: the page beneath is costly to repaint.
    QRegion dirty = coveredRegion();
    // An invalid clock, meaning a step before any play(), counts as a finished run, so no burst is
    // added.
    const qint64 elapsed = m_run.isValid() ? m_run.elapsed() : m_burst.runMs;
    const bool emitting = elapsed < m_burst.runMs;
    if (emitting && m_random->generateDouble() < m_burst.burstChance) burst();
    // The bounds reach 400 px above the view and 60 px past the other sides.
    const QRectF bounds = QRectF(rect()).adjusted(-60, -400, 60, 60);
    for (Piece &p : m_pieces) {
        p.velocity.rx() *= (1.0 - m_burst.dragX);
        p.velocity.ry() *= (1.0 - m_burst.dragY);
        p.velocity.ry() += m_burst.gravity;
        p.position += p.velocity;
        p.angle += p.spin;
    }
    // Pieces below or beside the view are gone; those still rising may come back down.
    m_pieces.removeIf([&](const Piece &p) { return !bounds.contains(p.position); });
    // With matchWon, the run lasts 2000 ms and the linger 3000 ms, so every piece is cleared at
    // 5000 ms even if it is still on screen.
    if (m_burst.lingerMs && elapsed >= m_burst.runMs + *m_burst.lingerMs) m_pieces.clear();
    // During the run the timer keeps going even with no pieces left, because another burst may
    // still come.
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
        // save and restore stop each piece's translation and rotation from adding onto the next
        // piece.
        p.save();
        p.translate(piece.position);
        p.rotate(piece.angle);
        p.setBrush(piece.colour);
        p.drawRect(QRectF(-piece.size.width() / 2, -piece.size.height() / 2, piece.size.width(), piece.size.height()));
        p.restore();
    }
}
