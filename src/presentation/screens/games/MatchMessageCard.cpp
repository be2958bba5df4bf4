/*
 * Builds the message card of the matching games: a column with a success badge (stage-cleared kind
 * only), a bold white title and one focused pill. A press on the pill and the activate keys both
 * run the callback given at construction. retranslate picks the title and pill texts from the
 * kind; the constructor calls it once, and it must run again whenever the language changes. The
 * card paints its backdrop through DialogChoice::paintCard and takes the focus on a queued call
 * each time it is shown.
 */
#include "presentation/screens/games/MatchMessageCard.h"

#include "helpers/Translator.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Resources.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/DialogChoice.h"
#include "presentation/widgets/PlainLabel.h"
#include "presentation/widgets/SvgPixmapCache.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Logical pixels; it is both the badge pixmap's height and the badge label's fixed height.
constexpr int kBadgeHeight = 54;
constexpr int kMarkSize = 24;
constexpr int kUnavailableMaxWidth = 360;

// The good-news badge of the toasts: the speech bubble with a check on its body.
QPixmap successBadge(qreal ratio)
{
    // Registers the bundled resources before the ":/" path below is read.
    Resources::ensureRegistered();
    // The bubble keeps a 42:45 width to height ratio: 54 * 42 / 45 = 50.4, rounded to 50.
    const int width = qRound(kBadgeHeight * 42.0 / 45.0);
    const QSize size(width, kBadgeHeight);
    const QPixmap bubble = SvgPixmapCache::tinted(QStringLiteral(":/assets/images/dialog_badge_bubble.svg"), size,
                                                  QColor::fromRgba(MyThemApp::kSuccess), ratio);
    // Sized in device pixels and tagged with the ratio, so it draws at logical size; at ratio 2
    // the buffer is 100x108.
    QPixmap pm(size * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(0, 0, bubble);
    // The check is centred across the full width but only over the top 37/45 of the height: body =
    // 44.4, so the 24 px mark sits at x = 13, y = 10.2.
    const qreal body = kBadgeHeight * 37.0 / 45.0;
    FaIcon::paint(p, QRectF((width - kMarkSize) / 2.0, (body - kMarkSize) / 2.0, kMarkSize, kMarkSize), FaIcon::kCheck,
                  FaIcon::Style::Solid, Qt::white);
    return pm;
}
} // namespace

MatchMessageCard::MatchMessageCard(Kind kind, std::function<void()> onPill, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_onPill(std::move(onPill))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 24);
    column->setSpacing(14);
    // Only the stage-cleared card gets the badge; the unavailable card starts directly with its
    // title.
    if (kind == Kind::StageCleared) {
        auto *badge = new QLabel(this);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedHeight(kBadgeHeight);
        badge->setPixmap(successBadge(devicePixelRatioF()));
        column->addWidget(badge);
    }
    m_title = plainLabel(QString(), MyThemApp::font(22, QFont::Bold), Qt::white, this);
    column->addWidget(m_title);
    // The pill is always the lit one: the white ring shows what OK does.
    m_pill = new DialogChoice(QString(), false, [this] { press(); }, this);
    m_pill->setFocused(true);
    column->addWidget(m_pill, 0, Qt::AlignHCenter);
    retranslate();
}

void MatchMessageCard::retranslate()
{
    // Nothing could be loaded: that is no success to celebrate.
    m_title->setText(i18n::tr(m_kind == Kind::StageCleared ? QStringLiteral("well_done")
                                                           : QStringLiteral("could_not_load_content")));
    m_pill->setLabel(i18n::tr(m_kind == Kind::StageCleared ? QStringLiteral("next_stage") : QStringLiteral("back")));
    // New texts change the layout's size hint, so the parent layout is asked to measure again.
    updateGeometry();
}

QString MatchMessageCard::titleText() const { return m_title->text(); }

// At least 300 wide; the unavailable card is also capped at 360. A 420 hint stays 420 for
// stage-cleared but becomes 360 for unavailable; a 250 hint becomes 300 for both.
QSize MatchMessageCard::sizeHint() const
{
    QSize hint = layout()->sizeHint();
    hint.setWidth(std::max(hint.width(), 300));
    if (m_kind == Kind::Unavailable) hint.setWidth(std::min(hint.width(), kUnavailableMaxWidth));
    return hint;
}

void MatchMessageCard::press()
{
    // An empty callback makes the press do nothing.
    if (m_onPill) m_onPill();
}

void MatchMessageCard::paintEvent(QPaintEvent *)
{
    DialogChoice::paintCard(this);
}

void MatchMessageCard::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is skipped, so holding the key runs the callback once.
    if (Keys::isActivate(event) && !event->isAutoRepeat()) {
        event->accept();
        press();
        return;
    }
    // Ignored keys travel on to the parent widget.
    event->ignore();
}

void MatchMessageCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus is set on a queued call so it happens after showing completes; the guard and the
    // visibility test skip it if the card was deleted or hidden before the call ran.
    QPointer<MatchMessageCard> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self && self->isVisible()) self->setFocus(Qt::OtherFocusReason);
    }, Qt::QueuedConnection);
}
