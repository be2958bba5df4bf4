#pragma once
#include "presentation/widgets/player/PlayerSurface.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

class AppVideoController;
class MpvRenderContext;

// mpv's software renderer into a QImage the size of the widget, painted as it is.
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
    void onUpdate();
    void render();

    QPointer<AppVideoController> m_controller;
    std::unique_ptr<MpvRenderContext> m_context;
    QImage m_image;
    bool m_hasFrame = false;
};
