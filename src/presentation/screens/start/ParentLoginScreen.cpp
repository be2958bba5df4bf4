#include "presentation/screens/start/ParentLoginScreen.h"

#include "BuildConfig.h"
#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/blocs/DeviceAuthBloc.h"
#include "logic/cubits/SettingsCubit.h"
#include "platform/core/DetachedTask.h"
#include "platform/core/SoundPlayer.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Resources.h"
#include "presentation/widgets/Toasts.h"
#include "platform/ui/Units.h"
#include "presentation/Routes.h"
#include "presentation/StartRoute.h"
#include "presentation/screens/start/PairingQrPanel.h"
#include "presentation/screens/start/ParentLoginFocus.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ArcSpinner.h"
#include "presentation/widgets/BackendBackgroundView.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/ConfirmExit.h"
#include "presentation/widgets/KeylessScrollArea.h"
#include "presentation/widgets/LogoLabel.h"
#include "repository/locale/LocaleApi.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr qreal kLanguageButtonHeight = 40;
constexpr qreal kLanguageButtonFont = 13;
constexpr int kCornerInset = 12;
constexpr int kLogoHeight = 110;
constexpr int kLogoTop = 20;

QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Texts here may come from the backend: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

// Black at the top, letting more of the picture through towards the bottom.
QGradientStops pairingShade()
{
    return {{0, QColor(Qt::black)}, {0.4, QColor::fromRgba(MyThemApp::kBackdropShadeMid)}, {1, QColor::fromRgba(MyThemApp::kBackdropShadeEnd)}};
}
} // namespace

ParentLoginScreen::ParentLoginScreen(QWidget *parent) : FocusPage(parent), m_sound(SoundPlayer::create())
{
    Resources::ensureRegistered();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_background = new BackendBackgroundView(pairingShade(), this);

    m_scroll = new KeylessScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAttribute(Qt::WA_TranslucentBackground);

    auto *content = new QWidget;
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(24, kLogoTop + kLogoHeight + 12, 24, 24);
    outer->addStretch(1);
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);

    // The card is always on the left of the QR panel, whatever the interface direction.
    m_row = new QWidget(content);
    m_row->setLayoutDirection(Qt::LeftToRight);
    m_row->setMaximumWidth(kMaxContentWidth);
    m_row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kCardGap);
    m_card = buildPairingCard();
    m_qrPanel = new PairingQrPanel(QString::fromUtf8(BuildConfig::websiteUrl));
    row->addWidget(m_card, 1, Qt::AlignVCenter);
    row->addWidget(m_qrPanel, 0, Qt::AlignVCenter);

    centre->addWidget(m_row, 100);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addStretch(1);
    m_scroll->setWidget(content);
    // The scroll area paints its content's background by default; the page's own shows through.
    content->setAutoFillBackground(false);

    m_logo = makeLogoLabel(kLogoHeight, this);

    m_language = new CardTallButton(this);
    m_language->setCompact(true);
    m_language->setFaceHeight(kLanguageButtonHeight);
    m_language->setFontSize(kLanguageButtonFont);
    m_language->setOnTap([this] { toggleLanguage(); });

    m_codeField->input()->installEventFilter(this);

    DeviceAuthBloc *device = holder<DeviceAuthBloc>();
    if (device) {
        m_loading = std::holds_alternative<DeviceAuthLoading>(*device->state());
        // Only states emitted from now on count: an earlier result (the start-up check) is not ours.
        device->listen(this, [this](const DeviceAuthState &state) {
            m_loading = std::holds_alternative<DeviceAuthLoading>(state);
            m_spinner->setActive(m_loading);
            if (std::holds_alternative<DeviceAuthSuccess>(state)) {
                if (auto *auth = holder<AuthBloc>()) auth->add(AuthGetUser{});
                if (auto *settings = holder<SettingsCubit>()) settings->rememberAsParentLanguage();
                // On the start road, where a launcher's route applies; after a sign-out the hub.
                const QString next = LocaleApi::isDevicePinEnabled() ? QString::fromLatin1(Routes::deviceLock)
                                                                     : StartRoute::finishStartRoad();
                if (Navigator *nav = Navigator::of(this)) nav->replaceAllNamed(next);
            } else if (const auto *failed = std::get_if<DeviceAuthFailed>(&state)) {
                onPairingFailed();
                if (failed->message)
                    showWarningToast(this, i18n::tr(QStringLiteral("login")), i18n::tr(*failed->message));
            }
        });
    }
    m_spinner->setActive(m_loading);
    if (auto *settings = holder<SettingsCubit>())
        settings->listen(this, [this](const SettingsState &) { refreshLanguageLabel(); });

    retranslate();
    followDirection();
    if (device) m_background->load();
}

