/*
 * Paints one hub circle from three cached pixmaps, the halo and a plain and a lit face, and lays
 * an animated sheen over them each frame. m_glow drives the sweep and ticks only while the widget
 * is shown; m_litLook gives the lit level that blends and scales the faces. Clearing m_halo makes
 * the next paint render all three again.
 */
#include "presentation/screens/tv/TvHubCircleButton.h"

#include "presentation/theme/ColourMix.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationLoop.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

TvHubCircleButton::TvHubCircleButton(const QString &label, char32_t icon, QWidget *parent)
    : QWidget(parent), m_label(label), m_icon(icon)
{
    setFocusPolicy(Qt::NoFocus);
    // Mouse events pass through to the widgets beneath, such as the tap effect the hub wraps it
    // in.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // 178 by 178: the 150 circle plus 14 on each side for the growth and the glow.
    setFixedSize(kDiameter + 2 * kMargin, kDiameter + 2 * kMargin);
    m_glow = new AnimationLoop(kGlowCycleMs, this);
    connect(m_glow, &AnimationLoop::frame, this, qOverload<>(&QWidget::update));
}

void TvHubCircleButton::setLabel(const QString &label)
{
    m_label = label;
    // The faces carry the label, so a null halo forces paintEvent to render all three pixmaps
    // again.
    m_halo = QPixmap();
    update();
}

void TvHubCircleButton::setFocused(bool focused)
{
    if (focused == m_focused) return;
    m_focused = focused;
    m_litLook.setTarget(focused ? 1.0 : 0.0);
}

// Level 0 gives 1, level 1 gives 1.06, level 0.5 gives 1.03.
qreal TvHubCircleButton::scaleShown() const { return 1 + (kLitScale - 1) * m_litLook.level(); }

void TvHubCircleButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_glow->setTicking(true);
}

void TvHubCircleButton::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_glow->setTicking(false);
}

QPixmap TvHubCircleButton::renderHalo() const
{
    const qreal dpr = devicePixelRatioF();
    QPixmap halo(size() * dpr);
    halo.setDevicePixelRatio(dpr);
    halo.fill(Qt::transparent);
    QPainter p(&halo);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal glowRadius = kDiameter / 2.0 + kMargin;
    QRadialGradient gradient(centre, glowRadius);
    QColor glow = MyThemApp::primary();
    // Full colour out to 75 / 89 × 0.92, about 0.78 of the glow radius, then fading to transparent
    // at 89, the edge of the box.
    gradient.setColorAt(kDiameter / 2.0 / glowRadius * 0.92, glow);
    glow.setAlphaF(0);
    gradient.setColorAt(1.0, glow);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(centre, glowRadius, glowRadius);
    return halo;
}

QPixmap TvHubCircleButton::renderFace(qreal lit) const
{
    const qreal dpr = devicePixelRatioF();
    QPixmap face(size() * dpr);
    face.setDevicePixelRatio(dpr);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    // The face is drawn at its final size, 1 or 1.06, so paintEvent can copy it unscaled once the
    // lit level has settled.
    const qreal scale = 1 + (kLitScale - 1) * lit;
    const QPointF centre = QRectF(rect()).center();
    const qreal radius = kDiameter / 2.0 * scale;
    const QRectF circle(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    QLinearGradient body(circle.topLeft(), circle.bottomRight());
    body.setColorAt(0, MyThemApp::primary());
    body.setColorAt(1, MyThemApp::secondary());
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(circle);
    // Ring: faint when plain, strong white when lit.
    p.setPen(QPen(mix(MyThemApp::whiteAt(0.25), MyThemApp::whiteAt(1), lit), 2 + 2 * lit));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle.adjusted(1.5, 1.5, -1.5, -1.5));
    // Icon above the label.
    const qreal iconSize = 44 * scale;
    // At scale 1 the icon is 44 px and spans from 37.4 above the centre to 6.6 below it; the label
    // starts 13.2 below the centre and is 126 px wide, ending in an ellipsis when longer.
    const QRectF iconRect(centre.x() - iconSize / 2, centre.y() - iconSize * 0.85, iconSize, iconSize);
    FaIcon::paint(p, iconRect, m_icon, FaIcon::Style::Solid, Qt::white);
    p.setPen(Qt::white);
    p.setFont(MyThemApp::font(qRound(18 * scale), QFont::Bold));
    const QRectF labelRect(circle.left() + 12, centre.y() + iconSize * 0.3, circle.width() - 24, iconSize * 0.8);
    p.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop,
               p.fontMetrics().elidedText(m_label, Qt::ElideRight, int(labelRect.width())));
    return face;
}

