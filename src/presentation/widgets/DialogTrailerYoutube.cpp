/*
 * Lays out and drives the trailer dialog: a painted header, a DialogTrailerPlayerView child and
 * two DialogBtn buttons in the footer. The constructor creates and opens a TrailerPlayer only for
 * an id that TrailerPlayer::isVideoId accepts, so m_player may be null and each use checks it
 * first. The footer's focus index m_focused, moved by keys, decides which button OK presses, and
 * refreshFooter sets both buttons' look and lays them out again after each change. Close actions
 * meet in closeDialog, which runs once and releases the player; the destructor releases it too.
 */
#include "presentation/widgets/DialogTrailerYoutube.h"

#include "helpers/Translator.h"
#include "logic/player/TrailerPlayer.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Units.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/DialogBtn.h"
#include "presentation/widgets/DialogTrailerPlayerView.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>

namespace {
constexpr char32_t kYoutubeIcon = 0xf167;
constexpr int kWindowMargin = 24; // free window space around the panel
constexpr int kMaxWidth = 560;
constexpr int kMinWidth = 300;
constexpr int kPad = 16;
constexpr int kHeaderHeight = 32;
constexpr int kHeaderGap = 12;
constexpr int kFooterGap = 10;
constexpr int kButtonGap = 12;
constexpr int kCloseBox = 30;
constexpr int kRadius = 18;

QFont badgeFont()
{
    return MyThemApp::font(13, QFont::ExtraBold);
}

QFont titleFont()
{
    return MyThemApp::font(16, QFont::Bold);
}

// A rect laid out from the start side, mirrored in the panel under right-to-left.
QRect mirrored(const QRect &logical, int width, Qt::LayoutDirection direction)
{
    // Mirrors only the horizontal position inside the panel width; in a 400 px panel a rect at x
    // 16, 100 px wide, moves to x 284 under right-to-left.
    return direction == Qt::RightToLeft ? QStyle::visualRect(direction, QRect(0, 0, width, 1), logical) : logical;
}
} // namespace

DialogTrailerYoutube::DialogTrailerYoutube(const QString &videoId, const QString &backdrop, const QString &title,
                                           QWidget *parent)
    : QWidget(parent), m_videoId(videoId), m_title(title)
{
    // The key handler has the focus as soon as the dialog opens.
    setFocusPolicy(Qt::StrongFocus);
    // Only the rounded panel drawn in paintEvent is opaque; its corners stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);

    // The id comes from the backend: anything but a YouTube id never reaches a player.
    if (TrailerPlayer::isVideoId(videoId)) {
        // create may return null; m_player then stays null and the view shows its error view.
        m_player = TrailerPlayer::create();
        if (m_player) m_player->open(videoId);
    }
    // The view only borrows the player; the dialog keeps it through m_player, so releasePlayer
    // must detach the view before the player goes.
    m_playerView = new DialogTrailerPlayerView(m_player.get(), this);
    m_playerView->setBackdrop(backdrop);

    m_play = new DialogBtn(FaIcon::kPlay, i18n::tr(QStringLiteral("play")), true, [this] { togglePlay(); }, this);
    m_close = new DialogBtn(FaIcon::kXmark, i18n::tr(QStringLiteral("close")), false, [this] { closeDialog(); }, this);
    // Also fills the play button from the player's state; the layout done here is redone by
    // resizeEvent once the dialog has its real size.
    setFocusedButton(kPlayPause);
}

DialogTrailerYoutube::~DialogTrailerYoutube()
{
    releasePlayer();
}

QCoro::Task<> DialogTrailerYoutube::open(QWidget *context, QString videoId, QString backdrop, QString title)
{
    // The new dialog is handed to present, which either shows it or deletes it.
    co_await present(context, new DialogTrailerYoutube(videoId, backdrop, title));
}

QCoro::Task<> DialogTrailerYoutube::present(QWidget *context, DialogTrailerYoutube *dialog)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        // Without a navigator nothing would ever show or own the dialog, so it is deleted here.
        delete dialog;
        co_return;
    }
    DialogOptions options;
    options.barrierDismissible = true;
    co_await navigator->showDialog(dialog, options);
}

QSize DialogTrailerYoutube::sizeHint() const
{
    const int area = parentWidget() ? parentWidget()->width() : int(Units::windowSize().width());
    // A 1000 px area gives 560, a 400 px area 352, and a 280 px area 280, since the lower bound
    // drops to the area when that is under 300.
    const int width = std::clamp(area - 2 * kWindowMargin, std::min(kMinWidth, area), kMaxWidth);
    return QSize(width, heightForWidth(width));
}

int DialogTrailerYoutube::heightForWidth(int) const
{
    // The height does not depend on the width: 286 px of fixed parts plus the play button's
    // height, less one DialogBtn::kGlow.
    return kPad + kHeaderHeight + kHeaderGap + kPlayerHeight + kFooterGap + m_play->sizeHint().height() + kPad -
           DialogBtn::kGlow;
}

