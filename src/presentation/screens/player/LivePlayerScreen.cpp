/*
 * Builds the live-channel screen on PlayerScreenBase. The constructor starts the stream with no
 * start position. rows() names the buttons of each row, and buildRow places them, adding to the
 * top row a logo slot, the channel name and the live badge. The logo is shown at once from the
 * image loader's cache, or loaded by a detached coroutine that checks the screen still exists
 * before showing it. refreshRows re-translates only the badge.
 */
#include "presentation/screens/player/LivePlayerScreen.h"

#include "helpers/Translator.h"
#include "platform/core/DetachedTask.h"
#include "presentation/screens/player/FsBtn.h"
#include "presentation/screens/player/LiveBadge.h"
#include "presentation/screens/player/PlayerTitleLabel.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QBoxLayout>
#include <QLabel>

LivePlayerScreen::LivePlayerScreen(QString url, QString name, QString logo, QWidget *parent)
    : PlayerScreenBase(1, 0, parent), m_url(std::move(url)), m_name(std::move(name)), m_logo(std::move(logo))
{
    start(m_url, std::nullopt);
}

bool LivePlayerScreen::isLogoShown() const
{
    // False both when there is no logo slot and when the picture has not arrived or failed to
    // load.
    return m_logoLabel && !m_logoLabel->pixmap().isNull();
}

QWidget *LivePlayerScreen::nameLabel() const { return m_nameLabel; }

QList<QList<PlayerButton>> LivePlayerScreen::rows()
{
    // buildRow reads the buttons by position, so it depends on this order: three buttons on top,
    // two below.
    return {
        {backButton(), subtitlesButton(), audioButton()},
        {playPauseButton(true), aspectButton()},
    };
}

QBoxLayout *LivePlayerScreen::buildRow(int row, const QList<FsBtn *> &buttons)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The top row reads: back, logo, name, badge, subtitles, audio.
    if (row == 0) {
        layout->addWidget(buttons.at(0));
        layout->addSpacing(8);
        if (!m_logo.isEmpty()) {
            // The place stays even when the picture cannot be loaded.
            m_logoLabel = new QLabel(overlay());
            m_logoLabel->setFixedSize(kLogoSize, kLogoSize);
            m_logoLabel->setAlignment(Qt::AlignCenter);
            m_logoLabel->setFocusPolicy(Qt::NoFocus);
            m_logoLabel->setAttribute(Qt::WA_TranslucentBackground);
            layout->addWidget(m_logoLabel);
            layout->addSpacing(8);
            const QUrl url(m_logo);
            if (const QPixmap hit = NetworkImageLoader::instance().cached(url); !hit.isNull())
                showLogo(hit);
            else if (NetworkImageLoader::isLoadable(url)) {
                // The guarded pointer lets the coroutine notice that the screen was destroyed
                // while the picture was loading.
                DetachedTask::start(loadLogo(QPointer<LivePlayerScreen>(this), url));
            }
        }
        m_nameLabel = new PlayerTitleLabel(15, true, Qt::white, overlay());
        m_nameLabel->setText(m_name);
        // The name takes the spare width, which pushes the badge and the two buttons to the row's
        // end.
        layout->addWidget(m_nameLabel, 1);
        layout->addSpacing(8);
        m_badge = new LiveBadge(overlay());
        m_badge->setText(i18n::tr(QStringLiteral("live_badge")));
        layout->addWidget(m_badge, 0, Qt::AlignVCenter);
        layout->addSpacing(12);
        layout->addWidget(buttons.at(1));
        layout->addSpacing(8);
        layout->addWidget(buttons.at(2));
        return layout;
    }
    layout->addWidget(buttons.at(0));
    // The stretch sends play/pause to the start and aspect to the end of the bottom row.
    layout->addStretch(1);
    layout->addWidget(buttons.at(1));
    return layout;
}

QCoro::Task<> LivePlayerScreen::loadLogo(QPointer<LivePlayerScreen> self, QUrl url)
{
    const QPixmap pixmap = co_await NetworkImageLoader::instance().load(url, self.data());
    // A screen closed during the load drops the picture.
    if (!self) co_return;
    // A picture that cannot be loaded leaves its place empty.
    if (!pixmap.isNull()) self->showLogo(pixmap);
}

void LivePlayerScreen::showLogo(const QPixmap &pixmap)
{
    if (!m_logoLabel || pixmap.isNull()) return;
    const qreal dpr = devicePixelRatioF();
    // The picture is scaled in device pixels and then tagged with the ratio, so it stays sharp. At
    // a ratio of 2, a 56 x 56 pixmap fills the 28 x 28 slot.
    QPixmap fitted = pixmap.scaled(QSize(kLogoSize, kLogoSize) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(dpr);
    m_logoLabel->setPixmap(fitted);
}

void LivePlayerScreen::refreshRows()
{
    // The name is set once when the row is built; only the badge's text follows the language.
    if (m_badge) m_badge->setText(i18n::tr(QStringLiteral("live_badge")));
}