void TvHubCircleButton::paintEvent(QPaintEvent *)
{
    // The halo and the two faces (plain, lit) are drawn once; each frame copies them and lays
    // the moving sheen over the face, which keeps the endless glow cheap.
    if (m_halo.isNull() || m_halo.devicePixelRatio() != devicePixelRatioF()) {
        // Reached on the first paint, after setLabel, and whenever the device pixel ratio changes,
        // as on a move to another screen.
        m_halo = renderHalo();
        m_faces[0] = renderFace(0);
        m_faces[1] = renderFace(1);
    }
    // The sheen goes across and back once per cycle, eased at both ends.
    const double v = m_glow->value();
    // v from 0 to 0.5 maps to 0 to 1, and v from 0.5 to 1 back to 0, so the band crosses once each
    // way per cycle.
    const double sweep = AnimationLoop::easeInOut(v < 0.5 ? 2 * v : 2 - 2 * v);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal scale = scaleShown();
    const qreal radius = kDiameter / 2.0 * scale;
    const QRectF circle(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));

    // Glow: the red halo, pulsing with the sheen and stronger when lit.
    p.setOpacity(std::min(1.0, 0.22 + 0.18 * sweep + 0.35 * m_litLook.level()));
    // The opacity set above runs from 0.22 with no sweep and no lit look up to 0.75 at full sweep
    // when lit.
    p.drawPixmap(0, 0, m_halo);
    p.setOpacity(1);

    if (m_litLook.level() <= 0 || m_litLook.level() >= 1) {
        p.drawPixmap(0, 0, m_faces[m_litLook.level() >= 1 ? 1 : 0]);
    } else {
        // While the lit look changes, the faces blend and grow with it.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(rect());
        const auto drawFace = [&](const QPixmap &face, qreal drawnScale, qreal opacity) {
            p.save();
            p.translate(centre);
            p.scale(drawnScale, drawnScale);
            p.translate(-centre);
            p.setOpacity(opacity);
            p.drawPixmap(box, face, QRectF(face.rect()));
            p.restore();
        };
        // Each face was drawn at its own scale (1 and 1.06).
        drawFace(m_faces[0], scale, 1 - m_litLook.level());
        // Face 1 already holds the 1.06 growth, so it is drawn at scale / 1.06: at level 0.5 scale
        // is 1.03, face 1 is drawn at about 0.972 and shows the same 1.03 circle as face 0.
        drawFace(m_faces[1], scale / kLitScale, m_litLook.level());
        p.setOpacity(1);
    }

    // The sheen: a soft white band sweeping across the circle.
    const qreal bandX = circle.left() - radius + sweep * 4 * radius;
    // Sweep 0 puts the band a radius left of the circle and sweep 1 a radius right of it, so the
    // band leaves the circle at both ends.
    QLinearGradient sheen(QPointF(bandX - radius * 0.6, circle.top()), QPointF(bandX + radius * 0.6, circle.bottom()));
    sheen.setColorAt(0, MyThemApp::whiteAt(0));
    sheen.setColorAt(0.5, MyThemApp::whiteAt(0.2));
    sheen.setColorAt(1, MyThemApp::whiteAt(0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawEllipse(circle.adjusted(3, 3, -3, -3));
}
