/*
 * Lays out the prayer lock page as a vertically centred column: a tinted disc with the prayer
 * glyph, the title, the message and a large countdown. An internal timer starts in the constructor
 * and steps the countdown. Each tick lowers m_remaining by one and updates the label; the tick
 * that finds one second or less left stops the timer, emits finished and asks the navigator to
 * close the overlay.
 */
#include "presentation/screens/gate/PrayerLockOverlay.h"

#include "helpers/Translator.h"
#include "platform/ui/Navigator.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/PlainLabel.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The tinted disc holding the prayer icon.
class PrayingDisc final : public QWidget {
public:
    explicit PrayingDisc(QWidget *parent) : QWidget(parent)
    {
        // A fixed 120 px square, so the ellipse drawn below is a circle.
        setFixedSize(PrayerLockOverlay::kDisc, PrayerLockOverlay::kDisc);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = MyThemApp::primary();
        // The disc uses the primary colour at 25% opacity; the glyph uses it at full strength.
        tint.setAlphaF(0.25);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(rect());
        const qreal g = PrayerLockOverlay::kGlyphSize;
        // Centres the glyph: in a 120 disc a 52 glyph starts at 34, 34.
        const QRectF glyph(QPointF(width() / 2.0 - g / 2, height() / 2.0 - g / 2), QSizeF(g, g));
        FaIcon::paint(p, glyph, PrayerLockOverlay::kPrayerGlyph, FaIcon::Style::Solid, MyThemApp::primary());
    }
};

} // namespace

PrayerLockOverlay::PrayerLockOverlay(qint64 seconds, int tickMs, QWidget *parent)
    : QWidget(parent), m_remaining(seconds)
{
    setObjectName(QStringLiteral("PrayerLockOverlay"));
    // It takes the keys while shown so that none reaches the page beneath; it uses none.
    setFocusPolicy(Qt::StrongFocus);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new PrayingDisc(this), 0, Qt::AlignHCenter);
    column->addSpacing(28);
    m_title = plainLabel(i18n::tr(QStringLiteral("prayer_time_title")), MyThemApp::font(24, QFont::Bold),
                         Qt::white, this);
    column->addWidget(m_title);
    column->addSpacing(12);
    m_message = plainLabel(i18n::tr(QStringLiteral("prayer_time_message")), MyThemApp::font(15),
                           MyThemApp::hint(), this);
    column->addWidget(m_message);
    column->addSpacing(28);
    // Shows the starting value before the first tick.
    m_countdown = plainLabel(formatted(), MyThemApp::font(40, QFont::ExtraBold), MyThemApp::focusRing(), this);
    column->addWidget(m_countdown);
    column->addStretch(1);

    // One countdown step per interval; tests pass a shorter one.
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &PrayerLockOverlay::tick);
    m_timer.start();
}

QString PrayerLockOverlay::format(qint64 seconds)
{
    // Negative input is clamped, so -5 gives "00:00".
    const qint64 s = std::max<qint64>(0, seconds);
    // Minutes are not wrapped into hours; both fields are zero-padded to two digits.
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QSize PrayerLockOverlay::sizeHint() const
{
    if (const QWidget *area = parentWidget()) return area->size();
    return QWidget::sizeHint();
}

void PrayerLockOverlay::tick()
{
    // For 3 seconds the ticks show "00:02", then "00:01", and the third tick ends the lock;
    // "00:00" is never shown. With 0 or 1, the first tick ends it.
    if (m_remaining > 1) {
        --m_remaining;
        m_countdown->setText(formatted());
        return;
    }
    // Stopped before finished is emitted, so isCounting is already false in any handler.
    m_timer.stop();
    Q_EMIT finished();
    if (Navigator *nav = Navigator::of(this)) nav->closeDialog(this);
}

void PrayerLockOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kDecorBackground(rect()));
}
