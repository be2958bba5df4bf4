/*
 * Shows a remote picture as a full-width strip of fixed height with rounded corners. The
 * constructor starts a detached load only for a loadable URL. When the picture arrives, the
 * coroutine stores it and clears the cached scaled copy. paintEvent rebuilds that copy lazily at
 * the current size and pixel ratio, and resizeEvent clears it so the next paint rescales.
 */
#include "presentation/screens/youtube/YoutubeChannelBanner.h"

#include "platform/core/DetachedTask.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QPainter>
#include <QPainterPath>

YoutubeChannelBanner::YoutubeChannelBanner(const QUrl &url, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (NetworkImageLoader::isLoadable(url)) {
        m_loading = true;
        // The coroutine holds a QPointer instead of this, so after the await it can tell whether
        // the banner was destroyed in the meantime.
        DetachedTask::start(load(QPointer<YoutubeChannelBanner>(this), url));
    }
}

QCoro::Task<> YoutubeChannelBanner::load(QPointer<YoutubeChannelBanner> self, QUrl url)
{
    const QPixmap picture = co_await NetworkImageLoader::instance().load(url, self.data());
    if (!self) co_return;
    self->m_loading = false;
    self->m_picture = picture;
    self->m_scaled = {};
    self->update();
}

void YoutubeChannelBanner::resizeEvent(QResizeEvent *) { m_scaled = {}; }

void YoutubeChannelBanner::paintEvent(QPaintEvent *)
{
    // Until a picture arrives, or when the load gave a null one, nothing is painted and the
    // fixed-height space stays empty.
    if (m_picture.isNull() || width() <= 0) return;
    if (m_scaled.isNull()) m_scaled = coverPixmap(m_picture, size(), devicePixelRatioF());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.setClipPath(clip);
    p.drawPixmap(0, 0, m_scaled);
}
