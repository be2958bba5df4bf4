#include "presentation/widgets/player/PlayerSurface.h"

#include "presentation/widgets/player/MpvGlSurface.h"
#include "presentation/widgets/player/MpvSoftwareSurface.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

bool PlayerSurface::openGlAvailable()
{
    static const bool available = [] {
        QOpenGLContext context;
        if (!context.create()) return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
        context.doneCurrent();
        return true;
    }();
    return available;
}

PlayerSurface *PlayerSurface::create(AppVideoController *controller, QWidget *parent)
{
    if (openGlAvailable()) return new MpvGlSurface(controller, parent);
    return new MpvSoftwareSurface(controller, parent);
}
