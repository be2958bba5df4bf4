/*
 * Chooses and makes the picture's surface. A throwaway GL context on an offscreen surface is
 * probed once per process for its renderer name. create() picks the OpenGL surface unless that
 * name marks a processor rasteriser and tests have not allowed one.
 */
#include "presentation/widgets/player/PlayerSurface.h"

#include "platform/core/DebugLog.h"
#include "presentation/widgets/player/MpvGlSurface.h"
#include "presentation/widgets/player/MpvSoftwareSurface.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <atomic>

namespace {

// Read by create() each time, so it affects only surfaces made after setSoftwareOpenGlAllowed.
std::atomic<bool> g_softwareOpenGlAllowed{false};

// Checked once per process: empty when no context can be made.
const QByteArray &renderer()
{
    // The static local runs the probe on the first call only. A failure is cached as an empty name
    // and never retried.
    static const QByteArray name = []() -> QByteArray {
        QOpenGLContext context;
        if (!context.create()) return {};
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        // A failed offscreen surface or makeCurrent leaves the name empty, exactly like a context
        // that cannot be created.
        if (!surface.isValid() || !context.makeCurrent(&surface)) return {};
        const auto *text = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
        // A context whose renderer says nothing still draws.
        QByteArray out = text && *text ? QByteArray(text) : QByteArray("unknown");
        context.doneCurrent();
        return out;
    }();
    return name;
}

} // namespace

bool PlayerSurface::openGlAvailable()
{
    return !renderer().isEmpty();
}

QByteArray PlayerSurface::openGlRenderer()
{
    return renderer();
}

bool PlayerSurface::isSoftwareRenderer(const QByteArray &name)
{
    // The names Mesa's and others' processor rasterisers report.
    static const char *const kSoftware[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    // Matches substrings, case-sensitive, so a marker anywhere in a longer renderer name counts.
    for (const char *s : kSoftware)
        if (name.contains(s)) return true;
    return false;
}

void PlayerSurface::setSoftwareOpenGlAllowed(bool allowed)
{
    g_softwareOpenGlAllowed = allowed;
}

PlayerSurface *PlayerSurface::create(AppVideoController *controller, QWidget *parent)
{
    if (openGlAvailable()) {
        if (g_softwareOpenGlAllowed || !isSoftwareRenderer(renderer()))
            return new MpvGlSurface(controller, parent);
        debugLog(QStringLiteral("player: OpenGL renders on the processor here (%1), so the picture uses mpv's "
                                "software renderer")
                     .arg(QString::fromLatin1(renderer())));
    }
    // Also reached when no context can be made at all.
    return new MpvSoftwareSurface(controller, parent);
}
