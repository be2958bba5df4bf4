/*
 * Builds the amber notice strip: a row with a fixed-size icon label and a word-wrapped text label
 * that takes the spare width, over a rounded box drawn in paintEvent. retranslate fills the text
 * once at construction and again whenever the language changes.
 */
#include "presentation/screens/search/SearchLoadWarning.h"

#include "helpers/Translator.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr char32_t kWarning = 0xf071;
} // namespace

SearchLoadWarning::SearchLoadWarning(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Translucent, so only the rounded box painted below shows and no square background.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    m_icon = new QLabel(this);
    m_icon->setPixmap(FaIcon::pixmap(kWarning, FaIcon::Style::Solid, 16, MyThemApp::warning(), devicePixelRatioF()));
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_text = new QLabel(this);
    // Plain text, so the translation is never read as rich-text markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(MyThemApp::font(14, QFont::Medium));
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, MyThemApp::warning());
    m_text->setPalette(pal);
    row->addWidget(m_text, 1);
    retranslate();
}

void SearchLoadWarning::retranslate() { m_text->setText(i18n::tr(QStringLiteral("search_partial_load"))); }

QString SearchLoadWarning::text() const { return m_text->text(); }

void SearchLoadWarning::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Inset by half a pixel so the 1 px border lands on whole pixels inside the widget.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    QColor fill = MyThemApp::warning();
    fill.setAlphaF(0.12f);
    p.fillPath(box, fill);
    QColor edge = MyThemApp::warning();
    edge.setAlphaF(0.4f);
    p.setPen(QPen(edge, 1));
    p.drawPath(box);
}
