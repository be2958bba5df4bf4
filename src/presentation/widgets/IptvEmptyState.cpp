/*
 * A column with stretches above and below centres a 96 px disc, painted once into a pixmap in the
 * constructor, above a word-wrapped, dimmed label.
 */
#include "presentation/widgets/IptvEmptyState.h"

#include "presentation/theme/MyThemApp.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kCircle = 96;
constexpr int kIcon = 40;
} // namespace

IptvEmptyState::IptvEmptyState(char32_t icon, FaIcon::Style style, const QString &text, QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(16);
    column->addStretch(1);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(kCircle, kCircle);
    const qreal dpr = devicePixelRatioF();
    // The pixmap is allocated in device pixels, and setting its ratio makes it draw at 96 logical
    // pixels.
    QPixmap disc(QSize(kCircle, kCircle) * dpr);
    disc.setDevicePixelRatio(dpr);
    disc.fill(Qt::transparent);
    {
        QPainter p(&disc);
        p.setRenderHint(QPainter::Antialiasing);
        QColor faint = MyThemApp::primary();
        faint.setAlphaF(0.15f);
        p.setPen(Qt::NoPen);
        p.setBrush(faint);
        p.drawEllipse(QRectF(0, 0, kCircle, kCircle));
        // With a 96 px circle and a 40 px icon, the inset is (96 - 40) / 2 = 28 px, which centres
        // the icon in the disc.
        const qreal inset = (kCircle - kIcon) / 2.0;
        FaIcon::paint(p, QRectF(inset, inset, kIcon, kIcon), icon, style, MyThemApp::primary());
    }
    m_icon->setPixmap(disc);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_text = new QLabel(text, this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setFont(MyThemApp::font(18, QFont::Medium));
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, MyThemApp::whiteAt(0.7));
    m_text->setPalette(pal);
    // Across the whole width, so that a text that wraps gets the height of its lines.
    column->addWidget(m_text);
    column->addStretch(1);
}

// Only the label changes; the disc stays as it was painted in the constructor.
void IptvEmptyState::setText(const QString &text) { m_text->setText(text); }
QString IptvEmptyState::text() const { return m_text->text(); }
