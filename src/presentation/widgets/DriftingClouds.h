#pragma once
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class AnimationLoop;

// Three clouds crossing the sky, each on its own endless loop. Laid out at the window's size by
// KidAuthBackground; positions are fractions of its own width and height.
class DriftingClouds final : public QWidget {
    Q_OBJECT
public:
    struct Cloud {
        const char *asset;
        double from;   // left edge at the start, fraction of the width
        double to;     // left edge at the end, fraction of the width
        int seconds;   // one crossing
        double top;    // top edge, fraction of the height
        int width;     // drawn width in pixels
    };
    static const std::array<Cloud, 3> kClouds;
    static constexpr double kOpacity = 0.95;

    explicit DriftingClouds(QWidget *parent = nullptr);

    static QString assetPath(const Cloud &cloud);
    // Where cloud `index` is drawn at loop progress `t` in an area of `size`.
    static QRectF cloudRectAt(int index, double t, QSizeF size);
    // Where cloud `index` is drawn now.
    QRectF cloudRect(int index) const;
    double progress(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync(int index);
    void onFrame(int index);
    QRect dirtyRect(const QRectF &drawn) const;
    const QPixmap &picture(int index);

    std::vector<AnimationLoop *> m_controllers;
    // Where each cloud is on screen and the area it covers.
    std::array<QRectF, 3> m_shown;
    std::array<QRect, 3> m_painted;
    std::array<QPixmap, 3> m_pictures;
};
