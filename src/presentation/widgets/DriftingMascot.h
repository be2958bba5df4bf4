#pragma once
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <array>

class AnimationLoop;

// The mascot swinging to and fro across the top of the sky on one 32 s loop of six eased
// stretches. Laid out at the window's size by KidAuthBackground.
class DriftingMascot final : public QWidget {
    Q_OBJECT
public:
    struct Stretch {
        int weight;
        double fromX, toX;     // left edge, fraction of the width
        double fromDeg, toDeg; // clockwise on screen
    };
    static const std::array<Stretch, 6> kStretches;
    static constexpr int kCycleMs = 32000;
    static constexpr int kWidth = 80;
    static constexpr double kTop = 0.06;

    struct Pose {
        double x;       // fraction of the width
        double degrees; // clockwise
    };

    explicit DriftingMascot(QWidget *parent = nullptr);

    static QString assetPath();
    static Pose poseAt(double t);
    // The unrotated picture box for a pose in an area of `size`; it turns about its centre.
    static QRectF pictureRectAt(double x, QSizeF size);

    Pose pose() const;
    QRectF pictureRect() const;
    double progress() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void onFrame();
    QRect dirtyRect(const Pose &pose) const;

    AnimationLoop *m_controller = nullptr;
    // The pose on screen and the area it covers.
    Pose m_shown{0, 17};
    QRect m_painted;
    QPixmap m_picture;
};
