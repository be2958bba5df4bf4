/*
 * Shows the reminder's video over the whole window and closes through its navigator on several
 * ends: the player's ended or failed signal, the close button, a failed player creation, or the
 * stall bound. close runs once: it pauses the player, emits finished and asks the navigator to
 * close the dialog; later calls return at once. The stall bound is re-armed on each player state
 * change and fires only if the player stays in loading, ready or buffering for kStallLimitMs.
 */
#include "presentation/screens/gate/AdhkarReminderOverlay.h"

#include "platform/core/Clock.h"
#include "platform/core/DebugLog.h"
#include "platform/ui/EmbeddedYoutubePlayer.h"
#include "platform/ui/Navigator.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CornerIconButton.h"
#include "presentation/widgets/YoutubePlayerView.h"

#include <QPainter>
#include <QTimer>

AdhkarReminderOverlay::AdhkarReminderOverlay(AdhkarReminder reminder, QWidget *parent)
    : QWidget(parent), m_reminder(std::move(reminder))
{
    setObjectName(QStringLiteral("AdhkarReminderOverlay"));
    // It takes the keys while shown so that none reaches the page beneath; it uses none.
    setFocusPolicy(Qt::StrongFocus);

    QString error;
    // On failure this returns null and leaves the reason in error.
    std::unique_ptr<EmbeddedYoutubePlayer> made = EmbeddedYoutubePlayer::create(m_reminder.videoId, this, &error);
    if (made) {
        // The raw pointer is taken before ownership moves into the view, so the signals below can
        // be connected to it.
        EmbeddedYoutubePlayer *player = made.get();
        m_view = new YoutubePlayerView(std::move(made), this);
        m_video = player->view();
        connect(player, &EmbeddedYoutubePlayer::ended, this, [this] { close(); });
        connect(player, &EmbeddedYoutubePlayer::failed, this, [this](const QString &reason) {
            debugLog(QStringLiteral("AdhkarReminderOverlay: the video cannot be played: ") + reason);
            close();
        });
        connect(player, &EmbeddedYoutubePlayer::stateChanged, this,
                [this](EmbeddedYoutubePlayer::State state) { watchStall(state); });
        // Arms the stall bound for the state the player already has, since stateChanged reports
        // only later changes.
        watchStall(player->state());
    } else {
        debugLog(QStringLiteral("AdhkarReminderOverlay: no player: ") + error);
        // Not on the dialog layer yet: closed once it is.
        QTimer::singleShot(0, this, [this] { close(); });
    }

    if (m_reminder.allowEarlyClose) {
        // The close button exists only when early closing is allowed; otherwise only the player's
        // own ends close the overlay.
        m_close = new CornerIconButton(kCrossGlyph, MyThemApp::dismiss(), [this] { close(); }, false,
                                       FaIcon::Style::Solid, this);
        m_close->setObjectName(QStringLiteral("adhkarClose"));
        m_close->raise();
    }
    layoutParts();
}

AdhkarReminderOverlay::~AdhkarReminderOverlay() = default;

// Null when no player could be made.
EmbeddedYoutubePlayer *AdhkarReminderOverlay::player() const { return m_view ? m_view->player() : nullptr; }

QSize AdhkarReminderOverlay::sizeHint() const
{
    if (const QWidget *area = parentWidget()) return area->size();
    return QWidget::sizeHint();
}

void AdhkarReminderOverlay::close()
{
    // Guards against a second close, for example the ended signal arriving after the button was
    // pressed.
    if (m_closing) return;
    m_closing = true;
    if (EmbeddedYoutubePlayer *p = player()) p->pause();
    // finished is emitted before the dialog is closed, so listeners run while the overlay still
    // exists.
    Q_EMIT finished();
    if (Navigator *nav = Navigator::of(this)) nav->closeDialog(this);
}

void AdhkarReminderOverlay::watchStall(EmbeddedYoutubePlayer::State state)
{
    using State = EmbeddedYoutubePlayer::State;
    // The round is bumped for every state, so any change, playing included, voids the pending
    // bound. For example, Loading arms a bound at round 1 and Playing bumps the round to 2; when
    // the timer fires, 1 != 2 and nothing happens.
    const quint64 round = ++m_stallRound;
    switch (state) {
    case State::Loading:
    case State::Ready:
    case State::Buffering:
        break;
    default:
        return;
    }
    // Timed on the application clock, with this as context so the callback is dropped if the
    // overlay goes away.
    Clock::singleShot(std::chrono::milliseconds(kStallLimitMs), this, [this, round] {
        if (round != m_stallRound) return;
        debugLog(QStringLiteral("AdhkarReminderOverlay: the video has not played for too long"));
        close();
    });
}

void AdhkarReminderOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(MyThemApp::kPlainBackground));
}

void AdhkarReminderOverlay::resizeEvent(QResizeEvent *) { layoutParts(); }

void AdhkarReminderOverlay::layoutParts()
{
    // The view centres the video at 16:9 itself.
    if (m_view) m_view->setGeometry(rect());
    if (m_close) {
        const QSize s = m_close->sizeHint();
        // The circle's edge, not the box with its room for the glow, lies 12 from the corner.
        const int room = CornerIconButton::kRoom;
        // The size comes from the button's hint; x and y are shifted by kRoom so the circle
        // itself, not its glow margin, sits kCloseInset from the top and right edges.
        m_close->setGeometry(width() - kCloseInset - CornerIconButton::kSize - room, kCloseInset - room, s.width(),
                             s.height());
        // Raised again so the player view, just resized, never covers it.
        m_close->raise();
    }
}
