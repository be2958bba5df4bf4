#pragma once
#include "presentation/kit/FocusPage.h"
#include "presentation/screens/start/PairingCodeField.h"
#include "presentation/screens/start/ParentLoginFocus.h"
#include "presentation/widgets/ShakeFeedback.h"

#include <QString>
#include <memory>
#include <optional>

class ArcSpinner;
class BackendBackgroundView;
class CardTallButton;
class PairingQrPanel;
class QLabel;
class QLineEdit;
class QScrollArea;
class QrCodeView;
class SoundPlayer;

// Device pairing: the parent types the six-character code from the service website into six
// boxes; the code goes to DeviceAuthBloc, and a success leaves for the device lock or the TV hub.
// A refused code shakes the boxes, turns them red and empties them half a second later. Beside
// the code, a QR code of the website's address.
class ParentLoginScreen final : public FocusPage {
    Q_OBJECT
public:
    static constexpr int kCodeLength = PairingCodeField::kLength;
    static constexpr int kShakeMs = ShakeFeedback::kDurationMs;
    static constexpr int kErrorResetMs = 500;
    static constexpr int kCodeAreaWidth = PairingCodeField::kBoxesWidth;
    static constexpr int kMaxContentWidth = 900;
    static constexpr int kCardGap = 32;
    static inline const QString kDeviceName = QStringLiteral("Ruvo WIN App");
    static inline const QString kPopSound = QStringLiteral("sounds/pop.wav");

    explicit ParentLoginScreen(QWidget *parent = nullptr);
    ~ParentLoginScreen() override;

    bool onPopRequested() override;
    void retranslate() override;

    // For tests and screenshots.
    QString code() const { return m_codeField->code(); }
    bool errorLook() const { return m_codeField->errorLook(); }
    bool isSubmitting() const { return m_submitting; }
    bool isLoading() const { return m_loading; }
    bool codeFieldHasFocus() const;
    // The remote's place by the focus model (the Qt focus follows it).
    ParentLoginFocus::Zone zone() const { return m_zone; }
    bool languageButtonHasFocus() const;
    qreal shakeOffset() const;
    std::optional<QString> backgroundAddress() const;
    bool hasBackgroundPicture() const;
    QLineEdit *codeField() const { return m_codeField->input(); }
    CardTallButton *languageButton() const { return m_language; }
    QrCodeView *qrCode() const;
    QWidget *codeArea() const { return m_codeField; }
    QWidget *pairingCard() const { return m_card; }
    QWidget *qrPanel() const;
    QLabel *titleLabel() const { return m_title; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool onFocusKey(NavKey key) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPairingCard();
    void onCodeEdited(const QString &code);
    void submit();
    void onPairingFailed();
    void onCodeFocusIn(Qt::FocusReason reason);
    void toggleLanguage();
    void confirmExit();
    using Zone = ParentLoginFocus::Zone;
    void focusCodeField();
    void setZone(Zone zone);
    void syncFocus(Qt::FocusReason reason);
    void refreshFocusLook();
    void followDirection();
    void refreshLanguageLabel();
    void layoutChildren();

    bool m_submitting = false;
    bool m_loading = false;
    // Where the remote's keys are; the Qt focus follows it.
    Zone m_zone = Zone::None;
    bool m_firstShow = true;

    std::unique_ptr<SoundPlayer> m_sound;
    BackendBackgroundView *m_background = nullptr;
    PairingCodeField *m_codeField = nullptr;
    ArcSpinner *m_spinner = nullptr;
    CardTallButton *m_language = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_card = nullptr;
    PairingQrPanel *m_qrPanel = nullptr;
    QWidget *m_row = nullptr;
    QScrollArea *m_scroll = nullptr;
};
