/*
 * Shows a picture fetched by address, cropped to fill a rounded or round box, with a fill behind
 * it and an icon on the fill when there is no usable address or the load fails. setAddress clears
 * the old picture and takes the new one from the loader's cache at once, or else starts the load
 * coroutine. A serial number counts the requests, so a reply for an earlier address is dropped.
 * paintEvent fills the shape and then draws a cropped copy of the picture, which it rebuilds only
 * when the widget's pixel size changes.
 */
#include "presentation/screens/details/DetailsPicture.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

DetailsPicture::DetailsPicture(QSize size, qreal radius, char32_t fallbackIcon, QWidget *parent)
    : QWidget(parent), m_size(size), m_radius(radius), m_icon(fallbackIcon), m_fill(MyThemApp::card()),
      m_iconColour(MyThemApp::whiteAt(0.4))
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(size);
    // Taps go to the card or chip that holds the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DetailsPicture::setAddress(const QString &address)
{
    // After any earlier call (serial above zero), setting the same address again does nothing, so
    // a failed address is not retried this way.
    if (address == m_address && (hasPicture() || m_serial > 0)) return;
    m_address = address;
    m_picture = QPixmap();
    m_covered = QPixmap();
    // The serial is raised before any early return, so a load still running for the old address
    // finds a different serial and drops its result.
    const int serial = ++m_serial;
    const QUrl url(address);
    if (address.isEmpty() || !NetworkImageLoader::isLoadable(url)) {
        m_failed = true;
        update();
        return;
    }
    const QPixmap cached = NetworkImageLoader::instance().cached(url);
    if (!cached.isNull()) {
        m_picture = cached;
        m_failed = false;
        update();
        return;
    }
    m_failed = false;
    update();
    // The task runs on its own; the QPointer lets it see whether this widget was destroyed before
    // the reply came.
    auto loading = load(QPointer<DetailsPicture>(this), address, serial);
    Q_UNUSED(loading);
}

QCoro::Task<> DetailsPicture::load(QPointer<DetailsPicture> self, QString address, int serial)
{
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(address), self.data());
    // Gone, or given another address meanwhile.
    if (!self || self->m_serial != serial) co_return;
    self->m_picture = picture;
    // Clearing the cropped copy makes the next paint build it from the new picture.
    self->m_covered = QPixmap();
    // A null reply counts as failed, so the icon shows in place of the picture.
    self->m_failed = picture.isNull();
    self->update();
}

void DetailsPicture::setRound(bool round)
{
    m_round = round;
    update();
}

void DetailsPicture::setFill(const QColor &fill, const QColor &iconColour)
{
    m_fill = fill;
    m_iconColour = iconColour;
    update();
}

void DetailsPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    QPainterPath path;
    if (m_round) path.addEllipse(box);
    else path.addRoundedRect(box, m_radius, m_radius);
    p.fillPath(path, m_fill);
    if (!m_picture.isNull()) {
        const qreal dpr = devicePixelRatioF();
        // The copy is rebuilt when there is none or its size differs from the widget's
        // device-pixel size; a 100×60 widget at ratio 2 needs a 200×120 copy.
        if (m_covered.isNull() || m_covered.size() != (QSizeF(size()) * dpr).toSize())
            m_covered = coverPixmap(m_picture, size(), dpr);
        // The clip keeps the picture's corners inside the rounded or round shape.
        p.setClipPath(path);
        p.drawPixmap(rect(), m_covered);
        return;
    }
    if (m_failed) {
        // The icon's side is 40 % of the box's shorter side, centred; a 150×100 box gives a 40 px
        // icon.
        const qreal side = std::min(box.width(), box.height()) * 0.4;
        FaIcon::paint(p, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), m_icon,
                      FaIcon::Style::Solid, m_iconColour);
    }
}
