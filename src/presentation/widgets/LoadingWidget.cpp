#include "presentation/widgets/LoadingWidget.h"

#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationClock.h"
#include "presentation/widgets/KidFloatyLogo.h"

#include <QLabel>
#include <QPainter>

// A thin white arc turning once a second on the animation clock, while shown.
class LoadingWidget::Spinner final : public QWidget {
public:
    explicit Spinner(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(kSpinnerSize, kSpinnerSize);
        connect(AnimationClock::instance(), &AnimationClock::frame, this, [this] { update(); });
    }
    ~Spinner() override
    {
        if (m_ticking) AnimationClock::instance()->removeTicker();
    }

protected:
    void showEvent(QShowEvent *) override
    {
        if (!m_ticking) AnimationClock::instance()->addTicker();
        m_ticking = true;
    }
    void hideEvent(QHideEvent *) override
    {
        if (m_ticking) AnimationClock::instance()->removeTicker();
        m_ticking = false;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal inset = kSpinnerStroke / 2;
        const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        const qint64 ms = AnimationClock::instance()->nowMs();
        // Sixteenths of a degree; the arc runs against the clock face so it turns clockwise.
        const int start = -int((ms % 1000) * 360 / 1000) * 16;
        QColor colour(Qt::white);
        colour.setAlphaF(0.54);
        p.setPen(QPen(colour, kSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(r, start, 270 * 16);
    }

private:
    bool m_ticking = false;
};

LoadingWidget::LoadingWidget(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_logo = new KidFloatyLogo(kLogoHeight, this);
    m_spinner = new Spinner(this);
    m_version = new QLabel(kVersionText, this);
    m_version->setTextFormat(Qt::PlainText);
    m_version->setAlignment(Qt::AlignCenter);
    QFont font(MyThemApp::tajawalFamily());
    font.setPixelSize(kVersionSize);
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
    m_logo->setGeometry((width() - logo.width()) / 2, (height() - logo.height()) / 2, logo.width(), logo.height());

    // Spinner, gap, text: a column centred across the full width, 32 px above the bottom edge.
    const QSize text = m_version->sizeHint();
    const int textTop = height() - kBottomMargin - text.height();
    m_version->setGeometry(0, textTop, width(), text.height());
    m_spinner->move((width() - kSpinnerSize) / 2, textTop - kGap - kSpinnerSize);
}
