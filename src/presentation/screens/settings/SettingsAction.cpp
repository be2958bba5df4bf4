/*
 * Paints a settings action row: a rounded box whose fill and border follow a focus level, an icon
 * square at the start side, a label with an optional value below it, and a chevron at the end
 * side. setFocused starts the level's animation and swaps a drop-shadow glow in or out. The danger
 * flag turns the accent, the border and the label to the danger colour.
 */
#include "presentation/screens/settings/SettingsAction.h"

#include "presentation/theme/ColourMix.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace {
constexpr qreal kRadius = 14;
constexpr int kPad = 12;
constexpr int kSquare = 36;
constexpr int kGap = 12;
constexpr int kChevronSize = 11;

QFont labelFont() { return MyThemApp::font(13, QFont::DemiBold); }
QFont valueFont() { return MyThemApp::font(11); }

// Takes the colour by value, so the caller's colour keeps its alpha.
QColor alpha(QColor c, qreal a)
{
    c.setAlphaF(a);
    return c;
}
} // namespace

SettingsAction::SettingsAction(char32_t icon, bool danger, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_danger(danger)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor SettingsAction::accent() const { return m_danger ? MyThemApp::danger() : MyThemApp::primary(); }

void SettingsAction::setTexts(const QString &label, const QString &value)
{
    if (label == m_label && value == m_value) return;
    m_label = label;
    m_value = value;
    update();
}

void SettingsAction::setFocused(bool focused)
{
    if (focused == m_focused) return;
    m_focused = focused;
    m_level.setTarget(focused ? 1.0 : 0.0);
    updateGlow();
}

void SettingsAction::finishAnimation()
{
    m_level.finish();
}

void SettingsAction::updateGlow()
{
    if (!m_focused) {
        // Removing the effect also deletes the previous glow, as QWidget does whenever it replaces
        // an effect, so focusing again installs a fresh one.
        setGraphicsEffect(nullptr);
        return;
    }
    // The glow reaches past the row, so an effect draws it rather than the clipped paint.
    auto *glow = new QGraphicsDropShadowEffect(this);
    glow->setColor(alpha(accent(), 0.35));
    glow->setBlurRadius(16);
    glow->setOffset(0, 0);
    setGraphicsEffect(glow);
}

QSize SettingsAction::sizeHint() const { return QSize(320, kHeight); }
QSize SettingsAction::minimumSizeHint() const { return QSize(120, kHeight); }

void SettingsAction::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor a = accent();
    const qreal t = m_level.level();
    // t is the focus level, which setFocused drives between 0 unfocused and 1 focused, so the
    // fill, the border colour and the border width follow the animation.
    const QColor fill = mix(MyThemApp::surface(), alpha(a, 0.18), t);
    const QColor border = mix(MyThemApp::whiteAt(0.07), m_danger ? MyThemApp::danger() : MyThemApp::focusRing(), t);
    const qreal borderWidth = 1 + t;
    // Inset by half the border width (0.5 to 1 px), so the whole stroke stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    p.setPen(QPen(border, borderWidth));
    p.setBrush(fill);
    p.drawRoundedRect(box, kRadius, kRadius);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const auto mirrored = [&](QRectF r) {
        // Reflects a box across the widget: in a 300 px row, the square at x 12 to 48 moves to 252
        // to 288.
        if (rtl) r.moveLeft(width() - r.right());
        return r;
    };
    const QRectF square = mirrored(QRectF(kPad, (height() - kSquare) / 2.0, kSquare, kSquare));
    p.setPen(Qt::NoPen);
    p.setBrush(MyThemApp::whiteAt(0.06));
    p.drawRoundedRect(square, 10, 10);
    FaIcon::paint(p, square.adjusted(9, 9, -9, -9), m_icon, FaIcon::Style::Solid, alpha(a, 0.8));

    // The chevron points right in both directions.
    const QRectF chevron =
        mirrored(QRectF(width() - kPad - kChevronSize, (height() - kChevronSize) / 2.0, kChevronSize, kChevronSize));
    // Shaped as left-to-right text, so that a right-to-left run does not mirror it.
    p.save();
    p.setLayoutDirection(Qt::LeftToRight);
    FaIcon::paint(p, chevron, kChevron, FaIcon::Style::Solid, MyThemApp::whiteAt(0.2));
    p.restore();

    const qreal textLeft = kPad + kSquare + kGap;
    // The text starts at 12 + 36 + 12 = 60 and stops early enough to leave kGap, the 11 px chevron
    // and the 12 px pad at the end; it is clamped at zero for a narrow row.
    const qreal textWidth = std::max(0.0, width() - textLeft - kGap - kChevronSize - kPad);
    // Absolute: the sides are worked out here already, the painter must not mirror them again.
    const Qt::Alignment side = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const QFontMetrics lfm(labelFont());
    const QFontMetrics vfm(valueFont());
    const bool hasValue = !m_value.isEmpty();
    // The label is centred as one block together with a 2 px gap and the value line when there is
    // a value; without a value, the label alone is centred.
    const qreal textHeight = lfm.height() + (hasValue ? 2 + vfm.height() : 0);
    qreal y = (height() - textHeight) / 2.0;
    p.setFont(labelFont());
    p.setPen(m_danger ? MyThemApp::danger() : MyThemApp::whiteAt(0.7));
    p.drawText(mirrored(QRectF(textLeft, y, textWidth, lfm.height())), Qt::AlignVCenter | side,
               lfm.elidedText(m_label, Qt::ElideRight, int(textWidth)));
    if (hasValue) {
        y += lfm.height() + 2;
        p.setFont(valueFont());
        p.setPen(MyThemApp::whiteAt(0.35));
        p.drawText(mirrored(QRectF(textLeft, y, textWidth, vfm.height())), Qt::AlignVCenter | side,
                   vfm.elidedText(m_value, Qt::ElideRight, int(textWidth)));
    }
}
