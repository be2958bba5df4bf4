/*
 * Draws one reward badge as a hexagon filled with a colour read from a "#" hex text, with an icon
 * chosen by name. Both come from static helpers that the label popup also calls. The widget's
 * fixed size leaves room for the focused growth. A FocusLevel moves the scale between 1 and 1.15,
 * while the red rim appears as soon as focus is set.
 */
#include "presentation/screens/welcome/BadgeHexagon.h"

#include "presentation/theme/MyThemApp.h"

#include <QPainter>

namespace {
// Room around the badge for the grown badge and its rim.
int roomFor(int size) { return int(std::ceil((size + 8) * BadgeHexagon::kFocusedScale - size) / 2) + 1; }
} // namespace

// The focus level starts at its end value, so a badge built focused is drawn grown at once,
// without animating; a size below 1 is raised to 1.
BadgeHexagon::BadgeHexagon(const MotivationBadge &badge, int size, bool focused, QWidget *parent)
    : QWidget(parent), m_badge(badge), m_size(std::max(1, size)), m_focused(focused), m_level(this, kAnimationMs, QEasingCurve::Linear, focused ? 1 : 0)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The fixed size already holds the grown badge and its rim, so focusing never changes the
    // layout. For size 46, room is ceil((46+8)×1.15−46) = ceil(16.1) = 17, halved to 8, plus 1
    // gives 9, so the widget is 64 px square; size 34 gives 8 and 50 px.
    setFixedSize(sizeHint());
}

QColor BadgeHexagon::colorOf(const QString &text)
{
    // A text without "#" gives -1, and one with "#" further in gives a larger index; only a text
    // that starts with "#" goes on.
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    // Read as the text with its first "#" made "0xFF": the digits after it, behind an FF byte.
    if (hash != 0) return QColor::fromRgba(MyThemApp::kMuted);
    const QString digits = text.mid(1);
    // At most 14 digits keeps the FF byte inside 64 bits: 14 digits shift it by 56.
    if (digits.isEmpty() || digits.size() > 14) return QColor::fromRgba(MyThemApp::kMuted);
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    // A leading sign is turned away even where the number conversion would accept it.
    if (!ok || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
        return QColor::fromRgba(MyThemApp::kMuted);
    // Example: "#FF0000" gives 0xFF << 24 | 0xFF0000 = 0xFFFF0000, which is opaque red.
    // "#80FF0000" pushes the FF above the low 32 bits, so 0x80 becomes the alpha that is kept.
    const qulonglong whole = (qulonglong(0xFF) << (4 * digits.size())) | value;
    return QColor::fromRgba(QRgb(whole & 0xFFFFFFFFull));
}

BadgeHexagon::Icon BadgeHexagon::iconOf(const QString &name)
{
    if (name == QLatin1String("trophy")) return {0xf091, FaIcon::Style::Solid};
    if (name == QLatin1String("crown")) return {0xf521, FaIcon::Style::Solid};
    if (name == QLatin1String("gem")) return {0xf3a5, FaIcon::Style::Regular};
    if (name == QLatin1String("star")) return {0xf005, FaIcon::Style::Regular};
    return {0xf5a2, FaIcon::Style::Solid}; // the medal, also for names it does not know
}

QPainterPath BadgeHexagon::hexagon(const QRectF &box)
{
    const qreal x = box.x();
    const qreal y = box.y();
    const qreal w = box.width();
    const qreal h = box.height();
    QPainterPath path;
    path.moveTo(x + w / 2, y);
    path.lineTo(x + w, y + h / 4);
    path.lineTo(x + w, y + 3 * h / 4);
    path.lineTo(x + w / 2, y + h);
    path.lineTo(x, y + 3 * h / 4);
    path.lineTo(x, y + h / 4);
    path.closeSubpath();
    return path;
}

void BadgeHexagon::paintBadge(QPainter &painter, const QRectF &box, const MotivationBadge &badge, qreal iconSize)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorOf(badge.color));
    painter.drawPath(hexagon(box));
    const Icon icon = iconOf(badge.icon);
    const QRectF iconBox(box.center().x() - iconSize / 2, box.center().y() - iconSize / 2, iconSize, iconSize);
    FaIcon::paint(painter, iconBox, icon.codePoint, icon.style, Qt::white);
}

void BadgeHexagon::setFocused(bool focused)
{
    // Setting the same state again returns early, so a running animation is not restarted.
    if (focused == m_focused) return;
    m_focused = focused;
    m_level.setTarget(focused ? 1.0 : 0.0);
}

QSize BadgeHexagon::sizeHint() const
{
    const int side = m_size + 2 * roomFor(m_size);
    return QSize(side, side);
}

void BadgeHexagon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Painting about the centre makes the scale grow the badge evenly on all sides.
    p.translate(centre);
    p.scale(scale(), scale());
    const qreal half = m_size / 2.0;
    if (m_focused) {
        // The rim is 4 px wider than the badge on each side, which is the +8 that roomFor
        // reserves.
        const qreal rim = half + 4;
        p.setPen(Qt::NoPen);
        p.setBrush(MyThemApp::focusRing());
        p.drawPath(hexagon(QRectF(-rim, -rim, 2 * rim, 2 * rim)));
    }
    // The icon is 0.42 of the badge side, about 19 px for a 46 px badge.
    paintBadge(p, QRectF(-half, -half, m_size, m_size), m_badge, 0.42 * m_size);
}
