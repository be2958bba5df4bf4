/*
 * Draws the profile row: a round avatar beside the owner's name and a caption, with the sides
 * mirrored by hand for right-to-left layouts. setValues stores the texts and clears the picture
 * and starts a detached load only when the address differs from the last one. A finished load is
 * kept only if the row still exists and its address is still current. Until a picture arrives,
 * paintEvent draws the TV icon in the disc.
 */
#include "presentation/screens/settings/SettingsProfileRow.h"

#include "platform/core/DetachedTask.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
constexpr int kGap = 12;

QFont ownerFont() { return MyThemApp::font(15, QFont::Bold); }
QFont captionFont() { return MyThemApp::font(11); }
} // namespace

SettingsProfileRow::SettingsProfileRow(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsProfileRow::setValues(const QString &avatarUrl, const QString &owner, const QString &caption)
{
    m_owner = owner;
    m_caption = caption;
    // The same address again keeps the picture already shown or still loading, so rereading values
    // does not fetch it a second time.
    if (avatarUrl != m_url) {
        m_url = avatarUrl;
        m_picture = QPixmap();
        if (!avatarUrl.isEmpty()) {
            DetachedTask::start(loadAvatar(avatarUrl));
        }
    }
    update();
}

QCoro::Task<> SettingsProfileRow::loadAvatar(QString url)
{
    // The QPointer tells whether the row was destroyed during the await.
    QPointer<SettingsProfileRow> self(this);
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(url), this);
    // A newer address set meanwhile makes this result stale, so it is dropped.
    if (!self || url != self->m_url) co_return;
    // Prepared for the avatar square at the widget's device pixel ratio before it is stored, so
    // paintEvent draws it at the disc's corner as it is.
    self->m_picture = coverPixmap(picture, QSize(kAvatarSize, kAvatarSize), self->devicePixelRatioF());
    self->update();
}

QSize SettingsProfileRow::sizeHint() const { return QSize(300, kAvatarSize); }
QSize SettingsProfileRow::minimumSizeHint() const { return QSize(kAvatarSize, kAvatarSize); }

void SettingsProfileRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In right-to-left the disc sits at the right edge. It is centred vertically: in a 60 px tall
    // row its top is at (60 − 52) / 2 = 4.
    const QRectF disc(rtl ? width() - kAvatarSize : 0, (height() - kAvatarSize) / 2.0, kAvatarSize, kAvatarSize);
    QPainterPath circle;
    circle.addEllipse(disc);
    p.fillPath(circle, MyThemApp::surfaceDim());
    if (m_picture.isNull()) {
        // With no picture, the icon is inset 14 px on each side, which leaves a 24 px square
        // inside the 52 px disc.
        FaIcon::paint(p, disc.adjusted(14, 14, -14, -14), kTvIcon, FaIcon::Style::Solid, MyThemApp::primary());
    } else {
        p.save();
        p.setClipPath(circle);
        p.drawPixmap(disc.topLeft(), m_picture);
        p.restore();
    }
    const qreal textLeft = kAvatarSize + kGap;
    // The text column starts after the avatar and the gap, at 52 + 12 = 64 px, and is clamped at
    // zero width for very narrow rows. In right-to-left it starts at 0 with the same width.
    const int textWidth = std::max(0, int(width() - textLeft));
    const QRectF column(rtl ? 0 : textLeft, 0, textWidth, height());
    // Absolute: the sides are worked out here already, the painter must not mirror them again.
    const Qt::Alignment side = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const QFontMetrics ofm(ownerFont());
    const QFontMetrics cfm(captionFont());
    // Centres the name and caption together as one block, with 2 px between the two lines.
    const qreal top = (height() - ofm.height() - 2 - cfm.height()) / 2.0;
    p.setFont(ownerFont());
    p.setPen(Qt::white);
    p.drawText(QRectF(column.x(), top, column.width(), ofm.height()), Qt::AlignVCenter | side,
               ofm.elidedText(m_owner, Qt::ElideRight, textWidth));
    p.setFont(captionFont());
    p.setPen(MyThemApp::whiteAt(0.45));
    p.drawText(QRectF(column.x(), top + ofm.height() + 2, column.width(), cfm.height()), Qt::AlignVCenter | side,
               cfm.elidedText(m_caption, Qt::ElideRight, textWidth));
}
