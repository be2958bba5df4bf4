/*
 * Animates confetti as a simple particle system. start opens a run and fires a first burst of
 * pieces from the top centre; a 16 ms timer then moves every piece by gravity and drag and
 * repaints. While the run lasts (kRunMs), further bursts may fire at random. The timer stops once
 * the run is over and every piece has fallen off the bottom, or at the latest three seconds after
 * the run ends. The layer lets mouse events through and never takes focus.
 */
#include "presentation/screens/games/MatchConfettiLayer.h"

#include "presentation/theme/MyThemApp.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtMath>

namespace {
constexpr qreal kGravity = 0.3;
constexpr qreal kMinForce = 8;
constexpr qreal kMaxForce = 20;
constexpr int kFrameMs = 16;
} // namespace

MatchConfettiLayer::MatchConfettiLayer(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
}

void MatchConfettiLayer::start()
{
    m_run.start();
    burst();
    m_timer.start();
    // Raising puts the layer above its siblings so the pieces draw over them.
    raise();
}

void MatchConfettiLayer::burst()
{
    QRandomGenerator *random = QRandomGenerator::global();
    const QPointF origin(width() / 2.0, 0);
    for (int i = 0; i < kPiecesPerBurst; ++i) {
        // The force lies between 8 and 20 px per frame.
        const qreal force = kMinForce + random->generateDouble() * (kMaxForce - kMinForce);
        // Every direction, the burst spreading out from the anchor.
        const qreal direction = random->generateDouble() * 2 * M_PI;
        const qreal w = 20 + random->generateDouble() * 10;
        // Vertical speed is |sin|·force·0.5, so pieces start level or moving down, never up:
        // direction 90° with force 20 starts at (0, 10).
        Piece piece{origin,
                    QPointF(std::cos(direction) * force, std::abs(std::sin(direction)) * force * 0.5),
                    QSizeF(w, w / 2),
                    random->generateDouble() * 360,
                    (random->generateDouble() - 0.5) * 20,
                    QColor::fromRgba(MyThemApp::kConfetti[random->bounded(5)])};
        m_pieces.append(piece);
    }
}

void MatchConfettiLayer::step()
{
    const qint64 elapsed = m_run.elapsed();
    // An emission frequency of 0.02: each frame of the run bursts again with that chance.
    if (elapsed < kRunMs && QRandomGenerator::global()->generateDouble() < 0.02) burst();
    for (Piece &piece : m_pieces) {
        piece.velocity.ry() += kGravity;
        // Drag takes 2% of the horizontal speed each frame, and gravity adds 0.3 px per frame
        // downward.
        piece.velocity.rx() *= 0.98;
        piece.position += piece.velocity;
        piece.angle += piece.spin;
    }
    // A piece is dropped only 40 px below the bottom, so a rotated piece is out of view before it
    // goes.
    m_pieces.removeIf([this](const Piece &p) { return p.position.y() > height() + 40; });
    // Bursts happen only during the run, so once it is over an empty list means nothing more will
    // appear.
    if (elapsed >= kRunMs && m_pieces.isEmpty()) m_timer.stop();
    // Not looping: once the run is over only the pieces still falling are drawn.
    if (elapsed >= kRunMs + 3000) {
        m_pieces.clear();
        m_timer.stop();
    }
    update();
}

void MatchConfettiLayer::paintEvent(QPaintEvent *)
{
    if (m_pieces.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const Piece &piece : m_pieces) {
        p.save();
        p.translate(piece.position);
        p.rotate(piece.angle);
        p.fillRect(QRectF(-piece.size.width() / 2, -piece.size.height() / 2, piece.size.width(), piece.size.height()),
                   piece.colour);
        p.restore();
    }
}
