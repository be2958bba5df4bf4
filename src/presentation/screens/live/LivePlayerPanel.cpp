/*
 * Lays out the live catalogue's right-hand panel by hand: the stream player, a placeholder raised
 * over it while nothing plays, and below it a guide part with a header (logo, playing channel's
 * name, expand hint) and the programme guide. setState switches what is visible, hands the
 * controller to the player, updates the header and starts a logo load when the address changes.
 * layoutParts then places everything, and it runs again on each resize. The full name is kept in a
 * property so it can be re-elided whenever the label's width changes, and a guarded coroutine
 * drops logo loads that are no longer wanted.
 */
#include "presentation/screens/live/LivePlayerPanel.h"

#include "helpers/Translator.h"
#include "presentation/screens/live/EpgPanel.h"
#include "presentation/screens/player/StreamPlayerPage.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/PlainLabel.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr char32_t kTvIcon = 0xf26c;
constexpr char32_t kExpandIcon = 0xf065;

QLabel *textLabel(int px, QFont::Weight weight, const QColor &colour, QWidget *parent)
{
    return plainTextLabel(MyThemApp::font(px, weight), colour, parent);
}

// Draws one icon-font glyph as the label's text in `colour`; it takes no focus, so the remote
// never lands on it.
QLabel *iconLabel(char32_t icon, int px, const QColor &colour, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setFont(FaIcon::font(FaIcon::Style::Solid, px));
    l->setText(FaIcon::text(icon));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

// Makes `w` paint its whole background in `colour` through the palette's Window role, which
// auto-fill paints with.
void fill(QWidget *w, const QColor &colour)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

} // namespace

LivePlayerPanel::LivePlayerPanel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    fill(this, Qt::black);
    m_player = new StreamPlayerPage(nullptr, this);

    m_placeholder = new QWidget(this);
    fill(m_placeholder, MyThemApp::panelDark());
    // Mouse events pass through the placeholder to the player beneath it, because layoutParts
    // gives the placeholder the player's rectangle and raises it.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *ph = new QVBoxLayout(m_placeholder);
    ph->addStretch(1);
    ph->addWidget(iconLabel(kTvIcon, 40, MyThemApp::muted(), m_placeholder), 0, Qt::AlignHCenter);
    ph->addSpacing(10);
    m_placeholderTitle = textLabel(16, QFont::Bold, MyThemApp::muted(), m_placeholder);
    ph->addWidget(m_placeholderTitle, 0, Qt::AlignHCenter);
    m_placeholderHint = textLabel(13, QFont::Normal, MyThemApp::muted(), m_placeholder);
    ph->addWidget(m_placeholderHint, 0, Qt::AlignHCenter);
    ph->addStretch(1);

    // The guide part is a 1 px separator, a 44 px header, and the guide taking all the remaining
    // height; it stays hidden until setState asks for it.
    m_guidePart = new QWidget(this);
    auto *gp = new QVBoxLayout(m_guidePart);
    gp->setContentsMargins(0, 0, 0, 0);
    gp->setSpacing(0);
    auto *line = new QWidget(m_guidePart);
    line->setFixedHeight(1);
    fill(line, MyThemApp::surface());
    gp->addWidget(line);
    auto *header = new QWidget(m_guidePart);
    fill(header, MyThemApp::panelDark());
    header->setFixedHeight(44);
    auto *hr = new QHBoxLayout(header);
    hr->setContentsMargins(12, 0, 12, 0);
    hr->setSpacing(8);
    m_logo = new QLabel(header);
    m_logo->setFixedSize(kHeaderLogo, kHeaderLogo);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->hide();
    hr->addWidget(m_logo);
    m_name = textLabel(14, QFont::Bold, Qt::white, header);
    // An Ignored horizontal policy stops a long name from widening the header; the text is elided
    // to the width instead.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    hr->addWidget(m_name, 1);
    hr->addWidget(iconLabel(kExpandIcon, 11, MyThemApp::muted(), header));
    m_tapAgain = textLabel(11, QFont::Normal, MyThemApp::muted(), header);
    hr->addWidget(m_tapAgain);
    gp->addWidget(header);
    m_guide = new EpgPanel(m_guidePart);
    gp->addWidget(m_guide, 1);
    m_guidePart->hide();
    retranslate();
}

