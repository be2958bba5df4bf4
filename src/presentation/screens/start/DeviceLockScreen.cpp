/*
 * Builds the device lock page: a gradient-shaded backend picture, a logo fixed at the top and,
 * below it, a scroll area holding a row with the PIN keypad column and the device panel. Each
 * submitted PIN is checked in its own detached coroutine. Success replaces the whole stack with
 * the start route; failure sets the keypad's error state, may show a warning toast and clears the
 * error after kErrorResetMs. readDevice refreshes the device label and avatar on each
 * retranslation and each return to the top, and loads a new picture only when the stored address
 * changes. Back requests turn into the exit confirmation and never pop the page.
 */
#include "presentation/screens/start/DeviceLockScreen.h"

#include "helpers/Translator.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/widgets/Toasts.h"
#include "presentation/Routes.h"
#include "presentation/StartRoute.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/BackendBackgroundView.h"
#include "presentation/widgets/ConfirmExit.h"
#include "presentation/widgets/KeylessScrollArea.h"
#include "presentation/widgets/LogoLabel.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "presentation/widgets/PinKeypad.h"
#include "repository/api/IptvSessionApi.h"
#include "repository/locale/LocaleApi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Plain white at the given opacity, from 0 to 1.
QColor white(qreal alpha)
{
    QColor c(Qt::white);
    c.setAlphaF(alpha);
    return c;
}

// Labels take their text colour from the WindowText role, so the palette is changed rather than a
// style sheet.
void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// The round device picture, or the TV icon when there is none.
class DeviceLockScreen::Avatar final : public QWidget {
public:
    // The avatar reads the picture through the screen pointer, so the screen must outlive it. It
    // is created with the screen as its parent.
    explicit Avatar(DeviceLockScreen *screen) : QWidget(screen), m_screen(screen)
    {
        setFixedSize(kAvatarSize, kAvatarSize);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        p.fillPath(circle, MyThemApp::surface());
        const QPixmap &picture = m_screen->m_avatarPicture;
        if (picture.isNull()) {
            // With no picture, a 36 px icon is centred in the 120 px circle, with its top-left
            // corner at (60 − 18, 60 − 18) = (42, 42).
            FaIcon::paint(p, QRectF(0, 0, 36, 36).translated(QRectF(rect()).center() - QPointF(18, 18)), kTvIcon,
                          FaIcon::Style::Solid, white(0.7));
            return;
        }
        // Covering the circle, centred.
        const QSizeF size = QSizeF(picture.size()).scaled(QSizeF(rect().size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        p.setClipPath(circle);
        p.drawPixmap(target, picture, QRectF(picture.rect()));
    }

private:
    DeviceLockScreen *m_screen;
};

DeviceLockScreen::DeviceLockScreen(QWidget *parent) : Page(parent)
{
    setFocusPolicy(Qt::StrongFocus);

    // Black at the top, letting 40 % of the picture through at the bottom.
    m_background = new BackendBackgroundView({{0, Qt::black}, {1, QColor::fromRgba(MyThemApp::kBackdropShadeEnd)}}, this);
    m_logo = makeLogoLabel(kLogoHeight, this);

    // Key-less: the arrows the keypad passes on travel on to the page and beyond.
    m_scroll = new KeylessScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *outer = new QHBoxLayout(content);
    outer->setContentsMargins(24, 0, 24, 0);

    // The row keeps the keypad on the left and the device on the right in both languages.
    m_row = new QWidget(content);
    m_row->setLayoutDirection(Qt::LeftToRight);
    m_row->setMaximumWidth(kMaxContentWidth);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kPanelGap);

    auto *column = new QWidget(m_row);
    m_column = column;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(8);
    m_title = new QLabel(column);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    QFont titleFont = MyThemApp::textStyle(MyThemApp::TextSlot::titleLarge);
    titleFont.setWeight(QFont::ExtraBold);
    m_title->setFont(titleFont);
    setTextColour(m_title, Qt::white);
    m_subtitle = new QLabel(column);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    QFont bodyFont = MyThemApp::font(14);
    m_subtitle->setFont(bodyFont);
    setTextColour(m_subtitle, white(0.7));
    // Each submitted PIN starts its own detached check; the keypad's other callback asks to exit.
    m_keypad = new PinKeypad([this](const QString &pin) { DetachedTask::start(onSubmit(pin)); },
                             [this] { confirmExit(); }, {}, false, 4, column);
    columnLayout->addStretch(1);
    columnLayout->addWidget(m_title);
    columnLayout->addWidget(m_subtitle);
    columnLayout->addSpacing(16);
    columnLayout->addWidget(m_keypad, 0, Qt::AlignHCenter);
    columnLayout->addStretch(1);
    row->addWidget(column, 1);
    m_panel = buildDevicePanel();
    row->addWidget(m_panel, 0, Qt::AlignVCenter);

    outer->addStretch(0);
    outer->addWidget(m_row, 1, Qt::AlignVCenter);
    outer->addStretch(0);
    m_scroll->setWidget(content);

    // Focus given to the page passes on to the keypad.
    setFocusProxy(m_keypad);
    // Column directions and texts are set before the first show.
    followDirection();
    retranslate();
}

DeviceLockScreen::~DeviceLockScreen() = default;

QWidget *DeviceLockScreen::buildDevicePanel()
{
    auto *panel = new QWidget(m_row);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_avatar = new Avatar(this);
    // Built with the screen for reading the picture, then moved into the panel so its layout
    // places it.
    m_avatar->setParent(panel);
    m_label = new QLabel(panel);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // A fixed width lets a long label wrap to its full height.
    m_label->setFixedWidth(kLabelWidth);
    QFont font = MyThemApp::font(15, QFont::Bold);
    m_label->setFont(font);
    setTextColour(m_label, Qt::white);
    layout->addWidget(m_avatar, 0, Qt::AlignHCenter);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    return panel;
}

void DeviceLockScreen::readDevice()
{
    const std::optional<QString> label = LocaleApi::getDeviceLabel();
    // A missing or empty label falls back to the translated "tv" text.
    m_label->setText(label && !label->isEmpty() ? *label : i18n::tr(QStringLiteral("tv")));
    const QString url = LocaleApi::getDeviceAvatarUrl().value_or(QString());
    // Only a changed address clears the picture and starts a load; the same address keeps whatever
    // is shown or still loading. An empty address leaves the TV icon.
    if (url != m_avatarUrl) {
        m_avatarUrl = url;
        m_avatarPicture = QPixmap();
        m_avatar->update();
        if (!url.isEmpty()) DetachedTask::start(loadAvatar(url));
    }
}

void DeviceLockScreen::retranslate()
{
    m_title->setText(i18n::tr(QStringLiteral("device_lock_title")));
    m_subtitle->setText(i18n::tr(QStringLiteral("device_lock_subtitle")));
    readDevice();
}

void DeviceLockScreen::onShownOnTop()
{
    readDevice();
    // The keypad gets the focus back whenever the page returns to the top.
    m_keypad->setFocus(Qt::OtherFocusReason);
}

void DeviceLockScreen::followDirection()
{
    m_column->setLayoutDirection(layoutDirection());
    m_panel->setLayoutDirection(layoutDirection());
}

void DeviceLockScreen::changeEvent(QEvent *event)
{
    Page::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) followDirection();
}

