/*
 * Draws the logo from one image that is loaded on first use and shared, and moves it up and down
 * with an AnimationLoop that ticks only while the view is shown. On each frame, onFrame compares
 * the shift rounded to device pixels with the one last painted, and repaints only when they
 * differ. paintEvent rescales the picture whenever the device pixel ratio changes.
 */
#include "presentation/widgets/KidFloatyLogo.h"

#include "presentation/widgets/AnimationLoop.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {
const QImage &logoImage()
{
    static const QImage image(KidFloatyLogo::logoPath());
    return image;
}
} // namespace

KidFloatyLogo::KidFloatyLogo(int height, QWidget *parent) : QWidget(parent), m_height(std::max(1, height))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    const QImage &image = logoImage();
    // Width follows the picture's proportions: height 60 and a 400 × 200 picture give 120; with no
    // picture the box is square.
    const int width = image.isNull() ? m_height : qRound(double(m_height) * image.width() / image.height());
    m_box = QSize(width, m_height);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(m_box);
    // A full bob (up and back down) is one loop of twice the half cycle.
    m_controller = new AnimationLoop(2 * kHalfCycleMs, this);
    connect(m_controller, &AnimationLoop::frame, this, &KidFloatyLogo::onFrame);
}

QString KidFloatyLogo::logoPath()
{
    return QStringLiteral(":/assets/images/logo_ruvo.png");
}

double KidFloatyLogo::offsetAt(qint64 elapsedMs)
{
    const double phase = AnimationLoop::valueAt(elapsedMs, 2 * kHalfCycleMs) * 2; // 0..2
    // A triangle: up climbs from 0 to 1 over the first half cycle and falls back over the second,
    // so the easing applies both ways.
    const double up = phase <= 1 ? phase : 2 - phase;
    return -kRise * AnimationLoop::easeInOut(up);
}

double KidFloatyLogo::offset() const
{
    return offsetAt(m_controller->elapsedMs());
}

QSize KidFloatyLogo::sizeHint() const
{
    return m_box;
}

void KidFloatyLogo::buildPicture()
{
    const qreal ratio = devicePixelRatioF();
    const QImage &image = logoImage();
    if (image.isNull()) return;
    const QSize pixels(qRound(m_box.width() * ratio), qRound(m_box.height() * ratio));
    m_picture = QPixmap::fromImage(image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_picture.setDevicePixelRatio(ratio);
}

void KidFloatyLogo::onFrame()
{
    // Example at ratio 2: an offset of -3.3 is -6.6 device pixels, rounded to -7; nothing repaints
    // until that number changes.
    const double shift = std::round(offset() * devicePixelRatioF());
    if (shift == m_shown) return;
    update();
}

void KidFloatyLogo::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull() || m_picture.devicePixelRatio() != devicePixelRatioF()) buildPicture();
    if (m_picture.isNull()) return;
    const qreal ratio = devicePixelRatioF();
    m_shown = std::round(offset() * ratio);
    const QSizeF drawn = m_picture.deviceIndependentSize();
    QPainter painter(this);
    // The shift drawn is the rounded device pixel value, so the picture sits on whole device
    // pixels.
    painter.drawPixmap(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2 + m_shown / ratio),
                       m_picture);
}

void KidFloatyLogo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Ticking stops on hide, so a hidden logo costs no frames.
    m_controller->setTicking(true);
}

void KidFloatyLogo::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_controller->setTicking(false);
}
