/*
 * Encodes the image as PNG into an in-memory byte array through a QBuffer.
 */
#include "support/ui/PngBytes.h"

#include <QBuffer>
#include <QImage>

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
