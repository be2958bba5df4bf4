// The library's one entry point, looked up by name when the first player is made.
#include "platform/webplayer/WebYoutubePage.h"

#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QGuiApplication>
#include <QtGlobal>

// Its name is YoutubeWebPage::kFactorySymbol.
// Qt's own setter of the context every later context shares with (exported by Qt GUI, declared
// only in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// Run once, before the first web view.
bool prepareWebEngine()
{
    // The engine reads the settings of the context every other one shares with, and crashes
    // without one. Qt makes that context at start-up only when Qt::AA_ShareOpenGLContexts is
    // set, which loads the graphics driver at every start: it is made here instead, at the first
    // player, and set even when it cannot be created (no OpenGL, as offscreen), as Qt does.
    if (QOpenGLContext::globalShareContext()) return true;
    auto *context = new QOpenGLContext(qApp);
    const bool created = context->create();
    qt_gl_set_global_share_context(context);
    // Contexts made before this one do not share with it, so no texture may be handed over: the
    // engine composes in software and Qt Quick draws its frames in software too (the
    // application has no other Qt Quick window). Without OpenGL the engine does so by itself.
    if (created) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
}

} // namespace

extern "C" Q_DECL_EXPORT YoutubeWebPage *zelka_youtube_web_page_v1(const YoutubeWebPage::Options &options,
                                                                   YoutubeWebPage::Listener *listener,
                                                                   QWidget *parent)
{
    static const bool prepared = prepareWebEngine();
    Q_UNUSED(prepared);
    return new WebYoutubePage(options, listener, parent);
}

