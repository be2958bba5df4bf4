#pragma once
#include <QByteArray>

class AppVideoController;
class QWidget;

// Where a controller's picture is drawn: MpvGlSurface (OpenGL, the application) or
// MpvSoftwareSurface (mpv's software renderer, where no OpenGL context can be made: headless
// runs, screenshots, or where OpenGL itself only runs on the processor). The surface fills its
// widget; mpv fits the picture inside it (contain).
class PlayerSurface {
public:
    virtual ~PlayerSurface() = default;

    virtual QWidget *widget() = 0;
    // A decoded video frame has been drawn.
    virtual bool hasFrame() const = 0;

    // The OpenGL surface when an OpenGL context can be made and its renderer is a graphics
    // processor's, else the software one. An OpenGL renderer that rasterises on the processor
    // (Mesa's llvmpipe, softpipe) stalls the UI thread longer than mpv's software renderer does
    // on the same display, and mpv itself refuses such renderers unless told otherwise.
    static PlayerSurface *create(AppVideoController *controller, QWidget *parent);
    // An OpenGL context can be made (of any renderer). Checked once per process.
    static bool openGlAvailable();
    // The OpenGL renderer's name (GL_RENDERER); empty when no context can be made.
    static QByteArray openGlRenderer();
    // The renderer rasterises on the processor.
    static bool isSoftwareRenderer(const QByteArray &renderer);
    // Tests of the OpenGL surface on a virtual display, whose only renderer is a software one.
    static void setSoftwareOpenGlAllowed(bool allowed);
};
