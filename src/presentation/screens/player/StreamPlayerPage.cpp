/*
 * Hosts an embedded video player that covers the whole widget. setController swaps the video view,
 * and resizeEvent keeps that view covering the widget with the current width-to-height ratio as
 * its fallback. paintEvent draws black behind a controller's view, or a centred translated
 * placeholder when there is no controller.
 */
#include "presentation/screens/player/StreamPlayerPage.h"

#include "helpers/Translator.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/player/AppVideoView.h"

#include <QEvent>
#include <QPainter>

StreamPlayerPage::StreamPlayerPage(AppVideoController *controller, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Keys and taps go on to the screen around it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setController(controller);
}

void StreamPlayerPage::setController(AppVideoController *controller)
{
    // Nothing to rebuild when the controller is unchanged and its view already exists, or when
    // both are null.
    if (controller == m_controller && (m_view || !controller)) return;
    delete m_view;
    m_view = nullptr;
    m_controller = controller;
    if (m_controller) {
        m_view = buildPlayer(m_controller, spaceRatio(), this);
        m_view->setFocusPolicy(Qt::NoFocus);
        m_view->setGeometry(rect());
        m_view->show();
    }
    update();
}

QString StreamPlayerPage::placeholderText() const { return i18n::tr(QStringLiteral("select_a_player")); }

// Width over height, e.g. 1280×720 gives about 1.78; a zero height falls back to 16:9 instead of
// dividing by zero.
double StreamPlayerPage::spaceRatio() const { return height() > 0 ? double(width()) / height() : 16.0 / 9.0; }

void StreamPlayerPage::resizeEvent(QResizeEvent *)
{
    if (!m_view) return;
    m_view->setGeometry(rect());
    m_view->setFallbackRatio(spaceRatio());
}

void StreamPlayerPage::changeEvent(QEvent *event)
{
    // The placeholder text is translated and centred, so a language or direction change repaints
    // it.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) update();
    QWidget::changeEvent(event);
}

void StreamPlayerPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_controller) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    QFont f = MyThemApp::font(14);
    p.setFont(f);
    p.setPen(MyThemApp::muted());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, placeholderText());
}
