/*
 * Draws one matching card as a custom-painted widget. The setters store the back picture, the face
 * content and the shown/matched state, and each asks for a repaint; paintEvent picks the face, the
 * back picture or the fallback box from that state. A change of the shown flag plays a short
 * shrink-and-return scale, which paintEvent applies around the card's centre. Focus is drawn from
 * m_ring's level: a glow of fading rings in the kGlow margin plus a solid ring on the card. Taps
 * go to a transparent child wrapped by KidTapEffect.
 */
#include "presentation/screens/games/MatchCardView.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidTapEffect.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr qreal kRadius = 14;
constexpr qreal kGlow = 8; // room kept around the card for the focus glow
} // namespace

MatchCardView::MatchCardView(std::function<void()> onTap, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // A transparent child spanning the card takes the taps.
    auto *area = new QWidget;
    area->setAttribute(Qt::WA_TranslucentBackground);
    m_tap = new KidTapEffect(area, std::move(onTap), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tap);

    // The scale goes 1 → 0.85 → 1 over 250 ms, so at 125 ms the card is drawn at 85% of its size.
    m_turnAnimation = new QVariantAnimation(this);
    m_turnAnimation->setDuration(250);
    m_turnAnimation->setKeyValueAt(0, 1.0);
    m_turnAnimation->setKeyValueAt(0.5, 0.85);
    m_turnAnimation->setKeyValueAt(1, 1.0);
    connect(m_turnAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_scale = v.toReal();
        update();
    });
}

void MatchCardView::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void MatchCardView::setLetter(const QString &letter)
{
    m_letter = letter;
    update();
}

void MatchCardView::setBack(const QPixmap &back, bool broken)
{
    m_back = back;
    m_backBroken = broken;
    update();
}

void MatchCardView::setState(bool shown, bool matched)
{
    // An unchanged state returns early, so refreshCards can call this for every card without
    // restarting each animation.
    if (shown == m_shown && matched == m_matched) return;
    const bool faceChanged = shown != m_shown;
    m_shown = shown;
    m_matched = matched;
    // Only a face change animates; becoming matched while already shown only repaints.
    if (faceChanged) turn();
    update();
}

void MatchCardView::setFocused(bool focused)
{
    if (focused == m_focused) return;
    m_focused = focused;
    m_ring.setTarget(focused ? 1.0 : 0.0);
}

void MatchCardView::turn()
{
    // Stopping first restarts the shrink from scale 1 when a turn begins mid-animation.
    m_turnAnimation->stop();
    m_turnAnimation->start();
}

QRectF MatchCardView::cardRect() const
{
    // The widget is kGlow larger than the card on each side: a 100×140 widget holds an 84×124 card
    // at (8,8).
    return QRectF(rect()).adjusted(kGlow, kGlow, -kGlow, -kGlow);
}

void MatchCardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF outer = cardRect();
    // The face change shrinks the card a little and brings it back.
    const QPointF centre = outer.center();
    // Scaling about the centre keeps the shrunk card in place instead of pulling it toward the
    // top-left corner.
    p.translate(centre);
    p.scale(m_scale, m_scale);
    p.translate(-centre);

    if (m_ring.level() > 0) {
        // A soft red glow: rings of falling opacity outside the card.
        for (int i = 1; i <= int(kGlow); ++i) {
            QColor glow = MyThemApp::focusRing();
            // With full focus, ring 1 gets alpha 0.35·(1−1/9) ≈ 0.31 and ring 8 gets 0.35·(1−8/9)
            // ≈ 0.04, so the glow fades outward.
            glow.setAlphaF(0.35 * m_ring.level() * (1.0 - qreal(i) / (kGlow + 1)));
            p.setPen(QPen(glow, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(outer.adjusted(-i, -i, i, i), kRadius + i, kRadius + i);
        }
    }

    QPainterPath shape;
    shape.addRoundedRect(outer, kRadius, kRadius);
    p.save();
    // The clip keeps the face and the covering back inside the rounded corners; restore drops it
    // before the badge and ring are drawn.
    p.setClipPath(shape);
    // A matched card shows its face even when shown is false.
    if (m_shown || m_matched) {
        // Any non-empty letter takes precedence over a picture and draws the black letter face.
        if (!m_letter.isEmpty()) {
            p.fillPath(shape, QColor(Qt::black));
            p.setPen(Qt::white);
            p.setFont(MyThemApp::font(56, QFont::Bold));
            p.drawText(outer, Qt::AlignCenter, m_letter);
        } else {
            QColor base = m_matched ? QColor::fromRgba(MyThemApp::kMatched) : QColor::fromRgba(MyThemApp::kCardFace);
            // A matched picture card is tinted with the matched colour at 35% opacity.
            if (m_matched) base.setAlphaF(0.35);
            p.fillPath(shape, base);
            if (!m_picture.isNull()) {
                // The picture fits inside the card less 6 px on each side, keeping its aspect
                // ratio, centred.
                const QSizeF fitted = QSizeF(m_picture.size()).scaled(outer.size() - QSizeF(12, 12), Qt::KeepAspectRatio);
                const QRectF box(outer.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
                p.drawPixmap(box, m_picture, QRectF(m_picture.rect()));
            }
        }
    } else if (!m_back.isNull()) {
        // The back picture covers the card.
        const QSizeF cover = QSizeF(m_back.size()).scaled(outer.size(), Qt::KeepAspectRatioByExpanding);
        // Expanding fills the whole card and the clip cuts the overflow: a 200×200 back on an
        // 84×124 card is drawn 124×124, centred.
        const QRectF box(outer.center() - QPointF(cover.width() / 2, cover.height() / 2), cover);
        p.drawPixmap(box, m_back, QRectF(m_back.rect()));
    } else {
        p.fillPath(shape, MyThemApp::primary());
        // A broken back is the plain primary-colour box, with no question mark.
        if (!m_backBroken) {
            p.setPen(Qt::white);
            // The font size is 40% of the card width, e.g. 33 for an 84 px card.
            p.setFont(MyThemApp::font(int(outer.width() * 0.4), QFont::Bold));
            p.drawText(outer, Qt::AlignCenter, QStringLiteral("?"));
        }
    }
    p.restore();

    // Only letter cards get the check badge; matched picture cards show the tint instead.
    if (m_matched && !m_letter.isEmpty()) {
        // The small green check near the top right corner.
        const QRectF badge(outer.right() - 6 - 18, outer.top() + 6, 18, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(MyThemApp::kMatched));
        p.drawEllipse(badge);
        FaIcon::paint(p, badge.adjusted(4, 4, -4, -4), FaIcon::kCheck, FaIcon::Style::Solid, Qt::white);
    }
    // Drawn last so it lies over the face, back and badge; its alpha follows the ring level
    // directly.
    if (m_ring.level() > 0) {
        QColor ring = MyThemApp::focusRing();
        ring.setAlphaF(m_ring.level());
        p.setPen(QPen(ring, 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), kRadius, kRadius);
    }
}
