#pragma once
#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QTimer>
#include <QWidget>

// Confetti falling from the top centre over the whole screen for a run of two seconds: an
// explosive burst of pieces, pulled down by gravity. It never takes input.
class MatchConfettiLayer final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRunMs = 2000;
    static constexpr int kPiecesPerBurst = 40;

    explicit MatchConfettiLayer(QWidget *parent = nullptr);

    void start();
    bool isRunning() const { return m_timer.isActive(); }
    int pieceCount() const { return int(m_pieces.size()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Piece {
        QPointF position;
        QPointF velocity; // px per frame
        QSizeF size;
        qreal angle;
        qreal spin;
        QColor colour;
    };
    void burst();
    void step();

    QList<Piece> m_pieces;
    QTimer m_timer;
    QElapsedTimer m_run;
};
