/*
 * Builds the resume question as a card holding a badge, a title, a message and a row of two pills.
 * ask shows the card through the caller's Navigator and turns the closing value into an optional
 * bool. Both the pills' callbacks and keyPressEvent funnel into answer, which closes the dialog at
 * most once with the chosen bool. m_focused tracks the highlighted choice that the activate key
 * answers. sizeHint and heightForWidth give the dialog layer a width fitted to the texts and a
 * height taken from the layout.
 */
#include "presentation/screens/player/ResumeChoiceDialog.h"

#include "helpers/Translator.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Units.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/PlainLabel.h"
#include "presentation/widgets/DialogChoice.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kInsetX = 32;      // free space left and right of the panel in the window
constexpr int kMinWidth = 280;
constexpr int kPadSide = 24;
constexpr int kPadTop = 32;
constexpr int kPadBottom = 20;
constexpr int kBadgeSize = 54;
constexpr int kIconSize = 24;
constexpr int kChoiceGap = 8;
constexpr char32_t kHistoryIcon = 0xf1da;

// The round badge with the history mark, drawn once per pixel ratio.
QPixmap badgePixmap(qreal ratio)
{
    // The cache is keyed by device pixel ratio, so each ratio gets its own sharp pixmap; the cache
    // only grows.
    static QHash<qreal, QPixmap> cache;
    auto it = cache.constFind(ratio);
    if (it != cache.constEnd()) return *it;
    // The pixmap is ratio times larger in device pixels but still measures 54 by 54 logical
    // pixels; at ratio 2 it is 108 by 108 pixels.
    QPixmap pm(QSize(kBadgeSize, kBadgeSize) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(MyThemApp::secondary());
    p.drawEllipse(QRectF(0, 0, kBadgeSize, kBadgeSize));
    // (54 - 24) / 2 = 15 centres the 24-pixel icon in the badge.
    const qreal inset = (kBadgeSize - kIconSize) / 2.0;
    FaIcon::paint(p, QRectF(inset, inset, kIconSize, kIconSize), kHistoryIcon, FaIcon::Style::Solid, Qt::white);
    p.end();
    cache.insert(ratio, pm);
    return pm;
}

} // namespace

ResumeChoiceDialog::ResumeChoiceDialog(QWidget *parent) : QWidget(parent)
{
    // Takes the focus as soon as the layer shows it; keys it does not use go to the layer, which
    // keeps them from the page beneath.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadSide, kPadTop, kPadSide, kPadBottom);
    column->setSpacing(0);

    m_badge = new QLabel(this);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setFixedHeight(kBadgeSize);
    m_badge->setPixmap(badgePixmap(devicePixelRatioF()));
    column->addWidget(m_badge);
    column->addSpacing(16);

    m_titleLabel = plainLabel(i18n::tr(QStringLiteral("resume_title")), MyThemApp::font(20, QFont::Bold), Qt::white, this);
    column->addWidget(m_titleLabel);
    column->addSpacing(8);
    m_messageLabel = plainLabel(i18n::tr(QStringLiteral("resume_message")), MyThemApp::font(15, QFont::Normal), Qt::white, this);
    column->addWidget(m_messageLabel);
    column->addSpacing(20);

    // The row follows the interface direction: continue first, so on the right in right-to-left layout.
    auto *row = new QHBoxLayout;
    row->setSpacing(kChoiceGap);
    row->addStretch(1);
    m_continue = new DialogChoice(i18n::tr(QStringLiteral("resume_continue")), true, [this] { answer(true); }, this);
    m_startOver =
        new DialogChoice(i18n::tr(QStringLiteral("resume_start_over")), false, [this] { answer(false); }, this);
    row->addWidget(m_continue);
    row->addWidget(m_startOver);
    row->addStretch(1);
    column->addLayout(row);

    // Continue starts focused, matching m_focused's default, so the pills show the highlight from
    // the first paint.
    focusChoice(kContinue);
}

QCoro::Task<std::optional<bool>> ResumeChoiceDialog::ask(QWidget *context)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) co_return std::nullopt;
    DialogOptions options;
    options.barrierDismissible = false;
    // Only an answer closes it: the back key, as every key but the arrows and OK, changes nothing.
    options.backDismissible = false;
    const QVariant result = co_await navigator->showDialog(new ResumeChoiceDialog, options);
    // Any closing value that is not a bool maps to nothing, so only answer's true or false comes
    // through.
    if (result.typeId() != QMetaType::Bool) co_return std::nullopt;
    co_return result.toBool();
}

QSize ResumeChoiceDialog::sizeHint() const
{
    // As wide as its widest line, within the window less the free space at the sides.
    const QFontMetricsF titleMetrics(m_titleLabel->font());
    const QFontMetricsF messageMetrics(m_messageLabel->font());
    // The pill row's width is both pills' preferred widths plus the gap between them.
    const qreal rowWidth = m_continue->sizeHint().width() + kChoiceGap + m_startOver->sizeHint().width();
    const qreal content = std::max({titleMetrics.horizontalAdvance(m_titleLabel->text()),
                                    messageMetrics.horizontalAdvance(m_messageLabel->text()), rowWidth});
    // Without a parent, the available width is taken from the window size given by Units.
    const int area = parentWidget() ? parentWidget()->width() : int(Units::windowSize().width());
    // The max with kMinWidth keeps the clamp range valid. Example: in a 1280-wide area the maximum
    // is 1216, and content of 300 gives 300 + 48 + 2 = 350. Content of 100 gives 150, which is
    // raised to 280. In an area under 344 wide, the maximum stays at 280.
    const int maxWidth = std::max(kMinWidth, area - 2 * kInsetX);
    const int width = std::clamp(qCeil(content) + 2 * kPadSide + 2, kMinWidth, maxWidth);
    return QSize(width, heightForWidth(width));
}

// totalHeightForWidth includes the layout's margins, so the top and bottom pads count toward the
// height.
int ResumeChoiceDialog::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

void ResumeChoiceDialog::focusChoice(int choice)
{
    m_focused = choice;
    m_continue->setFocused(choice == kContinue);
    m_startOver->setFocused(choice == kStartOver);
}

void ResumeChoiceDialog::answer(bool resume)
{
    // Stops a second answer, such as a tap on a pill after the activate key, from closing the
    // dialog twice.
    if (m_answered) return;
    m_answered = true;
    // The dialog closes only while the navigator still contains it; otherwise only the flag
    // changes.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->isAncestorOf(this))
        navigator->closeDialog(this, resume);
}

void ResumeChoiceDialog::keyPressEvent(QKeyEvent *event)
{
    // keyFor resolves First and Second for this layout direction. The two focus cases fall through
    // to the accept at the end.
    switch (DialogChoice::keyFor(event, layoutDirection())) {
    case DialogChoice::Key::First:
        focusChoice(kContinue);
        break;
    case DialogChoice::Key::Second:
        focusChoice(kStartOver);
        break;
    case DialogChoice::Key::Activate:
        event->accept();
        answer(m_focused == kContinue);
        return;
    case DialogChoice::Key::None:
        event->ignore();
        return;
    }
    event->accept();
}

void ResumeChoiceDialog::paintEvent(QPaintEvent *)
{
    // The card background comes from a painting helper shared with DialogChoice.
    DialogChoice::paintCard(this);
}
