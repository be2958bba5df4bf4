#pragma once
#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QRegion>
#include <QRandomGenerator>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

// The birthday confetti: an explosive burst in every direction from the top middle of the view,
// 50 pieces a burst with a 2 % chance of another burst each frame while the 3 s run lasts, then
// the pieces fall out of sight. It lies over the whole kid home and lets every pointer event
// through.
class ConfettiLayer final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRunMs = 3000;
    static constexpr int kFrameMs = 16;
    static constexpr int kPerBurst = 50;
    static constexpr double kBurstChance = 0.02;
    static constexpr double kMinForce = 10;
    static constexpr double kMaxForce = 22;
    static constexpr double kGravity = 0.3;
    static constexpr double kDrag = 0.05;

    explicit ConfettiLayer(QWidget *parent = nullptr);

    // Starts a run (a run already going starts over).
    void play();
    bool isRunning() const { return m_timer.isActive(); }
    // Pieces on screen now.
    int pieceCount() const { return int(m_pieces.size()); }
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

    QList<Piece> m_pieces;
    QTimer m_timer;
    QElapsedTimer m_run;
    QRandomGenerator m_random;
};
