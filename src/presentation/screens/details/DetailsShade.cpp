/*
 * Paints a vertical gradient from the theme's top shade, through a clear band between 30 % and 60
 * % of the height, to the theme's bottom shade. It takes no focus and lets the mouse through to
 * the widgets below.
 */
#include "presentation/screens/details/DetailsShade.h"

#include "presentation/theme/MyThemApp.h"

#include <QPainter>

DetailsShade::DetailsShade(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DetailsShade::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    QColor clear = MyThemApp::detailsShadeTop();
    // The clear stops keep the top colour's hue at zero alpha, so the fade goes toward that colour
    // and not toward black.
    clear.setAlpha(0);
    g.setColorAt(0, MyThemApp::detailsShadeTop());
    g.setColorAt(0.3, clear);
    g.setColorAt(0.6, clear);
    g.setColorAt(1, MyThemApp::detailsShadeBottom());
    p.fillRect(rect(), g);
}