QRect DialogTrailerYoutube::closeBoxRect() const
{
    // The 30 px box is centred in the 32 px header, so its top is at 17, and its end edge is 16 px
    // from the panel's.
    const QRect logical(width() - kPad - kCloseBox, kPad + (kHeaderHeight - kCloseBox) / 2, kCloseBox, kCloseBox);
    return mirrored(logical, width(), layoutDirection());
}

QRect DialogTrailerYoutube::badgeRect() const
{
    const QFontMetricsF fm(badgeFont());
    // Padding 10, icon 16, gap 6, the rounded-up word width and padding 10; paintEvent splits the
    // badge with the same numbers, so both must change together.
    const int w = 10 + 16 + 6 + qCeil(fm.horizontalAdvance(i18n::tr(QStringLiteral("trailer_badge")))) + 10;
    return mirrored(QRect(kPad, kPad + 3, w, kHeaderHeight - 6), width(), layoutDirection());
}

QRect DialogTrailerYoutube::titleRect() const
{
    if (m_title.isEmpty()) return {};
    // The title fills the space 12 px after the badge up to 12 px before the close box; a narrow
    // panel leaves it 0 px wide.
    const int start = kPad + badgeRect().width() + 12;
    const int end = width() - kPad - kCloseBox - 12;
    return mirrored(QRect(start, kPad, std::max(0, end - start), kHeaderHeight), width(), layoutDirection());
}

void DialogTrailerYoutube::placeChildren()
{
    const int playerTop = kPad + kHeaderHeight + kHeaderGap;
    m_playerView->setGeometry(kPad, playerTop, width() - 2 * kPad, kPlayerHeight);
    const QSize play = m_play->sizeHint();
    const QSize close = m_close->sizeHint();
    // The second button starts kButtonGap less twice DialogBtn::kGlow after the first ends, and
    // the row is centred on that total; two 120 px buttons with a kGlow of 8 give 236 px, starting
    // at 82 in a 400 px panel.
    const int rowWidth = play.width() + kButtonGap - 2 * DialogBtn::kGlow + close.width();
    const int top = playerTop + kPlayerHeight + kFooterGap;
    const int left = (width() - rowWidth) / 2;
    // The row follows the reading direction: play/pause first.
    const QRect first(left, top, play.width(), play.height());
    const QRect second(left + play.width() + kButtonGap - 2 * DialogBtn::kGlow, top, close.width(), close.height());
    m_play->setGeometry(mirrored(first, width(), layoutDirection()));
    m_close->setGeometry(mirrored(second, width(), layoutDirection()));
}

void DialogTrailerYoutube::setFocusedButton(int index)
{
    m_focused = index;
    refreshFooter();
}

void DialogTrailerYoutube::refreshFooter(std::optional<bool> playing)
{
    // An explicit state wins over the player's own, which may not yet report a command it has
    // taken.
    const bool isPlaying = playing ? *playing : (m_player && m_player->isPlaying());
    m_play->setContent(isPlaying ? FaIcon::kPause : FaIcon::kPlay,
                       i18n::tr(isPlaying ? QStringLiteral("pause") : QStringLiteral("play")));
    m_play->setFocused(m_focused == kPlayPause);
    m_close->setFocused(m_focused == kClose);
    // The label change can change the play button's width, so the row is laid out again.
    placeChildren();
}

void DialogTrailerYoutube::togglePlay()
{
    // With no usable player nothing is sent; the footer is only refreshed.
    if (!m_player || m_player->phase() == TrailerPlayer::Phase::Failed) {
        refreshFooter();
        return;
    }
    const bool pausing = m_player->isPlaying();
    // The dialog is reached through a QPointer, so one destroyed while the command is pending is
    // not touched afterwards.
    auto run = [](QPointer<DialogTrailerYoutube> self, TrailerPlayer *player, bool pausing) -> QCoro::Task<> {
        QCoro::Task<bool> command = pausing ? player->pause() : player->play();
        const bool done = co_await std::move(command);
        if (!self) co_return;
        // Redrawn once the engine has taken the command: its own report of the new state may
        // still be on its way, and the button must not show the state just left.
        self->refreshFooter(done ? std::optional<bool>(!pausing) : std::nullopt);
    };
    DetachedTask::start(run(QPointer<DialogTrailerYoutube>(this), m_player.get(), pausing));
}

void DialogTrailerYoutube::closeDialog()
{
    // Guards against a second close, so closed is emitted and the player released only once.
    if (m_closed) return;
    m_closed = true;
    releasePlayer();
    // A receiver of closed may delete the dialog, so the QPointer tells whether it still exists
    // before going on.
    QPointer<DialogTrailerYoutube> self(this);
    Q_EMIT closed();
    if (!self) return;
    // Closes through the navigator only while the dialog is inside it.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->isAncestorOf(this))
        navigator->closeDialog(this);
}