ParentLoginScreen::~ParentLoginScreen() = default;

QWidget *ParentLoginScreen::buildPairingCard()
{
    auto *card = new QWidget;
    card->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_title = plainLabel(card);
    setTextColor(m_title, Qt::white);
    m_subtitle = plainLabel(card);
    setTextColor(m_subtitle, MyThemApp::dimmedWhite());
    m_subtitle->setFont(MyThemApp::font(14, QFont::Normal));

    m_codeField = new PairingCodeField(card);
    connect(m_codeField, &PairingCodeField::edited, this, &ParentLoginScreen::onCodeEdited);

    // Keeps its slot while idle.
    m_spinner = new ArcSpinner({MyThemApp::progress(), 2.5, 22, 1000}, card);
    m_spinner->setFixedSize(22, 22);
    m_spinner->setActive(false);

    column->addWidget(m_title);
    column->addSpacing(6);
    column->addWidget(m_subtitle);
    column->addSpacing(28);
    column->addWidget(m_codeField, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    return card;
}

bool ParentLoginScreen::codeFieldHasFocus() const
{
    // The window's focus widget, so that the cursor box stays while another window is active.
    return m_zone == Zone::Code && window()->focusWidget() == m_codeField->input();
}

qreal ParentLoginScreen::shakeOffset() const { return m_codeField->shakeOffset(); }

std::optional<QString> ParentLoginScreen::backgroundAddress() const { return m_background->address(); }

bool ParentLoginScreen::hasBackgroundPicture() const { return m_background->hasPicture(); }

QrCodeView *ParentLoginScreen::qrCode() const { return m_qrPanel->qrCode(); }

QWidget *ParentLoginScreen::qrPanel() const { return m_qrPanel; }

void ParentLoginScreen::onCodeEdited(const QString &code)
{
    if (code.size() == kCodeLength && !m_submitting) {
        m_submitting = true;
        // Off the field, so further typing cannot change the code that was sent.
        setZone(Zone::None);
        submit();
    }
}

void ParentLoginScreen::submit()
{
    if (auto *device = holder<DeviceAuthBloc>()) device->add(DevicePair{m_codeField->code(), kDeviceName});
}

void ParentLoginScreen::onPairingFailed()
{
    m_codeField->showRefusal();
    // Half a second for the red boxes to be seen, then a fresh start; the red stays until the next edit.
    QTimer::singleShot(kErrorResetMs, this, [this] {
        m_submitting = false;
        m_codeField->clear();
        focusCodeField();
    });
}

void ParentLoginScreen::onCodeFocusIn(Qt::FocusReason reason)
{
    // A tap on the boxes moves the screen's focus to the field; any other arrival (a tab walk past
    // it, say) leaves the model where it is.
    if (reason == Qt::MouseFocusReason && m_zone != Zone::Code) setZone(Zone::Code);
    // The window losing and regaining activation leaves the field's focus as it was (no pop).
    if (m_zone == Zone::Code && reason != Qt::ActiveWindowFocusReason) m_sound->play(kPopSound);
}

void ParentLoginScreen::toggleLanguage()
{
    auto *settings = holder<SettingsCubit>();
    if (!settings) return;
    const bool arabic = settings->state()->uiLanguage == QLatin1String("ar_SA");
    settings->changeLanguage(arabic ? QStringLiteral("en_US") : QStringLiteral("ar_SA"));
}

void ParentLoginScreen::confirmExit()
{
    DetachedTask::start(::confirmExit(this));
}

void ParentLoginScreen::focusCodeField() { setZone(Zone::Code); }

void ParentLoginScreen::setZone(Zone zone)
{
    m_zone = zone;
    // In the code zone the page hands the focus it is given on to the field: a tap beside the
    // boxes, a dialog closing or the window coming back then leave the keys with the field. In
    // the other zones the page keeps it (the language button never takes key focus itself).
    setFocusProxy(zone == Zone::Code ? m_codeField->input() : nullptr);
    syncFocus(Qt::OtherFocusReason);
    refreshFocusLook();
}

void ParentLoginScreen::syncFocus(Qt::FocusReason reason)
{
    // A dialog over the page keeps the keys; the page gets the focus back when it closes.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->isDialogOpen()) return;
    QWidget *target = m_zone == Zone::Code ? static_cast<QWidget *>(m_codeField->input()) : this;
    if (window()->focusWidget() != target) target->setFocus(reason);
}

void ParentLoginScreen::refreshFocusLook()
{
    m_language->setFocused(languageButtonHasFocus());
    m_codeField->setCursorShown(codeFieldHasFocus());
}

bool ParentLoginScreen::languageButtonHasFocus() const
{
    // The window's focus widget, so that the ring stays while another window is active.
    return m_zone == Zone::Language && window()->focusWidget() == this;
}

void ParentLoginScreen::focusInEvent(QFocusEvent *event)
{
    FocusPage::focusInEvent(event);
    refreshFocusLook();
}

void ParentLoginScreen::focusOutEvent(QFocusEvent *event)
{
    FocusPage::focusOutEvent(event);
    // A dialog over the page takes the ring away; it comes back with the focus.
    refreshFocusLook();
}

bool ParentLoginScreen::focusNextPrevChild(bool)
{
    // Tab walks Qt's chain, not the screen's model: it moves nothing here.
    return true;
}

bool ParentLoginScreen::onPopRequested()
{
    confirmExit();
    return false;
}

void ParentLoginScreen::retranslate()
{
    m_title->setText(i18n::tr(QStringLiteral("parent_login_title")));
    m_subtitle->setText(i18n::tr(QStringLiteral("parent_login_subtitle")));
    m_qrPanel->retranslate();
    refreshLanguageLabel();
}

void ParentLoginScreen::refreshLanguageLabel()
{
    auto *settings = holder<SettingsCubit>();
    const QString language = settings ? settings->state()->uiLanguage : getSavedLanguageCode();
    m_language->setLabel(language == QLatin1String("ar_SA") ? QStringLiteral("English")
                                                             : QStringLiteral("العربية"));
    layoutChildren();
}

void ParentLoginScreen::followDirection()
{
    // The row stays left to right; the card and the panel read in the interface's direction.
    m_card->setLayoutDirection(layoutDirection());
    m_qrPanel->setLayoutDirection(layoutDirection());
}

void ParentLoginScreen::layoutChildren()
{
    QFont title = MyThemApp::textStyle(MyThemApp::TextSlot::titleLarge);
    title.setWeight(QFont::ExtraBold);
    m_title->setFont(title);
    m_background->setGeometry(rect());
    m_scroll->setGeometry(rect());
    if (!m_logo->pixmap().isNull()) m_logo->move((width() - m_logo->width()) / 2, kLogoTop);
    const QSize button = m_language->sizeHint();
    m_language->setGeometry(width() - kCornerInset - button.width(), kCornerInset, button.width(), button.height());
    m_logo->raise();
    m_language->raise();
}

void ParentLoginScreen::resizeEvent(QResizeEvent *event)
{
    FocusPage::resizeEvent(event);
    layoutChildren();
}

void ParentLoginScreen::showEvent(QShowEvent *event)
{
    FocusPage::showEvent(event);
    layoutChildren();
    if (!m_firstShow) return;
    m_firstShow = false;
    // After the first frame, the code field takes the focus.
    QPointer<ParentLoginScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible()) self->focusCodeField();
    });
}