void LivePlayerPanel::setState(const std::optional<ChannelLive> &playing, const std::optional<ChannelLive> &focused,
                               AppVideoController *controller, bool fullscreen,
                               const std::optional<QString> &guideStreamId)
{
    m_fullscreen = fullscreen;
    m_player->setController(controller);
    // The placeholder shows only when nothing plays outside full screen.
    m_placeholder->setVisible(!playing && !fullscreen);
    // The guide also shows for a focused channel while nothing plays, so moving the cursor is
    // enough to fill it.
    const bool guide = !fullscreen && (playing || focused);
    m_guidePart->setVisible(guide);
    const QString name = playing ? playing->name : QString();
    // Elides to the label's current width, clamped at zero; a long name becomes its first letters
    // plus an ellipsis. The full text goes into "fullText" so layoutParts can elide it again after
    // a resize.
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, std::max(0, m_name->width())));
    m_name->setProperty("fullText", name);
    const QString logo = playing ? playing->streamIcon : QString();
    // Only a changed address clears and reloads the logo, so repeated calls for the same channel
    // keep the picture already shown.
    if (logo != m_logoAddress) {
        m_logoAddress = logo;
        m_logo->clear();
        // The spot stays (empty) when the picture cannot be loaded.
        m_logo->setVisible(!logo.isEmpty());
        const QUrl url(logo);
        if (!logo.isEmpty()) {
            // A cached pixmap is shown at once; otherwise a load starts only if the loader reports
            // the address as loadable, and an empty address leaves the spot hidden.
            if (const QPixmap hit = NetworkImageLoader::instance().cached(url); !hit.isNull()) showLogo(hit);
            else if (NetworkImageLoader::isLoadable(url)) {
                // The task is not awaited here; when it finishes, loadLogo checks that the panel
                // still exists and still wants this address.
                auto loading = loadLogo(QPointer<LivePlayerPanel>(this), logo);
                Q_UNUSED(loading);
            }
        }
    }
    // The guide view is kept by channel: it asks again only when another channel is shown.
    m_guide->setStreamId(guideStreamId);
    // Visibility may have changed above, so the split is recomputed now rather than on the next
    // resize.
    layoutParts();
}

QString LivePlayerPanel::headerName() const { return m_name->property("fullText").toString(); }

QCoro::Task<> LivePlayerPanel::loadLogo(QPointer<LivePlayerPanel> self, QString address)
{
    const QPixmap pixmap = co_await NetworkImageLoader::instance().load(QUrl(address), self.data());
    // Drops the result when the panel is gone, when a newer address replaced this one (channel A's
    // load finishing after B was chosen), or when the load failed.
    if (!self || self->m_logoAddress != address || pixmap.isNull()) co_return;
    self->showLogo(pixmap);
}

void LivePlayerPanel::showLogo(const QPixmap &pixmap)
{
    const qreal dpr = devicePixelRatioF();
    // Scales in physical pixels and then tags the ratio: at ratio 2 the picture fits 44×44 real
    // pixels but lays out as 22×22, so it stays sharp; KeepAspectRatio keeps wide logos from being
    // stretched.
    QPixmap fitted =
        pixmap.scaled(QSize(kHeaderLogo, kHeaderLogo) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(dpr);
    m_logo->setPixmap(fitted);
}

void LivePlayerPanel::layoutParts()
{
    const QRect all = rect();
    // isVisibleTo asks whether the guide part would show once this panel is shown, so the split is
    // right even while the panel itself is hidden.
    if (!m_guidePart->isVisibleTo(this)) {
        // No guide part (full screen, or nothing to show): the video takes the whole height.
        m_player->setGeometry(all);
    } else {
        // The video gets 11/20 of the height by integer division and the guide gets the rest: at
        // 600 px that is 330 for the video and 270 for the guide.
        const int videoHeight = all.height() * 11 / 20;
        m_player->setGeometry(0, 0, all.width(), videoHeight);
        m_guidePart->setGeometry(0, videoHeight, all.width(), all.height() - videoHeight);
    }
    // The placeholder copies the player's rectangle and is raised so it covers the video instead
    // of sitting beneath it.
    m_placeholder->setGeometry(m_player->geometry());
    m_placeholder->raise();
    const QString name = headerName();
    // AlignAbsolute stops Qt from mirroring left and right a second time, so this explicit choice
    // puts the name at the reading start in both directions.
    m_name->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute
                         | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    // Re-elides from the full name, since the label's width may have changed with the new
    // geometry.
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, std::max(0, m_name->width())));
}

void LivePlayerPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The panel has no layout of its own, so each resize has to place the children by hand.
    layoutParts();
}

void LivePlayerPanel::retranslate()
{
    m_placeholderTitle->setText(i18n::tr(QStringLiteral("select_channel_to_play")));
    m_placeholderHint->setText(i18n::tr(QStringLiteral("press_ok_on_channel")));
    m_tapAgain->setText(i18n::tr(QStringLiteral("tap_again")));
    m_guide->retranslate();
}
