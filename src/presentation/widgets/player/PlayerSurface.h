#pragma once

class AppVideoController;
class QWidget;

// Where a controller's picture is drawn: MpvGlSurface (OpenGL, the application) or
// MpvSoftwareSurface (mpv's software renderer, where no OpenGL context can be made: headless
// runs, screenshots). The surface fills its widget; mpv fits the picture inside it (contain).
class PlayerSurface {
public:
    virtual ~PlayerSurface() = default;

    virtual QWidget *widget() = 0;
    // A decoded video frame has been drawn.
    virtual bool hasFrame() const = 0;

    // The OpenGL surface when an OpenGL context can be made, else the software one.
    static PlayerSurface *create(AppVideoController *controller, QWidget *parent);
    // Checked once per process.
    static bool openGlAvailable();
};
