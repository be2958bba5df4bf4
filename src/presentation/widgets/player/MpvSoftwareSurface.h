#pragma once
#include "presentation/widgets/player/PlayerSurface.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

class AppVideoController;
class MpvRenderContext;

// mpv's software renderer into a QImage the size of the widget, painted as it is. Frames are drawn
// on the render context's worker thread and handed over whole: the UI thread only paints them.
class MpvSoftwareSurface final : public QWidget, public PlayerSurface {
    Q_OBJECT
public:
    explicit MpvSoftwareSurface(AppVideoController *controller, QWidget *parent = nullptr);
    ~MpvSoftwareSurface() override;

    QWidget *widget() override { return this; }
    bool hasFrame() const override { return m_hasFrame; }
    // The last picture drawn (device pixels); null before the first.
    QImage frame() const { return m_image; }
    // False once the engine is gone or another surface took the picture over.
    bool isAttached() const;

Q_SIGNALS:
    void frameDrawn();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void attach();
    // Draws the waiting frame (or, with redraw, the current one again) off the UI thread.
    void render(bool redraw);
    void onRendered(QImage image, bool newFrame, bool drawn);

    QPointer<AppVideoController> m_controller;
    std::unique_ptr<MpvRenderContext> m_context;
    QImage m_image;
    // The picture shown before m_image, drawn into again next: a new 1280x720 image per frame
    // would touch fresh memory every time.
    QImage m_spare;
    bool m_hasFrame = false;
    bool m_rendering = false;
    bool m_renderAgain = false;
    bool m_redrawAgain = false;
};
