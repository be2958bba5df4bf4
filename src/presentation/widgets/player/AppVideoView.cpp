/*
 * Shows a video controller's picture in a black widget: the surface widget and the subtitle
 * overlay both take the largest box of the video's aspect ratio, aligned by m_alignment.
 * onValue(), called by the controller's listener, copies the subtitle text, keeps the screen on
 * while playing and places the box again when the aspect text changes. Application state changes
 * and the top-level window's visibility both pause playback when the app goes to the background.
 * The destructor removes the listener and releases the screen keep-on.
 */
#include "presentation/widgets/player/AppVideoView.h"

#include "platform/core/DetachedTask.h"
#include "platform/ui/SystemInterface.h"
#include "presentation/widgets/player/PlayerSubtitleOverlay.h"
#include "presentation/widgets/player/PlayerSurface.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <cmath>

// Builds the view; the caller's `parent` takes ownership through Qt.
AppVideoView *buildPlayer(AppVideoController *controller, double fallbackRatio, QWidget *parent)
{
    return new AppVideoView(controller, fallbackRatio, parent);
}

AppVideoView::AppVideoView(AppVideoController *controller, double fallbackRatio, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_fallbackRatio(fallbackRatio)
{
    // paintEvent fills the whole rectangle black, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface = PlayerSurface::create(controller, this);
    m_subtitles = new PlayerSubtitleOverlay(this);
    // Raised so the subtitles lie above the surface widget.
    m_subtitles->raise();
    if (m_controller) {
        // Read before the first onValue(), which therefore does not place the box; placement then
        // comes from resizeEvent().
        m_aspectText = m_controller->videoAspectRatio();
        // The returned listener token is kept so the destructor can remove the listener.
        m_listener = m_controller->addListener([this] { onValue(); });
    }
    // Mobile systems report the background as an application state; desktops (Windows never
    // reports one) only minimise or hide the window, which watchWindow() follows.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) pauseInBackground();
    });
    watchWindow();
    onValue();
}

void AppVideoView::pauseInBackground()
{
    if (!m_controller) return;
    // The pause task is started detached and not awaited; without a controller nothing happens.
    DetachedTask::start(m_controller->pause());
}

void AppVideoView::watchWindow()
{
    // windowHandle() is null until the window is created, so showEvent() calls this again.
    QWindow *window = this->window()->windowHandle();
    // The same window keeps its existing connection, so showing again does not add duplicates.
    if (window == m_window) return;
    // Drops every connection from the old window to this view before following the new one.
    if (m_window) disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (!window) return;
    // A minimised window reports the visibility Minimized, on every platform.
    connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
        if (visibility == QWindow::Hidden || visibility == QWindow::Minimized) pauseInBackground();
    });
}

AppVideoView::~AppVideoView()
{
    // The keep-on is released even when it was never acquired.
    if (m_controller) m_controller->removeListener(m_listener);
    SystemInterface::releaseKeepScreenOn(this);
}

void AppVideoView::setFallbackRatio(double ratio)
{
    m_fallbackRatio = ratio;
    placeBox();
}

void AppVideoView::setBoxAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    placeBox();
}

QString AppVideoView::subtitleText() const
{
    return m_subtitles->text();
}

QRect AppVideoView::pictureRect() const
{
    // Falls back to the whole rectangle when the ratio is zero, negative, NaN or infinite, or the
    // widget has no size.
    const double ratio = AppVideoController::ratioFromText(m_aspectText, m_fallbackRatio);
    if (!(ratio > 0) || !std::isfinite(ratio) || width() <= 0 || height() <= 0) return rect();
    // Example: 1000 × 600 at 16:9 gives 1000 × 563, which fits; 1000 × 500 gives 563 > 500, so the
    // box becomes 889 × 500.
    QSize box(width(), int(std::lround(width() / ratio)));
    if (box.height() > height()) box = QSize(int(std::lround(height() * ratio)), height());
    // alignedRect follows the layout direction, so AlignLeft puts the box on the start side, the
    // right under right-to-left.
    return QStyle::alignedRect(layoutDirection(), m_alignment, box, rect());
}

void AppVideoView::placeBox()
{
    const QRect box = pictureRect();
    m_surface->widget()->setGeometry(box);
    // Example: a clearance of 60 in a 600 px tall view whose box ends at row 580 leaves 19 px
    // below the box, so the inset becomes 41; a box far above the band gives a negative inset,
    // passed on as it is.
    m_subtitles->setGeometry(box);
    // Only the part of the band that lies over the picture needs lifting out of.
    m_subtitles->setBottomInset(m_subtitleClearance - (height() - 1 - box.bottom()));
    update();
}

void AppVideoView::setSubtitleClearance(int clearance)
{
    clearance = std::max(0, clearance);
    // A clamped value equal to the current one changes nothing.
    if (clearance == m_subtitleClearance) return;
    m_subtitleClearance = clearance;
    placeBox();
}

void AppVideoView::onValue()
{
    if (!m_controller) return;
    const AppVideoValue value = m_controller->value();
    m_subtitles->setText(value.subtitleText);
    // Notifications come with every position change: the system is asked only when playback
    // starts or stops.
    if (m_keptAwake != value.isPlaying) {
        // m_keptAwake remembers the last playing state, so acquire and release alternate.
        m_keptAwake = value.isPlaying;
        if (value.isPlaying) SystemInterface::acquireKeepScreenOn(this);
        else SystemInterface::releaseKeepScreenOn(this);
    }
    // A changed aspect text moves the box; an unchanged one leaves the layout alone.
    const QString aspect = m_controller->videoAspectRatio();
    if (aspect != m_aspectText) {
        m_aspectText = aspect;
        placeBox();
    }
}

void AppVideoView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void AppVideoView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBox();
}

void AppVideoView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Under a new direction the start-aligned box moves to the other side.
    if (event->type() == QEvent::LayoutDirectionChange) placeBox();
}

void AppVideoView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window exists once it is shown; a view moved into another window is shown again there.
    watchWindow();
}
