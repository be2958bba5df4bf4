/*
 * Draws a channel's logo fitted into a kLogo square at the centre. While no logo is available it
 * draws a fallback glyph instead: the primary colour when on the cursor, white at 38% opacity
 * otherwise. The constructor uses the loader's cached pixmap when there is one; otherwise it
 * starts a load whose non-null result replaces the fallback and repaints, provided the badge still
 * exists.
 */
#include "presentation/screens/live/ChannelLogoBadge.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QPainter>
#include <QUrl>

ChannelLogoBadge::ChannelLogoBadge(const QString &address, char32_t icon, bool onCursor, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_onCursor(onCursor)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // An empty address leaves the badge on its fallback glyph.
    if (address.isEmpty()) return;
    const QUrl url(address);
    m_logo = NetworkImageLoader::instance().cached(url);
    if (m_logo.isNull() && NetworkImageLoader::isLoadable(url)) {
        // The task starts running at once; self guards the write-back if the badge is deleted
        // first.
        auto loading = load(QPointer<ChannelLogoBadge>(this), address);
        Q_UNUSED(loading);
    }
}

QCoro::Task<> ChannelLogoBadge::load(QPointer<ChannelLogoBadge> self, QString address)
{
    const QPixmap pixmap = co_await NetworkImageLoader::instance().load(QUrl(address), self.data());
    // A failed load keeps the fallback glyph.
    if (!self || pixmap.isNull()) co_return;
    self->m_logo = pixmap;
    self->update();
}

void ChannelLogoBadge::setFallback(char32_t icon, bool onCursor)
{
    // Unchanged values skip the repaint.
    if (icon == m_icon && onCursor == m_onCursor) return;
    m_icon = icon;
    m_onCursor = onCursor;
    update();
}

void ChannelLogoBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    if (!m_logo.isNull()) {
        // Keeps the aspect ratio: a 2:1 logo is drawn kLogo wide and kLogo / 2 tall.
        const QSizeF fitted = QSizeF(m_logo.size()).scaled(QSizeF(kLogo, kLogo), Qt::KeepAspectRatio);
        p.drawPixmap(QRectF(centre - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), m_logo,
                     QRectF(m_logo.rect()));
        return;
    }
    QColor colour = m_onCursor ? MyThemApp::primary() : QColor(Qt::white);
    if (!m_onCursor) colour.setAlphaF(0.38);
    FaIcon::paint(p, QRectF(centre - QPointF(kIcon / 2.0, kIcon / 2.0), QSizeF(kIcon, kIcon)), m_icon,
                  FaIcon::Style::Solid, colour);
}
