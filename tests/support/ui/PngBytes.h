#pragma once
#include <QByteArray>

class QImage;

// The image as PNG file bytes, for a test server to hand out as a picture.
QByteArray pngBytes(const QImage &image);
