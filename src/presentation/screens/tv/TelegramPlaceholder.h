#pragma once
#include <QPixmap>
#include <QString>

// The application's stand-in picture for a post without one, or whose picture failed.
namespace TelegramPlaceholder {
QString path();
const QPixmap &picture();
} // namespace TelegramPlaceholder
