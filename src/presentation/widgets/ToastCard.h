#pragma once
#include "platform/ui/ToastLook.h"

#include <QColor>
#include <QRect>
#include <QStringList>

class QRectF;

// The toast's card: a rounded coloured card at the bottom of the window with a speech-bubble
// badge, corner bubbles, a close mark, the title and up to six message lines.
class ToastCard final : public ToastLook {
public:
    // Sizes by window width: card height 100 up to 768 wide, else 130; side margins 1 %, 20 % up to 992, else 30 %.
    static int cardHeightFor(int windowWidth);
    static int sideMarginFor(int windowWidth);

    QRegion layOut(const QRect &area, const ToastInfo &toast, Qt::LayoutDirection direction) override;
    void paint(QPainter &painter, const ToastInfo &toast) const override;
    bool closesAt(const QPoint &point) const override { return m_close.contains(point); }

    // Geometry of the toast, in the layer's (= the window's) coordinates.
    QRect cardRect() const { return m_card; }
    QRect badgeRect() const { return m_badge; }
    QRect bubblesRect() const { return m_bubbles; }
    QRect closeRect() const { return m_close; }
    QRect titleRect() const { return m_title; }
    QRect messageRect() const { return m_message; }
    // Message lines drawn, after the ellipsis cut.
    QStringList messageLines() const { return m_lines; }

private:
    QRect visual(const QRect &r) const;
    void paintBubbles(QPainter &p, const QColor &tint) const;
    void paintBadge(QPainter &p, const QColor &tint, ToastKind kind) const;
    static void paintKindMark(QPainter &p, const QRectF &box, ToastKind kind);

    QRect m_area;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    bool m_wide = false;
    QRect m_card;
    QRect m_badge;
    QRect m_bubbles;
    QRect m_close;
    QRect m_title;
    QRect m_message;
    QString m_titleText;
    QStringList m_lines;
    int m_messageLineHeight = 0;
};
