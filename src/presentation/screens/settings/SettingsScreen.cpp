/*
 * Builds and drives the settings page: a profile card and three action rows inside a scroll area,
 * over a full-bleed background. readValues fills every text from the stored values on
 * construction, on retranslation, on each return to the top and on each language change the
 * settings holder announces. Remote keys go through SettingsFocus. refreshFocus mirrors the new
 * model onto the back button and the rows before the chosen action runs, while taps run the same
 * actions without moving the focus. Signing out runs as a detached coroutine guarded by
 * m_signingOut: it asks for confirmation, clears the session and the selected child, and replaces
 * the navigation stack with the login route.
 */
#include "presentation/screens/settings/SettingsScreen.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/cubits/SettingsCubit.h"
#include "logic/update/UpdateService.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/Routes.h"
#include "presentation/screens/settings/ExpiryCountdown.h"
#include "presentation/screens/settings/InfoCard.h"
#include "presentation/screens/settings/InfoRow.h"
#include "presentation/screens/settings/SettingsAction.h"
#include "presentation/screens/settings/SettingsProfileRow.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ConfirmDialog.h"
#include "presentation/widgets/IptvFullBleedBackground.h"
#include "presentation/widgets/KeylessScrollArea.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "presentation/widgets/KidTapEffect.h"
#include "presentation/widgets/PlainLabel.h"
#include "repository/api/DeviceApi.h"
#include "repository/locale/LocaleApi.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {
// Shown in place of a missing or empty value.
const QString kNone = QStringLiteral("\u2014");

void makeTransparent(QWidget *w)
{
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setFocusPolicy(Qt::NoFocus);
}

// An absent text and an empty text both become kNone.
QString orNone(const std::optional<QString> &text) { return text && !text->isEmpty() ? *text : kNone; }
} // namespace

SettingsScreen::SettingsScreen(QWidget *parent) : FocusPage(parent)
{
    setObjectName(QStringLiteral("SettingsScreen"));
    setFocusPolicy(Qt::StrongFocus);

    auto *content = new QWidget;
    makeTransparent(content);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new IptvFullBleedBackground(content, true, this));

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new KidScreenAppBar(content);
    m_appBar->setIcon(kGearIcon);
    m_appBar->setOnBack([this] { closePage(); });
    column->addWidget(m_appBar);

    auto *scroll = new KeylessScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    // Clears the backgrounds of the scroll area and of the widget inside its viewport, so the
    // full-bleed background shows through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto *body = new QWidget;
    makeTransparent(body);
    auto *centre = new QHBoxLayout(body);
    centre->setContentsMargins(24, 16, 24, 24);
    auto *list = new QWidget(body);
    makeTransparent(list);
    list->setMaximumWidth(kMaxWidth);
    centre->addWidget(list, 1, Qt::AlignTop);
    auto *items = new QVBoxLayout(list);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(12);

    // The same word in both languages.
    m_card = new InfoCard(kCardIcon, QStringLiteral("Profile"), list);
    m_profile = new SettingsProfileRow(m_card);
    m_card->content()->addWidget(m_profile);
    m_deviceRow = new InfoRow(kTvIcon, m_card);
    m_card->content()->addWidget(m_deviceRow);
    m_expiryRow = new InfoRow(kCalendarIcon, m_card);
    m_card->content()->addWidget(m_expiryRow);
    items->addWidget(m_card);

    // Index i here matches SettingsFocus's index for the same action: 0 is language, 1 is the
    // update check and 2 is sign-out. Only sign-out gets the danger style.
    const char32_t icons[SettingsFocus::kActions] = {kLanguageIcon, kUpdateIcon, kSignOutIcon};
    const std::function<void()> taps[SettingsFocus::kActions] = {
        [this] { toggleLanguage(); }, [this] { checkUpdate(); }, [this] { confirmSignOut(); }};
    for (int i = 0; i < SettingsFocus::kActions; ++i) {
        m_actions[i] = new SettingsAction(icons[i], i == 2);
        // A tap runs the action without moving the remote's focus.
        items->addWidget(new KidTapEffect(m_actions[i], taps[i], list));
    }
    items->addSpacing(8);
    m_footer = plainLabel(QStringLiteral("RUVO \u2014 ") + kVersion, MyThemApp::font(11), MyThemApp::whiteAt(0.3),
                          list);
    items->addWidget(m_footer);
    items->addStretch(1);
    scroll->setWidget(body);

    // When the settings holder is present, the language comes from its state and each later change
    // rereads all values. Without it, the saved code is read once and never updated here.
    if (auto *settings = holder<SettingsCubit>()) {
        m_uiLanguage = settings->state()->uiLanguage;
        settings->listen(this, [this](const SettingsState &state) {
            m_uiLanguage = state.uiLanguage;
            readValues();
        });
    } else {
        m_uiLanguage = getSavedLanguageCode();
    }

    readValues();
    refreshFocus();
}

