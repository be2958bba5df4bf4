#pragma once
#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QRandomGenerator>
#include <QRegion>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

#include <optional>

// Confetti bursting from the top middle of the view: a burst of pieces when a run starts and, each
// frame while the run lasts, a small chance of another; then the pieces fall out of sight. The
// burst settings give each screen its own run. It lies over its owner and lets every pointer event
// through.
class ConfettiLayer final : public QWidget {
    Q_OBJECT
public:
    struct Burst {
        int runMs = 3000;
        int perBurst = 50;
        // The chance of another burst at each frame of the run.
        double burstChance = 0.02;
        // Starting speed in px per frame, in a random direction.
        double minForce = 10;
        double maxForce = 22;
        // Pieces shoot in every direction, or only sideways and down with the vertical speed scaled.
        bool downwardOnly = false;
        double downScale = 1;
        double gravity = 0.3;
        // The share of speed lost at each frame, across and along.
        double dragX = 0.05;
        double dragY = 0.05;
        // When given, every piece is gone this long after the run ends, fallen or not.
        std::optional<int> lingerMs;
        // When given, the same pieces at every run (screenshots); else the system's randomness.
        std::optional<quint32> seed;
    };
    // The birthday confetti of the kid home.
    static Burst birthday();
    // The confetti of a won matching game.
    static Burst matchWon();

    static constexpr int kFrameMs = 16;

    explicit ConfettiLayer(const Burst &burst, QWidget *parent = nullptr);

    // Starts a run on top of its siblings (a run already going starts over).
    void play();
    bool isRunning() const { return m_timer.isActive(); }
    // Pieces on screen now.
    int pieceCount() const { return int(m_pieces.size()); }
    const Burst &settings() const { return m_burst; }
    static QList<QColor> colours();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Piece {
        QPointF position;
        QPointF velocity;
        QSizeF size;
        QColor colour;
        double angle = 0;
        double spin = 0;
    };
    QRegion coveredRegion() const;
    void burst();
    void step();

    Burst m_burst;
    QList<Piece> m_pieces;
    QTimer m_timer;
    QElapsedTimer m_run;
    QRandomGenerator m_seeded;
    QRandomGenerator *m_random = nullptr;
};