bool ParentLoginScreen::onFocusKey(NavKey key)
{
    // Keys reach here from whichever of the page's widgets holds the Qt focus (the field passes on
    // what it does not consume); the model alone says what they do.
    const ParentLoginFocus::Result result = ParentLoginFocus::next(m_zone, key);
    switch (result.action) {
    case ParentLoginFocus::Action::PassOn: return false;
    case ParentLoginFocus::Action::Handled:
        if (result.zone != m_zone) setZone(result.zone);
        break;
    case ParentLoginFocus::Action::ToggleLanguage: toggleLanguage(); break;
    case ParentLoginFocus::Action::ConfirmExit: confirmExit(); break;
    }
    return true;
}

void ParentLoginScreen::changeEvent(QEvent *event)
{
    FocusPage::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) followDirection();
}

bool ParentLoginScreen::event(QEvent *event)
{
    const bool result = FocusPage::event(event);
    // The window coming back: the keys go on from where the model says, whatever took the focus meanwhile.
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        syncFocus(Qt::ActiveWindowFocusReason);
        refreshFocusLook();
    }
    return result;
}

bool ParentLoginScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_codeField->input() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusIn) onCodeFocusIn(static_cast<QFocusEvent *>(event)->reason());
        refreshFocusLook();
    }
    return FocusPage::eventFilter(watched, event);
}
