#include "presentation/widgets/IptvFullBleedBackground.h"

#include "presentation/theme/MyThemApp.h"

#include <QPainter>
#include <QVBoxLayout>

IptvFullBleedBackground::IptvFullBleedBackground(QWidget *child, bool showDecor, QWidget *parent)
    : QWidget(parent), m_showDecor(showDecor)
{
    setFocusPolicy(Qt::NoFocus);
    // It paints every pixel opaque, so what lies under it is not painted first: a grid
    // scrolling over it had the window's own background filled under every frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setChild(child);
}

void IptvFullBleedBackground::setChild(QWidget *child)
{
    if (m_child == child) return;
    if (m_child) m_child->deleteLater();
    m_child = child;
    if (child) layout()->addWidget(child);
}

void IptvFullBleedBackground::setShowDecor(bool showDecor)
{
    m_showDecor = showDecor;
    update();
}

void IptvFullBleedBackground::paintEvent(QPaintEvent *)
{
    // The whole area is painted, so no other colour shows at any edge of the screen's content.
    QPainter p(this);
    p.fillRect(rect(), m_showDecor ? kDecorIptvBackground(rect()) : QBrush(Qt::black));
}
