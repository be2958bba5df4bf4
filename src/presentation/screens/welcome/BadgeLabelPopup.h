#pragma once
#include "repository/models/MotivationBadge.h"

#include <QPointer>
#include <QWidget>

class QWidget;

// A badge's name in a red box under its hexagon: Arabic while the saved interface language is
// Arabic, else the English label (or the Arabic one when there is no English label).
class BadgeLabelPopup final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideInset = 48;
    static constexpr int kPadding = 24;
    static constexpr int kRadius = 20;
    static constexpr int kHexagonSize = 64;
    static constexpr int kIconSize = 28;
    static constexpr int kGap = 14;
    static constexpr int kTextPixelSize = 18;
    static constexpr int kCloseAfterMs = 2000;

    explicit BadgeLabelPopup(const MotivationBadge &badge, QWidget *parent = nullptr);

    static QString textFor(const MotivationBadge &badge);
    QString text() const { return m_text; }
    const MotivationBadge &badge() const { return m_badge; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF boxRect() const;
    QRect textRect(int boxWidth) const;

    MotivationBadge m_badge;
    QString m_text;
};

// Opens the label of `badge` as a dialog over the window of `context` and returns at once; a tap
// outside closes it, and it closes itself after 2 s if it is still open. Only this popup is
// closed then: a dialog opened over it or after it stays. Gives the popup.
QPointer<BadgeLabelPopup> showBadgeLabel(QWidget *context, const MotivationBadge &badge);
