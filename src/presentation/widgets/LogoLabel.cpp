/*
 * Builds a fixed-size, click-through label of the logo. It scales the image to height × pixel
 * ratio. Example: height 64 at ratio 2 scales to 128 pixels; a 300-pixel-wide result gives width
 * 150.
 */
#include "presentation/widgets/LogoLabel.h"

#include "presentation/widgets/KidFloatyLogo.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

QLabel *makeLogoLabel(int height, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QImage image(KidFloatyLogo::logoPath());
    // An unreadable image gives an empty label with no fixed size.
    if (image.isNull()) return label;
    // parent is dereferenced here, so it must not be null.
    const qreal dpr = parent->devicePixelRatioF();
    QPixmap logo = QPixmap::fromImage(image.scaledToHeight(qRound(height * dpr), Qt::SmoothTransformation));
    logo.setDevicePixelRatio(dpr);
    label->setPixmap(logo);
    label->setFixedSize(qRound(logo.width() / dpr), height);
    return label;
}
