#include "presentation/widgets/KidIptvListItem.h"

#include "presentation/theme/ColourMix.h"
#include "presentation/theme/MyThemApp.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr qreal kRadius = 14;
constexpr int kPadding = 10;
constexpr int kGap = 12;
constexpr QRgb kPlainFill = 0xFF24272B;

QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(alpha);
    return c;
}
} // namespace

KidIptvListItem::KidIptvListItem(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(130);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const qreal t = v.toReal();
        m_selectedLook = m_fromSelected + ((m_selected ? 1.0 : 0.0) - m_fromSelected) * t;
        m_focusedLook = m_fromFocused + ((m_focused ? 1.0 : 0.0) - m_fromFocused) * t;
        update();
    });
}

KidIptvListItem::KidIptvListItem(char32_t icon, const QString &label, bool selected, bool focused,
                                 std::function<void()> onTap, QWidget *parent)
    : KidIptvListItem(parent)
{
    m_icon = icon;
    m_label = label;
    m_selected = selected;
    m_focused = focused;
    // A row made with its looks shows them at once; only later changes animate.
    m_selectedLook = selected ? 1 : 0;
    m_focusedLook = focused ? 1 : 0;
    m_onTap = std::move(onTap);
}

void KidIptvListItem::setIcon(char32_t codePoint, FaIcon::Style style)
{
    m_icon = codePoint;
    m_iconStyle = style;
    update();
}

void KidIptvListItem::setLabel(const QString &label)
{
    m_label = label;
    update();
}

void KidIptvListItem::setSelected(bool selected)
{
    if (m_selected == selected) return;
    m_selected = selected;
    animateTo();
}

void KidIptvListItem::setFocused(bool focused)
{
    if (m_focused == focused) return;
    m_focused = focused;
    animateTo();
}

void KidIptvListItem::animateTo()
{
    m_fromSelected = m_selectedLook;
    m_fromFocused = m_focusedLook;
    m_animation->stop();
    m_animation->start();
}

void KidIptvListItem::setLeading(QWidget *leading)
{
    if (m_leading == leading) return;
    if (m_leading) m_leading->deleteLater();
    m_leading = leading;
    if (leading) {
        leading->setParent(this);
        leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeLeading();
        leading->show();
    }
    update();
}

QSize KidIptvListItem::sizeHint() const { return QSize(240, kHeight + 2 * kMarginY); }
QSize KidIptvListItem::minimumSizeHint() const { return QSize(kBadge + 2 * kPadding + 2 * kMarginX, kHeight + 2 * kMarginY); }

QRect KidIptvListItem::rowRect() const
{
    return QRect(kMarginX, kMarginY, std::max(0, width() - 2 * kMarginX), kHeight);
}

QRect KidIptvListItem::badgeRect() const
{
    const QRect row = rowRect();
    const int top = row.top() + (kHeight - kBadge) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int left = rtl ? row.right() + 1 - kPadding - kBadge : row.left() + kPadding;
    return QRect(left, top, kBadge, kBadge);
}

QRect KidIptvListItem::labelRect() const
{
    const QRect row = rowRect();
    const int start = kPadding + kBadge + kGap;
    const int w = std::max(0, row.width() - start - kPadding);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int left = rtl ? row.left() + kPadding : row.left() + start;
    return QRect(left, row.top(), w, kHeight);
}

QFont KidIptvListItem::labelFont() const
{
    return MyThemApp::font(16, m_selected ? QFont::Bold : QFont::Medium);
}

QString KidIptvListItem::shownLabel() const
{
    return QFontMetrics(labelFont()).elidedText(m_label, Qt::ElideRight, labelRect().width());
}

void KidIptvListItem::placeLeading()
{
    if (!m_leading) return;
    const QRect badge = badgeRect().adjusted(3, 3, -3, -3);
    m_leading->setGeometry(badge);
    m_leading->setMask(QRegion(QRect(QPoint(0, 0), badge.size()), QRegion::Ellipse));
}

void KidIptvListItem::resizeEvent(QResizeEvent *) { placeLeading(); }

void KidIptvListItem::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange) placeLeading();
    QWidget::changeEvent(event);
}

void KidIptvListItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void KidIptvListItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (!tap) return;
    QPointer<KidIptvListItem> self(this);
    if (m_onTap) m_onTap();
    if (self) Q_EMIT tapped();
}

void KidIptvListItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF row = QRectF(rowRect());
    const qreal s = m_selectedLook;
    const qreal f = m_focusedLook;
    const QColor red = MyThemApp::primary();
    const QColor ring = MyThemApp::focusRing();

    // Glow first, in the margin around the row, fading outwards.
    if (f > 0) {
        for (int i = 4; i >= 1; --i) {
            QPainterPath glow;
            glow.addRoundedRect(row.adjusted(-i, -i, i, i), kRadius + i, kRadius + i);
            p.fillPath(glow, withAlpha(ring, 0.10 * f));
        }
    }

    QPainterPath body;
    body.addRoundedRect(row, kRadius, kRadius);
    p.fillPath(body, mix(QColor::fromRgba(kPlainFill), red, s));
    if (f > 0) {
        QPainterPath edge;
        edge.addRoundedRect(row.adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);
        p.strokePath(edge, QPen(withAlpha(ring, f), 2));
    }

    const QRectF badge(badgeRect());
    p.setPen(Qt::NoPen);
    p.setBrush(mix(withAlpha(red, 0.16), Qt::white, s));
    p.drawEllipse(badge);
    if (!m_leading && m_icon) {
        const QRectF glyph = badge.adjusted(9, 9, -9, -9);
        FaIcon::paint(p, glyph, m_icon, m_iconStyle, red);
    }

    p.setPen(mix(withAlpha(Qt::white, 0.72), Qt::white, s));
    p.setFont(labelFont());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.drawText(labelRect(), Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine,
               shownLabel());
}
