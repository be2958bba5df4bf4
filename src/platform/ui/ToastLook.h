#pragma once
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

class QPainter;

enum class ToastKind { Warning, Soft };

struct ToastInfo {
    ToastKind kind = ToastKind::Warning;
    QString title;
    QString message;
};

// How a toast looks. The window layer (ToastHost) places, masks and times the toast; the look lays
// the card out in the layer and paints it, so the layer knows nothing of colours or fonts.
class ToastLook {
public:
    virtual ~ToastLook() = default;
    // Lays `toast` out in a layer covering `area`; returns the region that takes the mouse.
    virtual QRegion layOut(const QRect &area, const ToastInfo &toast, Qt::LayoutDirection direction) = 0;
    virtual void paint(QPainter &painter, const ToastInfo &toast) const = 0;
    // True where a click closes the toast.
    virtual bool closesAt(const QPoint &point) const = 0;
};
