#include "presentation/screens/settings/CountdownUnit.h"

#include "presentation/theme/MyThemApp.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kPadX = 8;
constexpr int kPadY = 5;
constexpr qreal kRadius = 6;

QFont chipFont() { return MyThemApp::font(12, QFont::Bold); }
} // namespace

CountdownUnit::CountdownUnit(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CountdownUnit::setValue(qint64 value, const QString &suffix)
{
    // QString::arg writes Latin digits whatever the interface language.
    const QString number = QStringLiteral("%1").arg(std::max<qint64>(0, value), 2, 10, QLatin1Char('0'));
    if (number == m_number && suffix == m_suffix) return;
    const bool resized = number.size() != m_number.size() || suffix != m_suffix;
    m_number = number;
    m_suffix = suffix;
    m_text = number + suffix;
    if (resized) updateGeometry();
    update();
}

QSize CountdownUnit::sizeHint() const
{
    const QFontMetrics fm(chipFont());
    return QSize(fm.horizontalAdvance(m_number) + fm.horizontalAdvance(m_suffix) + 2 * kPadX, fm.height() + 2 * kPadY);
}

void CountdownUnit::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(MyThemApp::whiteAt(0.06));
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.setFont(chipFont());
    p.setPen(Qt::white);
    // The number stays on the left of its unit in Arabic too, so the two are drawn apart rather
    // than as one text that a right-to-left run would reorder.
    const QFontMetrics fm(chipFont());
    const int numberWidth = fm.horizontalAdvance(m_number);
    const int left = (width() - numberWidth - fm.horizontalAdvance(m_suffix)) / 2;
    p.drawText(QRect(left, 0, numberWidth, height()), Qt::AlignVCenter | Qt::AlignAbsolute | Qt::AlignLeft, m_number);
    p.drawText(QRect(left + numberWidth, 0, width() - left - numberWidth, height()), Qt::AlignVCenter | Qt::AlignAbsolute | Qt::AlignLeft,
               m_suffix);
}
