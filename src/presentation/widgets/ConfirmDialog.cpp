#include "presentation/widgets/ConfirmDialog.h"

#include "helpers/Translator.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Units.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/PlainLabel.h"
#include "presentation/widgets/DialogChoice.h"
#include "presentation/widgets/SvgPixmapCache.h"
#include "platform/ui/WindowFocus.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>


namespace {
constexpr int kInsetX = 32;      // free space left and right of the card in the window
constexpr int kMinWidth = 280;
constexpr int kPadSide = 24;
constexpr int kPadTop = 32;
constexpr int kPadBottom = 20;
constexpr int kBadgeHeight = 54;
constexpr int kIconHeight = 22;
// The bubble picture is 42 × 45 with its round body in the top 37.
constexpr qreal kBubbleAspect = 42.0 / 45.0;
constexpr qreal kBubbleBodyShare = 37.0 / 45.0;

// The warning toast's badge at dialog size: the speech bubble with the failure mark on its body.
QPixmap badgePixmap(Qt::LayoutDirection direction, qreal ratio)
{
    Resources::ensureRegistered();
    const int width = qRound(kBadgeHeight * kBubbleAspect);
    const QSize size(width, kBadgeHeight);
    QPixmap bubble = SvgPixmapCache::tinted(QStringLiteral(":/assets/images/dialog_badge_bubble.svg"), size,
                                            MyThemApp::secondary(), ratio);
    const QPixmap mark = SvgPixmapCache::tinted(QStringLiteral(":/assets/images/dialog_failure_mark.svg"),
                                                QSize(kIconHeight, kIconHeight), Qt::white, ratio);
    QPixmap pm(size * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The tail points to the start side, as on the toast.
    if (direction == Qt::RightToLeft) {
        p.translate(width, 0);
        p.scale(-1, 1);
    }
    p.drawPixmap(0, 0, bubble);
    p.resetTransform();
    const qreal bodyHeight = kBadgeHeight * kBubbleBodyShare;
    p.drawPixmap(QPointF((width - kIconHeight) / 2.0, (bodyHeight - kIconHeight) / 2.0), mark);
    return pm;
}

} // namespace

ConfirmDialog::ConfirmDialog(const QString &title, const QString &message, QWidget *parent)
    : QWidget(parent), m_title(title), m_message(message)
{
    // Takes the focus as soon as the layer shows it; keys it does not use go to the layer, which
    // keeps them from the page beneath.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadSide, kPadTop, kPadSide, kPadBottom);
    column->setSpacing(0);

    m_badge = new QLabel(this);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setFixedHeight(kBadgeHeight);
    column->addWidget(m_badge);
    column->addSpacing(16);

    m_titleLabel = plainLabel(title, MyThemApp::font(20, QFont::Bold), Qt::white, this);
    column->addWidget(m_titleLabel);
    column->addSpacing(8);
    m_messageLabel = plainLabel(message, MyThemApp::font(15, QFont::Normal), Qt::white, this);
    column->addWidget(m_messageLabel);
    column->addSpacing(20);

    // The row follows the interface direction: yes first, so on the right in right-to-left layout.
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    m_yes = new DialogChoice(i18n::tr(QStringLiteral("yes")), true, [this] { answer(true); }, this);
    m_no = new DialogChoice(i18n::tr(QStringLiteral("no")), false, [this] { answer(false); }, this);
    row->addWidget(m_yes);
    row->addWidget(m_no);
    row->addStretch(1);
    column->addLayout(row);

    select(kNo);
    refreshBadge();
}

QCoro::Task<bool> ConfirmDialog::ask(QWidget *context, QString title, QString message)
{
    co_return co_await present(context, new ConfirmDialog(title, message));
}

QCoro::Task<bool> ConfirmDialog::present(QWidget *context, ConfirmDialog *dialog)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        delete dialog;
        co_return false;
    }
    DialogOptions options;
    options.barrierDismissible = false;
    const QVariant result = co_await navigator->showDialog(dialog, options);
    // Closed in any other way (a system back, all pages replaced) counts as no.
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}

QSize ConfirmDialog::sizeHint() const
{
    const QFontMetricsF titleMetrics(m_titleLabel->font());
    const QFontMetricsF messageMetrics(m_messageLabel->font());
    const qreal rowWidth = m_yes->sizeHint().width() + 8 + m_no->sizeHint().width();
    const qreal content = std::max({titleMetrics.horizontalAdvance(m_title), messageMetrics.horizontalAdvance(m_message),
                                    rowWidth});
    const int area = parentWidget() ? parentWidget()->width() : int(Units::windowSize().width());
    const int maxWidth = std::max(kMinWidth, area - 2 * kInsetX);
    const int width = std::clamp(qCeil(content) + 2 * kPadSide + 2, kMinWidth, maxWidth);
    return QSize(width, heightForWidth(width));
}

int ConfirmDialog::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

void ConfirmDialog::select(int choice)
{
    m_selected = choice;
    m_yes->setFocused(choice == kYes);
    m_no->setFocused(choice == kNo);
}

void ConfirmDialog::answer(bool yes)
{
    if (m_answered) return;
    m_answered = true;
    QPointer<ConfirmDialog> self(this);
    Q_EMIT answered(yes);
    if (!self) return;
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->isAncestorOf(this))
        navigator->closeDialog(this, yes);
}

void ConfirmDialog::keyPressEvent(QKeyEvent *event)
{
    switch (DialogChoice::keyFor(event, layoutDirection())) {
    case DialogChoice::Key::First:
        select(kYes);
        break;
    case DialogChoice::Key::Second:
        select(kNo);
        break;
    case DialogChoice::Key::Activate:
        event->accept();
        answer(m_selected == kYes);
        return;
    case DialogChoice::Key::None:
        event->ignore();
        return;
    }
    event->accept();
}

void ConfirmDialog::paintEvent(QPaintEvent *)
{
    DialogChoice::paintCard(this);
}

void ConfirmDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange) refreshBadge();
    QWidget::changeEvent(event);
}

void ConfirmDialog::focusOutEvent(QFocusEvent *event)
{
    // A tap on the dimmed area gives the focus to the layer beneath, where the remote's keys would
    // find no question any more; the question takes it back.
    if (event->reason() == Qt::MouseFocusReason && !m_answered && parentWidget() &&
        WindowFocus::holder(this) == parentWidget()) {
        QMetaObject::invokeMethod(this, [this] {
            if (!m_answered && isVisible()) setFocus(Qt::OtherFocusReason);
        }, Qt::QueuedConnection);
    }
    QWidget::focusOutEvent(event);
}

void ConfirmDialog::refreshBadge() { m_badge->setPixmap(badgePixmap(layoutDirection(), devicePixelRatioF())); }
