/*
 * Hosts the player page in a web view that never takes focus or mouse input, and talks to it
 * through a web channel bridge. The constructor builds the view, page, settings, bridge and
 * channel, injects the channel's client script, then loads the page HTML with the given page URL
 * as its base. The bridge's ready and report calls reach the listener only until the first
 * failure. fail passes exactly one reason on, whether it comes from the page script, a failed
 * load, a crashed render process or missing resources. play, pause and seekTo become command
 * signals on the bridge.
 */
#include "platform/webplayer/WebYoutubePage.h"

#include "platform/webplayer/YoutubePageBridge.h"

#include <QChildEvent>
#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cmath>

namespace {

QString resourceText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The web view's own children (the surface the engine draws on is made when the page first
// renders) must not take the focus either: a disabled widget refuses even an explicit setFocus.
class NoFocusChildren final : public QObject {
public:
    using QObject::QObject;

    static void apply(QWidget *widget)
    {
        widget->setFocusPolicy(Qt::NoFocus);
        widget->setEnabled(false);
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Also watches every widget child it disables, so widgets created later under those children
    // get the same treatment. It returns false so no event is swallowed.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType()) {
                apply(static_cast<QWidget *>(child));
                child->installEventFilter(this);
            }
        }
        return false;
    }
};

} // namespace

WebYoutubePage::WebYoutubePage(const Options &options, Listener *listener, QWidget *parent)
    : m_listener(listener)
{
    m_view = new QWebEngineView(parent);
    m_view->setObjectName(QStringLiteral("youtubeWebView"));
    // Parented to the view, so the filter goes away with it.
    auto *guard = new NoFocusChildren(m_view);
    NoFocusChildren::apply(m_view);
    m_view->installEventFilter(guard);
    // Children made before the filter was installed are covered here; later ones are covered
    // through ChildAdded.
    for (QWidget *child : m_view->findChildren<QWidget *>()) {
        NoFocusChildren::apply(child);
        child->installEventFilter(guard);
    }

    // The default profile keeps nothing on disk.
    m_page = new QWebEnginePage(QWebEngineProfile::defaultProfile(), m_view);
    QWebEngineSettings *settings = m_page->settings();
    // Lets the play command start playback without a click, which the disabled view cannot
    // receive.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    m_page->setBackgroundColor(Qt::black);

    YoutubePageBridge::Handlers handlers;
    handlers.ready = [this] {
        // Checked at each call, so nothing more reaches the listener once fail has run.
        if (!m_failed) m_listener->pageReady();
    };
    handlers.report = [this](int state, double position, double duration) {
        if (!m_failed) m_listener->pageReport(state, position, duration);
    };
    handlers.failed = [this](const QString &reason) { fail(reason); };
    m_bridge = new YoutubePageBridge(options.videoId, options.scriptUrl, std::move(handlers), m_page);
    auto *channel = new QWebChannel(m_page);
    channel->registerObject(QStringLiteral("player"), m_bridge);
    m_page->setWebChannel(channel);

    // The channel's client script, from the web channel's own resources, before the page's script.
    QWebEngineScript client;
    client.setName(QStringLiteral("qwebchannel"));
    client.setSourceCode(resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js")));
    // Injected at document creation so the channel's client exists before any page script runs.
    client.setInjectionPoint(QWebEngineScript::DocumentCreation);
    client.setWorldId(QWebEngineScript::MainWorld);
    client.setRunsOnSubFrames(false);
    m_page->scripts().insert(client);

    // Connected with the view as context, so these connections end when the view is deleted.
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool ok) {
        if (!ok) fail(QStringLiteral("the player page did not load"));
    });
    QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, m_view,
                     [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                         if (status != QWebEnginePage::NormalTerminationStatus)
                             fail(QStringLiteral("the web page's process ended"));
                     });

    m_view->setPage(m_page);
    const QString html = resourceText(QStringLiteral(":/webplayer/youtube-page.html"));
    if (html.isEmpty() || client.sourceCode().isEmpty()) {
        // Reported once the caller is connected.
        QMetaObject::invokeMethod(m_view, [this] { fail(QStringLiteral("the player page is missing")); },
                                  Qt::QueuedConnection);
        return;
    }
    // The base URL gives the page the script's origin. The page is parented to the view and the
    // bridge and channel to the page, so all of them end with the view.
    m_page->setHtml(html, QUrl(options.pageUrl));
}

WebYoutubePage::~WebYoutubePage()
{
    m_failed = true; // nothing reaches the listener any more
    // Every signal connection of the bridge is cut before the view, and with it the page, bridge
    // and channel, is deleted.
    if (m_bridge) m_bridge->disconnect();
    delete m_view.data();
}

QWidget *WebYoutubePage::view() const { return m_view; }

void WebYoutubePage::play()
{
    if (m_bridge) Q_EMIT m_bridge->command(QStringLiteral("play"), 0);
}

void WebYoutubePage::pause()
{
    if (m_bridge) Q_EMIT m_bridge->command(QStringLiteral("pause"), 0);
}

void WebYoutubePage::seekTo(double seconds)
{
    // Negative times go to 0, and NaN or infinite ones are dropped. The 0 argument of play and
    // pause carries no value.
    if (m_bridge && std::isfinite(seconds)) Q_EMIT m_bridge->command(QStringLiteral("seek"), std::max(0.0, seconds));
}

void WebYoutubePage::fail(const QString &reason)
{
    if (m_failed) return;
    m_failed = true;
    m_listener->pageFailed(reason);
}
