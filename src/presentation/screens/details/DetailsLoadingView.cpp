/*
 * Builds the loading view: a top row with the back arrow and an optional title, then a spinner
 * over the translated "loading" text, centred between two stretches. The back callback goes only
 * to the arrow. retranslate refreshes only the loading text, because the title comes in already
 * set.
 */
#include "presentation/screens/details/DetailsLoadingView.h"

#include "helpers/Translator.h"
#include "presentation/screens/details/DetailsBackArrow.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ArcSpinner.h"
#include "presentation/widgets/PlainLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

DetailsLoadingView::DetailsLoadingView(QString title, std::function<void()> onBack, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    m_back = new DetailsBackArrow(this);
    m_back->setOnTap(std::move(onBack));
    top->addWidget(m_back);
    m_title = plainTextLabel(MyThemApp::font(18, QFont::Bold), MyThemApp::whiteAt(0.7), this);
    m_title->setText(title);
    // An empty title hides the label, so the top row holds only the arrow.
    m_title->setVisible(!title.isEmpty());
    // With an Ignored horizontal policy, a long title does not widen the row; it just takes the
    // stretch share left beside the arrow.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(m_title, 1);
    column->addLayout(top);
    column->addStretch(1);
    m_spinner = new ArcSpinner(ArcSpinner::Look{MyThemApp::primary(), 3.5, 44}, this);
    m_spinner->setFixedSize(48, 48);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    m_loading = plainLabel(QString(), MyThemApp::font(16), MyThemApp::whiteAt(0.7), this);
    column->addWidget(m_loading, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // As in the error view, the extra bottom spacing lifts the centred block 28 px above the
    // middle.
    column->addSpacing(56);
    retranslate();
}

void DetailsLoadingView::retranslate() { m_loading->setText(i18n::tr(QStringLiteral("loading"))); }

void DetailsLoadingView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kDecorBackground(QRectF(rect())));
}
