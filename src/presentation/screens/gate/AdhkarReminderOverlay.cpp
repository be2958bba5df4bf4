#include "presentation/screens/gate/AdhkarReminderOverlay.h"

#include "platform/core/DebugLog.h"
#include "platform/ui/EmbeddedYoutubePlayer.h"
#include "platform/ui/Navigator.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CornerIconButton.h"

#include <QPainter>
#include <QTimer>

AdhkarReminderOverlay::AdhkarReminderOverlay(AdhkarReminder reminder, QWidget *parent)
    : QWidget(parent), m_reminder(std::move(reminder))
{
    setObjectName(QStringLiteral("AdhkarReminderOverlay"));
    // It takes the keys while shown so that none reaches the page beneath; it uses none.
    setFocusPolicy(Qt::StrongFocus);

    QString error;
    m_player = EmbeddedYoutubePlayer::create(m_reminder.videoId, this, &error);
    if (m_player) {
        m_video = m_player->view();
        m_video->setParent(this);
        m_video->setFocusPolicy(Qt::NoFocus);
        connect(m_player.get(), &EmbeddedYoutubePlayer::ended, this, [this] { close(); });
        connect(m_player.get(), &EmbeddedYoutubePlayer::failed, this, [this](const QString &reason) {
            debugLog(QStringLiteral("AdhkarReminderOverlay: the video cannot be played: ") + reason);
            close();
        });
    } else {
        debugLog(QStringLiteral("AdhkarReminderOverlay: no player: ") + error);
        // Not on the dialog layer yet: closed once it is.
        QTimer::singleShot(0, this, [this] { close(); });
    }

    if (m_reminder.allowEarlyClose) {
        m_close = new CornerIconButton(kCrossGlyph, MyThemApp::closeButton(), [this] { close(); }, false,
                                       FaIcon::Style::Solid, this);
        m_close->setObjectName(QStringLiteral("adhkarClose"));
        m_close->raise();
    }
    layoutParts();
}

AdhkarReminderOverlay::~AdhkarReminderOverlay() = default;

QSize AdhkarReminderOverlay::sizeHint() const
{
    if (const QWidget *area = parentWidget()) return area->size();
    return QWidget::sizeHint();
}

void AdhkarReminderOverlay::close()
{
    if (m_closing) return;
    m_closing = true;
    if (m_player) m_player->pause();
    Q_EMIT finished();
    if (Navigator *nav = Navigator::of(this)) nav->closeDialog(this);
}

void AdhkarReminderOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(MyThemApp::kPlainBackground));
}

void AdhkarReminderOverlay::resizeEvent(QResizeEvent *) { layoutParts(); }

void AdhkarReminderOverlay::layoutParts()
{
    if (m_video) {
        // The largest 16:9 box that fits, centred.
        QSize box(width(), width() * 9 / 16);
        if (box.height() > height()) box = QSize(height() * 16 / 9, height());
        m_video->setGeometry(QRect(QPoint((width() - box.width()) / 2, (height() - box.height()) / 2), box));
    }
    if (m_close) {
        const QSize s = m_close->sizeHint();
        // The circle's edge, not the box with its room for the glow, lies 12 from the corner.
        const int room = CornerIconButton::kRoom;
        m_close->setGeometry(width() - kCloseInset - CornerIconButton::kSize - room, kCloseInset - room, s.width(),
                             s.height());
        m_close->raise();
    }
}
