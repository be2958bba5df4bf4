#pragma once
#include "presentation/kit/FocusPage.h"
#include "presentation/screens/settings/SettingsFocus.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

class ExpiryCountdown;
class InfoCard;
class InfoRow;
class KidScreenAppBar;
class QLabel;
class QVBoxLayout;
class SettingsAction;
class SettingsProfileRow;

// The settings page ("/settings", pushed by the TV hub): the paired account and device with the
// subscription's expiry and a live countdown, and three actions: the interface language, the
// update check and signing the device out, which deactivates it on the backend, clears the stored
// device session and the selected child, and opens pairing alone. Its values are read from the
// store afresh each time it is shown or rebuilt.
class SettingsScreen final : public FocusPage {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 480;
    static constexpr char32_t kGearIcon = 0xf013;
    static constexpr char32_t kCardIcon = 0xf2c2;
    static constexpr char32_t kTvIcon = 0xf26c;
    static constexpr char32_t kCalendarIcon = 0xf783;
    static constexpr char32_t kLanguageIcon = 0xf1ab;
    static constexpr char32_t kUpdateIcon = 0xf0ed;
    static constexpr char32_t kSignOutIcon = 0xf2f5;
    static inline const QString kVersion = QStringLiteral("v02.11");

    explicit SettingsScreen(QWidget *parent = nullptr);
    ~SettingsScreen() override;

    void retranslate() override;
    void onShownOnTop() override;

    // State and parts, for tests and screenshots.
    SettingsFocus::Model focusModel() const { return m_focus; }
    KidScreenAppBar *appBar() const { return m_appBar; }
    SettingsProfileRow *profileRow() const { return m_profile; }
    InfoRow *deviceRow() const { return m_deviceRow; }
    // Null while no expiry date is stored.
    InfoRow *expiryRow() const;
    ExpiryCountdown *countdown() const { return m_countdown; }
    SettingsAction *action(int index) const;
    QLabel *footer() const { return m_footer; }
    // Ends running look changes at once (screenshots).
    void finishAnimations();

protected:
    bool onFocusKey(NavKey key) override;
    void showEvent(QShowEvent *event) override;

private:
    void readValues();
    void refreshFocus();
    void closePage();
    void toggleLanguage();
    void checkUpdate();
    void confirmSignOut();
    static QCoro::Task<> signOut(QPointer<SettingsScreen> self);

    SettingsFocus::Model m_focus;
    bool m_firstShow = true;
    bool m_signingOut = false;
    // The interface language as the settings holder last announced it.
    QString m_uiLanguage;
    KidScreenAppBar *m_appBar = nullptr;
    InfoCard *m_card = nullptr;
    SettingsProfileRow *m_profile = nullptr;
    InfoRow *m_deviceRow = nullptr;
    InfoRow *m_expiryRow = nullptr;
    ExpiryCountdown *m_countdown = nullptr;
    SettingsAction *m_actions[SettingsFocus::kActions] = {};
    QLabel *m_footer = nullptr;
};
