/*
 * Builds the error view as one vertical column: the back arrow at the top, then, between two equal
 * stretches, the badge, the message, its hint and a centred row with the two pill buttons. The
 * same onBack callback goes to both the back arrow and the "go back" button, and onRetry goes to
 * "try again". The constructor leaves every text empty and calls retranslate at the end to fill
 * them. setFocusedButton lights at most one button from the page's focus model, and paintEvent
 * lays the dark background under the children.
 */
#include "presentation/screens/details/DetailsErrorView.h"

#include "helpers/Translator.h"
#include "presentation/screens/details/DetailsBackArrow.h"
#include "presentation/screens/details/DetailsErrorButton.h"
#include "presentation/screens/details/DetailsStatusFocus.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/PlainLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr char32_t kExclamationCircle = 0xf06a;
constexpr char32_t kChevronLeft = 0xf053;
constexpr char32_t kRotate = 0xf021;

// The round faint badge with the exclamation mark.
class Badge final : public QWidget {
public:
    // A fixed 84 × 84 size keeps the ellipse a circle; the icon then gets the 36 × 36 square left
    // after a 24 px inset on each side (84 − 2 × 24 = 36).
    explicit Badge(QWidget *parent) : QWidget(parent) { setFixedSize(84, 84); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = MyThemApp::primary();
        // The primary colour at 15 % opacity gives the faint disc behind the icon.
        fill.setAlphaF(0.15f);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()));
        FaIcon::paint(p, QRectF(rect()).adjusted(24, 24, -24, -24), kExclamationCircle, FaIcon::Style::Solid,
                      MyThemApp::detailsBrightRed());
    }
};
} // namespace

DetailsErrorView::DetailsErrorView(std::function<void()> onBack, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    m_back = new DetailsBackArrow(this);
    // onBack is copied here and moved only into the go-back button below; moving it here would
    // hand that button an empty function.
    m_back->setOnTap(onBack);
    column->addWidget(m_back, 0, Qt::AlignLeading);
    // The stretches above and below share the free space equally. The 56 px of spacing under the
    // lower stretch lifts the middle block by half of that, 28 px, above the true centre.
    column->addStretch(1);
    column->addWidget(new Badge(this), 0, Qt::AlignHCenter);
    column->addSpacing(18);
    m_message = plainLabel(QString(), MyThemApp::font(20, QFont::Bold), Qt::white, this);
    column->addWidget(m_message);
    column->addSpacing(8);
    m_hint = plainLabel(QString(), MyThemApp::font(15), MyThemApp::whiteAt(0.6), this);
    column->addWidget(m_hint);
    column->addSpacing(26);
    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    // The stretches on both sides keep the two buttons together in the middle of the row.
    row->addStretch(1);
    m_goBack = new DetailsErrorButton(kChevronLeft, DetailsErrorButton::Tone::Plain, this);
    m_goBack->setOnTap(std::move(onBack));
    row->addWidget(m_goBack);
    m_tryAgain = new DetailsErrorButton(kRotate, DetailsErrorButton::Tone::Red, this);
    m_tryAgain->setOnTap(std::move(onRetry));
    row->addWidget(m_tryAgain);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    column->addSpacing(56);
    retranslate();
}

void DetailsErrorView::retranslate()
{
    m_message->setText(i18n::tr(QStringLiteral("could_not_load_content")));
    m_hint->setText(i18n::tr(QStringLiteral("check_connection_retry")));
    m_goBack->setText(i18n::tr(QStringLiteral("go_back")));
    m_tryAgain->setText(i18n::tr(QStringLiteral("try_again")));
}

void DetailsErrorView::setFocusedButton(int button)
{
    // Any other value, such as the -1 the page passes while the back arrow is lit, leaves both
    // buttons unlit.
    m_goBack->setFocused(button == DetailsStatusFocus::kGoBack);
    m_tryAgain->setFocused(button == DetailsStatusFocus::kTryAgain);
}

void DetailsErrorView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The background is built from the view's current rect on every paint, so it follows resizes.
    p.fillRect(rect(), kDecorBackground(QRectF(rect())));
}
