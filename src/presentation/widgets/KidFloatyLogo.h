#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>

class AnimationLoop;

// The application's logo, gently bobbing: it rises 10 px and sinks back, eased, 4 s each way.
// The view's box is the picture's size (`height` high, width by the picture's proportions); the
// picture leaves room along its top for the rise. Takes no input or focus.
class KidFloatyLogo final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHalfCycleMs = 4000;
    static constexpr double kRise = 10;

    explicit KidFloatyLogo(int height, QWidget *parent = nullptr);

    static QString logoPath();
    // Vertical shift at `elapsedMs` into the bob: 0 at rest, -10 at the top.
    static double offsetAt(qint64 elapsedMs);
    double offset() const;
    int logoHeight() const { return m_height; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void onFrame();
    void buildPicture();

    int m_height;
    QSize m_box;
    AnimationLoop *m_controller = nullptr;
    QPixmap m_picture;
    // The shift on screen, in device pixels, so frames that would not move it are skipped.
    double m_shown = 0;
};
