/*
 * Paints a black start-up screen with no layout. resizeEvent centres the logo at its size hint,
 * sets the version label across the full width above the bottom margin, and centres the spinner
 * kGap above it.
 */
#include "presentation/widgets/LoadingWidget.h"

#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ArcSpinner.h"
#include "presentation/widgets/KidFloatyLogo.h"

#include <QLabel>
#include <QPainter>

LoadingWidget::LoadingWidget(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_logo = new KidFloatyLogo(kLogoHeight, this);
    QColor dim(Qt::white);
    // The spinner and the text are partly transparent white over the black.
    dim.setAlphaF(0.54);
    m_spinner = new ArcSpinner({dim, kSpinnerStroke, kSpinnerSize, 1000}, this);
    m_spinner->setFixedSize(kSpinnerSize, kSpinnerSize);
    m_version = new QLabel(kVersionText, this);
    m_version->setTextFormat(Qt::PlainText);
    m_version->setAlignment(Qt::AlignCenter);
    QFont font = MyThemApp::font(kVersionSize);
    m_version->setFont(font);
    QPalette palette = m_version->palette();
    QColor colour(Qt::white);
    colour.setAlphaF(0.38);
    palette.setColor(QPalette::WindowText, colour);
    m_version->setPalette(palette);
    m_version->adjustSize();
}

QWidget *LoadingWidget::spinner() const
{
    return m_spinner;
}

void LoadingWidget::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

void LoadingWidget::resizeEvent(QResizeEvent *)
{
    const QSize logo = m_logo->sizeHint();
    // Say a logo hint of 300×160 on 1920×1080: it is placed at (810, 460).
    m_logo->setGeometry((width() - logo.width()) / 2, (height() - logo.height()) / 2, logo.width(), logo.height());

    // Spinner, gap, text: a column centred across the full width, 32 px above the bottom edge.
    const QSize text = m_version->sizeHint();
    // On a height of 1080 with text 15 high, textTop is 1033. The spinner's top is then 1033 − 12
    // − 22 = 999.
    const int textTop = height() - kBottomMargin - text.height();
    m_version->setGeometry(0, textTop, width(), text.height());
    m_spinner->move((width() - kSpinnerSize) / 2, textTop - kGap - kSpinnerSize);
}
