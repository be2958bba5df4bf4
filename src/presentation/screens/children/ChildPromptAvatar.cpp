/*
 * Draws a fixed-size round avatar: a white disc, then the picture clipped to an inner circle or
 * the child icon, then a primary-coloured ring. The constructor takes the picture from
 * NetworkImageLoader's cache. On a miss it starts a detached fetch that holds only a QPointer, so
 * a prompt closed before the load ends is not touched.
 */
#include "presentation/screens/children/ChildPromptAvatar.h"

#include "presentation/screens/children/ChildAvatar.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "platform/core/DetachedTask.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QPainter>
#include <QPainterPath>

ChildPromptAvatar::ChildPromptAvatar(const std::optional<QString> &address, QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kSize, kSize);
    // A missing or empty address leaves the icon fallback.
    if (!address || address->isEmpty()) return;
    const QUrl url(*address);
    m_picture = NetworkImageLoader::instance().cached(url);
    // A fetch is started only on a cache miss and for an address the loader accepts.
    if (m_picture.isNull() && NetworkImageLoader::isLoadable(url)) DetachedTask::start(fetch(this, url));
}

void ChildPromptAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, kSize, kSize);
    const int border = 3;
    const QRectF inner = circle.adjusted(border, border, -border, -border);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(circle);
    if (!m_picture.isNull()) {
        QPainterPath clip;
        clip.addEllipse(inner);
        p.setClipPath(clip);
        // Expanding fills the whole circle and crops the overflow. Example: a 200×100 picture in a
        // 100×100 circle becomes 200×100, centred so 50 pixels are cut on each side.
        const QSizeF fitted = QSizeF(m_picture.size()).scaled(inner.size(), Qt::KeepAspectRatioByExpanding);
        p.drawPixmap(QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), m_picture,
                     QRectF(m_picture.rect()));
        p.setClipping(false);
    } else {
        const qreal icon = 30;
        FaIcon::paint(p, QRectF(circle.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                      ChildAvatar::kChildIcon, FaIcon::Style::Solid, MyThemApp::primary());
    }
    p.setPen(QPen(MyThemApp::primary(), border));
    p.setBrush(Qt::NoBrush);
    // The ring is inset by half the pen width so the 3-pixel stroke stays inside the widget.
    p.drawEllipse(circle.adjusted(border / 2.0, border / 2.0, -border / 2.0, -border / 2.0));
}

QCoro::Task<> ChildPromptAvatar::fetch(QPointer<ChildPromptAvatar> self, QUrl url)
{
    const QPixmap pixmap = co_await NetworkImageLoader::instance().load(url, self.data());
    // The widget may be destroyed while the load is awaited; then the result is dropped.
    if (!self) co_return;
    self->m_picture = pixmap;
    self->update();
}
