/*
 * Shows a badge's label in a rounded red box, with the hexagon on top and wrapped white text
 * below, as a dialog opened through the window's Navigator. Size is worked out in two steps.
 * sizeHint measures the text at the full popup width to get the height, and boxRect narrows the
 * painted box to what the hexagon or the text needs. showBadgeLabel opens the popup and arms its
 * self-close timer.
 */
#include "presentation/screens/welcome/BadgeLabelPopup.h"

#include "platform/core/DetachedTask.h"
#include "platform/ui/DialogLayer.h"
#include "platform/ui/Navigator.h"
#include "presentation/screens/welcome/BadgeHexagon.h"
#include "presentation/theme/MyThemApp.h"
#include "repository/locale/LanguageLocale.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {
QFont textFont() { return MyThemApp::font(BadgeLabelPopup::kTextPixelSize, QFont::Bold); }
} // namespace

BadgeLabelPopup::BadgeLabelPopup(const MotivationBadge &badge, QWidget *parent)
    : QWidget(parent), m_badge(badge), m_text(textFor(badge))
{
    setObjectName(QStringLiteral("BadgeLabelPopup"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // The popup spans the window less its side insets; its box sits in the middle.
    setProperty(DialogLayer::marginProperty, kSideInset);
}

QString BadgeLabelPopup::textFor(const MotivationBadge &badge)
{
    // Any saved code that starts with "ar" picks the Arabic label; other languages take the
    // English label when there is one.
    if (getSavedLanguageCode().startsWith(QLatin1String("ar"))) return badge.label;
    return badge.labelEn.value_or(badge.label);
}

QRect BadgeLabelPopup::textRect(int boxWidth) const
{
    // The 10000 px tall rect leaves the height open, so wrapping decides it. The inner width is
    // held at 1 or more so a very narrow box still measures.
    const int inner = std::max(1, boxWidth - 2 * kPadding);
    return QFontMetrics(textFont()).boundingRect(QRect(0, 0, inner, 10000), Qt::AlignHCenter | Qt::TextWordWrap, m_text);
}

QSize BadgeLabelPopup::sizeHint() const
{
    // Without a parent the width is 600 px. With a parent it spans the parent less 48 px on each
    // side, so a 1280 px window gives 1184.
    const int width = parentWidget() ? std::max(0, parentWidget()->width() - 2 * kSideInset) : 600;
    const QRect text = textRect(width);
    // If the text measures 22 px tall, the height is 24 + 64 + 14 + 22 + 24 = 148 px.
    return QSize(width, kPadding + kHexagonSize + kGap + text.height() + kPadding);
}

QRectF BadgeLabelPopup::boxRect() const
{
    // As wide as the hexagon or the text needs, within the popup.
    const QRect text = textRect(width());
    const int content = std::max(kHexagonSize, text.width());
    // Example: a text 100 px wide gives content 100 and a 148 px box. A word narrower than 64 px
    // keeps the box at 112, and a long text is clamped to the popup width.
    const int boxWidth = std::min(width(), content + 2 * kPadding);
    return QRectF((width() - boxWidth) / 2.0, 0, boxWidth, height());
}

void BadgeLabelPopup::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    p.setPen(Qt::NoPen);
    p.setBrush(MyThemApp::primary());
    p.drawRoundedRect(box, kRadius, kRadius);
    const QRectF hexagon(box.center().x() - kHexagonSize / 2.0, box.top() + kPadding, kHexagonSize, kHexagonSize);
    BadgeHexagon::paintBadge(p, hexagon, m_badge, kIconSize);
    p.setFont(textFont());
    p.setPen(Qt::white);
    const QRectF text(box.left() + kPadding, hexagon.bottom() + kGap, box.width() - 2 * kPadding,
                      box.bottom() - kPadding - hexagon.bottom() - kGap);
    QTextOption option(Qt::AlignHCenter | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    // The text direction follows the widget, so Arabic runs right to left.
    option.setTextDirection(layoutDirection());
    p.drawText(text, m_text, option);
}

QPointer<BadgeLabelPopup> showBadgeLabel(QWidget *context, const MotivationBadge &badge)
{
    Navigator *nav = Navigator::of(context);
    // Without a Navigator for the context nothing opens, and a null pointer comes back.
    if (!nav) return nullptr;
    auto *popup = new BadgeLabelPopup(badge);
    DialogOptions options;
    options.barrierDismissible = true;
    options.barrierColor = QColor::fromRgba(MyThemApp::kPopupBarrier);
    // The dialog's task is started detached, so this returns without waiting for the dialog to
    // close.
    DetachedTask::start(nav->showDialog(popup, options));
    QPointer<BadgeLabelPopup> self(popup);
    QPointer<Navigator> navigator(nav);
    // Closes this popup only: after a tap outside it is gone, and whatever dialog is on top by
    // then (the prayer lock, an exit question) is not ours to close.
    QTimer::singleShot(BadgeLabelPopup::kCloseAfterMs, nav, [self, navigator] {
        if (self && navigator) navigator->closeDialog(self);
    });
    return self;
}