void DeviceLockScreen::showEvent(QShowEvent *event)
{
    Page::showEvent(event);
    followDirection();
    if (!m_firstShow) return;
    m_firstShow = false;
    m_keypad->setFocus(Qt::OtherFocusReason);
    // The background loads once, on the first show. The callback lets it check that the page is
    // still shown.
    m_background->load([this] { return stillShown(); });
}

std::optional<QString> DeviceLockScreen::backgroundAddress() const { return m_background->address(); }

bool DeviceLockScreen::hasBackgroundPicture() const { return m_background->hasPicture(); }

QCoro::Task<> DeviceLockScreen::loadAvatar(QString url)
{
    QPointer<DeviceLockScreen> self(this);
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(url), this);
    // A newer address may have been stored meanwhile.
    if (!self || url != m_avatarUrl) co_return;
    // Stored as loaded; Avatar scales and clips it when it paints.
    m_avatarPicture = picture;
    m_avatar->update();
}

QCoro::Task<> DeviceLockScreen::onSubmit(QString pin)
{
    QPointer<DeviceLockScreen> self(this);
    // A new client for every attempt; the keypad stays usable while the check runs.
    IptvSessionApi api;
    const IptvSessionApi::PinResult result = co_await api.verifyPin(pin);
    // Results that arrive after the page is destroyed or covered are dropped.
    if (!self || !stillShown()) co_return;
    if (result.first) {
        // With the right PIN, every page is replaced by the route that finishStartRoad returns.
        if (Navigator *navigator = Navigator::of(this)) navigator->replaceAllNamed(StartRoute::finishStartRoad());
        co_return;
    }
    // Any failed result, a refusal or a failed request, turns the error state on.
    setError(true);
    // A backend text that is no key comes back from the table unchanged.
    if (result.second) showWarningToast(this, i18n::tr(QStringLiteral("login")), i18n::tr(*result.second));
    // Back to off, so that the next refusal plays the feedback again.
    QTimer::singleShot(kErrorResetMs, this, [this] {
        if (stillShown()) setError(false);
    });
}

void DeviceLockScreen::setError(bool error)
{
    m_error = error;
    m_keypad->setError(error);
}

void DeviceLockScreen::confirmExit()
{
    // The leading :: calls the free function of the same name; without it, this member would call
    // itself.
    DetachedTask::start(::confirmExit(this));
}

bool DeviceLockScreen::onPopRequested()
{
    confirmExit();
    // Returning false keeps the page, so it is left only through the exit confirmation.
    return false;
}

void DeviceLockScreen::resizeEvent(QResizeEvent *)
{
    // The page's direct children are placed by hand, without a layout on the page.
    layoutChildren();
}

void DeviceLockScreen::layoutChildren()
{
    m_background->setGeometry(rect());
    // The logo is centred horizontally at kLogoTop. The scroll area starts below it at 20 + 110 =
    // 130 px and takes the remaining height, which never goes below zero.
    m_logo->move((width() - m_logo->width()) / 2, kLogoTop);
    const int top = kLogoTop + kLogoHeight;
    m_scroll->setGeometry(0, top, width(), std::max(0, height() - top));
    // Raised so the logo paints above the scroll area and the background.
    m_logo->raise();
}