SettingsScreen::~SettingsScreen() = default;

// A hidden row is reported as null, which is the case while no expiry date is stored.
InfoRow *SettingsScreen::expiryRow() const { return m_expiryRow->isHidden() ? nullptr : m_expiryRow; }

SettingsAction *SettingsScreen::action(int index) const
{
    // An out-of-range index gives null instead of reading past the array.
    return index >= 0 && index < SettingsFocus::kActions ? m_actions[index] : nullptr;
}

void SettingsScreen::retranslate() { readValues(); }

void SettingsScreen::onShownOnTop() { readValues(); }

void SettingsScreen::readValues()
{
    m_appBar->setTitle(i18n::tr(QStringLiteral("settings")));
    // An absent avatar address becomes empty, which keeps the TV icon in the profile row.
    m_profile->setValues(LocaleApi::getDeviceAvatarUrl().value_or(QString()), orNone(LocaleApi::getOwnerName()),
                         i18n::tr(QStringLiteral("account_owner")));
    const std::optional<QString> label = LocaleApi::getDeviceLabel();
    m_deviceRow->setTexts(i18n::tr(QStringLiteral("device_name")), orNone(label));

    const std::optional<QDateTime> expiry = LocaleApi::getIptvExpiresAt();
    if (expiry) {
        // Latin digits and the same pattern whatever the interface language.
        m_expiryRow->setTexts(i18n::tr(QStringLiteral("subscription_expires")),
                              QLocale::c().toString(*expiry, QStringLiteral("yyyy/MM/dd")));
        m_expiryRow->show();
        // The countdown is rebuilt only when the stored expiry differs from the one it counts to;
        // an unchanged date keeps the same widget and only retranslates it.
        if (!m_countdown || m_countdown->expiry() != *expiry) {
            delete m_countdown;
            m_countdown = new ExpiryCountdown(*expiry, m_card);
            m_card->content()->addWidget(m_countdown);
        } else {
            m_countdown->retranslate();
        }
    } else {
        // With no expiry, the row is hidden and the countdown is deleted and nulled, so
        // countdown() and expiryRow() both return null.
        m_expiryRow->hide();
        delete m_countdown;
        m_countdown = nullptr;
    }

    // The value is "English" while the interface is ar_SA, and the fixed other text for any other
    // code.
    m_actions[0]->setTexts(i18n::tr(QStringLiteral("change_language")),
                           m_uiLanguage == QLatin1String("ar_SA") ? QStringLiteral("English")
                                                              : QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064A\u0629"));
    m_actions[1]->setTexts(i18n::tr(QStringLiteral("check_update")), kVersion);
    // The sign-out row shows the device label, or an empty string when none is stored (not kNone).
    m_actions[2]->setTexts(i18n::tr(QStringLiteral("sign_out")), label.value_or(QString()));
}

void SettingsScreen::refreshFocus()
{
    m_appBar->setBackFocused(m_focus.back);
    // At most one of the back button and the rows looks focused: while back holds the focus, no
    // row does.
    for (int i = 0; i < SettingsFocus::kActions; ++i) m_actions[i]->setFocused(!m_focus.back && m_focus.index == i);
}

void SettingsScreen::finishAnimations()
{
    for (SettingsAction *action : m_actions) action->finishAnimation();
}

bool SettingsScreen::onFocusKey(NavKey key)
{
    const SettingsFocus::Result result = SettingsFocus::next(m_focus, key);
    // Keys that are passed on leave the focus untouched and return false, so the caller can handle
    // them.
    if (result.action == SettingsFocus::Action::PassOn) return false;
    // The new focus is stored and drawn before the action runs.
    m_focus = result.focus;
    refreshFocus();
    switch (result.action) {
    case SettingsFocus::Action::Close: closePage(); break;
    case SettingsFocus::Action::ToggleLanguage: toggleLanguage(); break;
    case SettingsFocus::Action::CheckUpdate: checkUpdate(); break;
    case SettingsFocus::Action::SignOut: confirmSignOut(); break;
    case SettingsFocus::Action::Handled:
    case SettingsFocus::Action::PassOn: break;
    }
    return true;
}

void SettingsScreen::showEvent(QShowEvent *event)
{
    FocusPage::showEvent(event);
    // Focus is taken only on the first show; later shows keep the focus where it was.
    if (!m_firstShow) return;
    m_firstShow = false;
    setFocus();
}

void SettingsScreen::closePage()
{
    // Pushed over the TV hub; shown alone there is nothing to go back to.
    if (Navigator *nav = Navigator::of(this); nav && nav->depth() > 1) popSelf();
}

void SettingsScreen::toggleLanguage()
{
    auto *settings = holder<SettingsCubit>();
    if (!settings) return;
    // Any code other than ar_SA switches to ar_SA, and ar_SA switches to en_US. The holder's
    // announcement of the new state rereads the values through the listener.
    settings->changeLanguage(m_uiLanguage == QLatin1String("ar_SA") ? QStringLiteral("en_US") : QStringLiteral("ar_SA"));
    // With no child in use the parent chose it, so a child's turn ends in it rather than in the
    // language of the pairing.
    auto *selected = holder<SelectedChildCubit>();
    if (!selected || !selected->state()->member) settings->rememberAsParentLanguage();
}

void SettingsScreen::checkUpdate() { UpdateService::checkFromButton(this); }

void SettingsScreen::confirmSignOut()
{
    // Ignores a second request while a confirmation is open or a sign-out is running.
    if (m_signingOut) return;
    m_signingOut = true;
    DetachedTask::start(signOut(this));
}

QCoro::Task<> SettingsScreen::signOut(QPointer<SettingsScreen> self)
{
    // The function is static and takes a QPointer because the screen may be destroyed while the
    // dialog waits.
    const bool yes = co_await ConfirmDialog::ask(self, i18n::tr(QStringLiteral("sign_out")),
                                                 i18n::tr(QStringLiteral("sign_out_confirm")));
    if (!self) co_return;
    // A declined dialog, or a page that is no longer shown, clears the guard. After a sign-out
    // goes ahead the guard stays set, since the page is replaced.
    if (!yes || !self->stillShown()) {
        self->m_signingOut = false;
        co_return;
    }
    // Started, not awaited: it reads the stored token at once, before the session below goes,
    // and its outcome does not matter.
    DetachedTask::start(DeviceApi().deactivateDevice());
    LocaleApi::clearDeviceSession();
    // The child goes with the account: the reminder gate and the usage reports must not go on
    // with a child of the account that left.
    if (auto *selected = holder<SelectedChildCubit>()) selected->clear();
    // The login route replaces every page on the stack.
    if (Navigator *nav = Navigator::of(self)) nav->replaceAllNamed(QString::fromLatin1(Routes::parentLogin));
}
