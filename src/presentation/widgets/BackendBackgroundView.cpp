/*
 * Paints the plain background, then a backend picture cropped to cover the view, then the screen's
 * gradient on top. load starts fetch as a detached coroutine. fetch awaits the address, stores it
 * and repaints, then awaits the picture, stores it and drops the scaled copy, so the next paint
 * scales the new picture.
 */
#include "presentation/widgets/BackendBackgroundView.h"

#include "platform/core/DetachedTask.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "repository/api/DeviceApi.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QUrl>

BackendBackgroundView::BackendBackgroundView(QGradientStops shade, QWidget *parent)
    : QWidget(parent), m_shade(std::move(shade))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void BackendBackgroundView::load(std::function<bool()> stillWanted)
{
    DetachedTask::start(fetch(std::move(stillWanted)));
}

QCoro::Task<> BackendBackgroundView::fetch(std::function<bool()> stillWanted)
{
    // The widget may be deleted while fetch is suspended at either co_await; this pointer is
    // checked after each one before any member is touched.
    QPointer<BackendBackgroundView> self(this);
    DeviceApi api;
    const std::optional<QString> address = co_await api.fetchAuthBackground();
    if (!self || !address || (stillWanted && !stillWanted())) co_return;
    m_address = address;
    update();
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(*address), this);
    if (!self) co_return;
    m_picture = picture;
    // Clearing the cached scale makes paintEvent rebuild it from the new picture.
    m_scaled = QPixmap();
    update();
}

void BackendBackgroundView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(MyThemApp::kPlainBackground));
    if (!m_picture.isNull()) {
        const qreal dpr = devicePixelRatioF();
        // Rescales only when the pixel size changes. Example: a 400x300 view at ratio 2 expects an
        // 800x600 copy.
        if (m_scaled.isNull() || m_scaled.size() != (QSizeF(size()) * dpr).toSize())
            m_scaled = coverPixmap(m_picture, size(), dpr);
        p.drawPixmap(0, 0, m_scaled);
    }
    // The shade is drawn last, so it also darkens the picture.
    QLinearGradient shade(0, 0, 0, height());
    shade.setStops(m_shade);
    p.fillRect(rect(), shade);
}