void DialogTrailerYoutube::releasePlayer()
{
    // The picture lets go of the engine's controller before the controller goes.
    if (m_playerView) m_playerView->detach();
    // Leaves m_player null, so the destructor's call after closeDialog does nothing.
    if (m_player) {
        m_player->release();
        m_player.reset();
    }
}

void DialogTrailerYoutube::keyPressEvent(QKeyEvent *event)
{
    // Only key-down events count: a held key's repeats are passed on.
    switch (Keys::normalize(event, layoutDirection())) {
    case NavKey::Left: // backward
        // Focus stops at the ends: Left on play/pause and Right on close leave it where it is.
        if (m_focused == kClose) setFocusedButton(kPlayPause);
        break;
    case NavKey::Right: // forward
        if (m_focused == kPlayPause) setFocusedButton(kClose);
        break;
    case NavKey::Activate:
        if (m_focused == kPlayPause) togglePlay();
        else closeDialog();
        break;
    case NavKey::Back:
        closeDialog();
        break;
    default:
        // Ignored keys are passed on to the parent.
        event->ignore();
        return;
    }
    event->accept();
}

void DialogTrailerYoutube::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(MyThemApp::kTrailerPanelEdge), 1));
    p.setBrush(QColor::fromRgba(MyThemApp::kTrailerPanel));
    // The half-pixel inset puts the 1 px edge pen on whole pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    // The trailer badge: the YouTube mark and the word, start side.
    const QRect badge = badgeRect();
    p.setPen(Qt::NoPen);
    QColor tint = MyThemApp::primary();
    tint.setAlpha(46);
    p.setBrush(tint);
    p.drawRoundedRect(badge, badge.height() / 2.0, badge.height() / 2.0);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Under right-to-left the icon sits 10 px inside the badge's right edge, the +1 making up for
    // QRect::right() being one less than left plus width; the word then takes the badge width less
    // those 42 px.
    const QRect icon(rtl ? badge.right() - 10 - 16 + 1 : badge.left() + 10, badge.center().y() - 8, 16, 16);
    FaIcon::paint(p, icon, kYoutubeIcon, FaIcon::Style::Brands, MyThemApp::primary());
    const QRect word = rtl ? QRect(badge.left() + 10, badge.top(), badge.width() - 10 - 16 - 6 - 10, badge.height())
                           : QRect(icon.right() + 1 + 6, badge.top(), badge.width() - 10 - 16 - 6 - 10, badge.height());
    p.setFont(badgeFont());
    p.setPen(Qt::white);
    p.drawText(word, Qt::AlignCenter, i18n::tr(QStringLiteral("trailer_badge")));

    // The title, dimmed, on one line cut with an ellipsis (backend text: plain).
    if (!m_title.isEmpty()) {
        const QRect area = titleRect();
        const QFont font = titleFont();
        // Newlines become spaces so the title stays on one line, elided to the area's width.
        const QString line = QFontMetricsF(font).elidedText(QString(m_title).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                                            Qt::ElideRight, area.width());
        p.setFont(font);
        p.setPen(QColor::fromRgba(MyThemApp::kRestingContent));
        // AlignAbsolute keeps the chosen side from being flipped again, since titleRect is already
        // mirrored.
        p.drawText(area, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), line);
    }

    const QRect box = closeBoxRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(m_closeBoxPressed ? MyThemApp::kTrailerCloseBoxPressed : MyThemApp::kTrailerCloseBox));
    p.drawRoundedRect(box, 8, 8);
    FaIcon::paint(p, QRectF(box).adjusted(9, 9, -9, -9), FaIcon::kXmark, FaIcon::Style::Solid, Qt::white);
}

void DialogTrailerYoutube::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void DialogTrailerYoutube::mousePressEvent(QMouseEvent *event)
{
    // Taps on the panel stay in the dialog (they must not reach the barrier and close it).
    m_closeBoxPressed = event->button() == Qt::LeftButton && closeBoxRect().contains(event->position().toPoint());
    // Repaints so the close box shows its pressed colour while held.
    update();
    event->accept();
}

void DialogTrailerYoutube::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a press and a release both inside the close box close; releasing elsewhere cancels.
    const bool tap = m_closeBoxPressed && closeBoxRect().contains(event->position().toPoint());
    m_closeBoxPressed = false;
    update();
    event->accept();
    if (tap) closeDialog();
}

void DialogTrailerYoutube::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Button positions and the header are mirrored by direction, so a change lays out and repaints
    // again.
    if (event->type() == QEvent::LayoutDirectionChange) {
        placeChildren();
        update();
    }
}
