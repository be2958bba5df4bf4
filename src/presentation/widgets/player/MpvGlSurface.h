/*
 * Declares the OpenGL surface. attach() makes mpv's render context inside the widget's GL context.
 * paintGL renders through it, or clears to black while detached, and emits frameDrawn on paints
 * after the first frame update.
 */
#pragma once
#include "presentation/widgets/player/PlayerSurface.h"

#include <QOpenGLWidget>
#include <QPointer>
#include <memory>

class AppVideoController;
class MpvRenderContext;

// mpv's OpenGL renderer drawing into the widget's framebuffer.
class MpvGlSurface final : public QOpenGLWidget, public PlayerSurface {
    Q_OBJECT
public:
    explicit MpvGlSurface(AppVideoController *controller, QWidget *parent = nullptr);
    ~MpvGlSurface() override;

    QWidget *widget() override { return this; }
    bool hasFrame() const override { return m_hasFrame; }
    bool isAttached() const;

Q_SIGNALS:
    void frameDrawn();

protected:
    void initializeGL() override;
    void paintGL() override;
    void showEvent(QShowEvent *event) override;

private:
    void attach();
    void detach();
    void onUpdate();

    QPointer<AppVideoController> m_controller;
    std::unique_ptr<MpvRenderContext> m_context;
    // Set by onUpdate on the first frame update and never cleared, so hasFrame stays true across a
    // detach.
    bool m_hasFrame = false;
};
