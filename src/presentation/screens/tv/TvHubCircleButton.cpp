#include "presentation/screens/tv/TvHubCircleButton.h"

#include "presentation/theme/ColourMix.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationLoop.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVariantAnimation>

TvHubCircleButton::TvHubCircleButton(const QString &label, char32_t icon, QWidget *parent)
    : QWidget(parent), m_label(label), m_icon(icon)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kDiameter + 2 * kMargin, kDiameter + 2 * kMargin);
    m_glow = new AnimationLoop(kGlowCycleMs, this);
    connect(m_glow, &AnimationLoop::frame, this, qOverload<>(&QWidget::update));
    m_focusAnimation = new QVariantAnimation(this);
    m_focusAnimation->setDuration(kFocusMs);
    m_focusAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_focusAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_litLook = v.toReal();
        update();
    });
}

void TvHubCircleButton::setLabel(const QString &label)
{
    m_label = label;
    update();
}

void TvHubCircleButton::setFocused(bool focused)
{
    if (focused == m_focused) return;
    m_focused = focused;
    m_focusAnimation->stop();
    m_focusAnimation->setStartValue(m_litLook);
    m_focusAnimation->setEndValue(focused ? 1.0 : 0.0);
    m_focusAnimation->start();
}

qreal TvHubCircleButton::scaleShown() const { return 1 + (kLitScale - 1) * m_litLook; }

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

void TvHubCircleButton::paintEvent(QPaintEvent *)
{
    // The sheen goes across and back once per cycle, eased at both ends.
    const double v = m_glow->value();
    const double sweep = AnimationLoop::easeInOut(v < 0.5 ? 2 * v : 2 - 2 * v);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal radius = kDiameter / 2.0 * scaleShown();
    const QRectF circle(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));

    // Glow: a red halo whose strength pulses with the sheen and grows when lit.
    QColor glow = MyThemApp::primary();
    const qreal glowAlpha = 0.22 + 0.18 * sweep + 0.35 * m_litLook;
    const qreal glowRadius = radius + kMargin;
    QRadialGradient halo(centre, glowRadius);
    glow.setAlphaF(float(std::min(1.0, glowAlpha)));
    halo.setColorAt(radius / glowRadius * 0.92, glow);
    glow.setAlphaF(0);
    halo.setColorAt(1.0, glow);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, glowRadius, glowRadius);

    // Body: the theme's red gradient with the moving sheen band.
    QLinearGradient body(circle.topLeft(), circle.bottomRight());
    body.setColorAt(0, MyThemApp::primary());
    body.setColorAt(1, MyThemApp::secondary());
    p.setBrush(body);
    p.drawEllipse(circle);
    QPainterPath clip;
    clip.addEllipse(circle);
    p.save();
    p.setClipPath(clip);
    const qreal bandX = circle.left() - radius + sweep * 4 * radius;
    QLinearGradient sheen(QPointF(bandX - radius * 0.6, circle.top()), QPointF(bandX + radius * 0.6, circle.bottom()));
    sheen.setColorAt(0, MyThemApp::whiteAt(0));
    sheen.setColorAt(0.5, MyThemApp::whiteAt(0.22));
    sheen.setColorAt(1, MyThemApp::whiteAt(0));
    p.fillRect(circle, sheen);
    p.restore();

    // Ring: faint when plain, strong white when lit.
    QPen ring(mix(MyThemApp::whiteAt(0.25), MyThemApp::whiteAt(1), m_litLook), 2 + 2 * m_litLook);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle.adjusted(1.5, 1.5, -1.5, -1.5));

    // Icon above the label.
    const qreal iconSize = 44 * scaleShown();
    const QRectF iconRect(centre.x() - iconSize / 2, centre.y() - iconSize * 0.85, iconSize, iconSize);
    FaIcon::paint(p, iconRect, m_icon, FaIcon::Style::Solid, Qt::white);
    p.setPen(Qt::white);
    p.setFont(MyThemApp::font(qRound(18 * scaleShown()), QFont::Bold));
    const QRectF labelRect(circle.left() + 12, centre.y() + iconSize * 0.3, circle.width() - 24, iconSize * 0.8);
    p.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop,
               p.fontMetrics().elidedText(m_label, Qt::ElideRight, int(labelRect.width())));
}
