/*
 * Draws one pill-shaped answer while a KidTapEffect laid over the whole pill runs the action; the
 * widget itself only paints. It also holds the key mapping and the card painting that the yes/no
 * question uses. The pill's size comes from the bold label plus fixed padding.
 */
#include "presentation/widgets/DialogChoice.h"

#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidTapEffect.h"
#include "platform/ui/Keys.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr qreal kRadius = 24;
constexpr int kPadX = 20;
constexpr int kPadY = 10;
constexpr qreal kRing = 2.5;
} // namespace

DialogChoice::DialogChoice(const QString &label, bool primary, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_label(label), m_primary(primary)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The wrapper covers the whole pill and draws nothing, so the pill below shows through.
    m_tap = new KidTapEffect(nullptr, std::move(onTap), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Zero margins, so the tap effect covers the pill exactly.
    layout->addWidget(m_tap);
}

QFont DialogChoice::labelFont()
{
    return MyThemApp::font(15, QFont::Bold);
}

void DialogChoice::setLabel(const QString &label)
{
    if (m_label == label) return;
    m_label = label;
    updateGeometry();
    update();
}

void DialogChoice::setFocused(bool focused)
{
    if (m_focused == focused) return;
    m_focused = focused;
    update();
}

void DialogChoice::setPrimary(bool primary)
{
    if (m_primary == primary) return;
    m_primary = primary;
    update();
}

// The action lives in the tap effect.
void DialogChoice::setOnTap(std::function<void()> onTap) { m_tap->setOnTap(std::move(onTap)); }

QSize DialogChoice::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    // Example: a label 30 px wide with a font height of 18 gives 70 × 38.
    return QSize(qCeil(fm.horizontalAdvance(m_label)) + 2 * kPadX, qCeil(fm.height()) + 2 * kPadY);
}

void DialogChoice::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The ring is drawn inside the pill so that a focused pill is no larger than an unfocused one.
    const QRectF pill = QRectF(rect()).adjusted(kRing / 2, kRing / 2, -kRing / 2, -kRing / 2);
    // Capped at half the height so a short pill gets fully round ends: 38 − 2.5 = 35.5 high gives
    // radius 17.75, not 24.
    const qreal radius = std::min(kRadius, pill.height() / 2);
    QPainterPath path;
    path.addRoundedRect(pill, radius, radius);
    // A secondary pill has no fill, so the card shows through.
    if (m_primary) p.fillPath(path, MyThemApp::secondary());
    if (m_focused) p.strokePath(path, QPen(Qt::white, kRing));

    p.setPen(Qt::white);
    p.setFont(labelFont());
    p.setLayoutDirection(layoutDirection());
    // Inset by the same kPadX that sizeHint adds; the painter's layout direction set just above
    // sets the text direction.
    p.drawText(rect().adjusted(kPadX, 0, -kPadX, 0), Qt::AlignCenter | Qt::TextSingleLine, m_label);
}

DialogChoice::Key DialogChoice::keyFor(const QKeyEvent *event, Qt::LayoutDirection direction)
{
    // Left maps to the first choice and Right to the second after normalising for the direction;
    // every other key gives None.
    switch (Keys::normalize(event, direction)) {
    case NavKey::Left: return Key::First;
    case NavKey::Right: return Key::Second;
    case NavKey::Activate: return Key::Activate;
    default: return Key::None;
    }
}

void DialogChoice::paintCard(QWidget *card)
{
    QPainter p(card);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Corners outside the 20 px rounded path stay unpainted, so the card widget needs a
    // translucent background for them to show as round.
    path.addRoundedRect(QRectF(card->rect()), 20, 20);
    p.fillPath(path, MyThemApp::primary());
}
