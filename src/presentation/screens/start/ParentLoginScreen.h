#pragma once
#include "platform/ui/Page.h"
#include "presentation/screens/start/ParentLoginFocus.h"
#include "presentation/widgets/PinKeypad.h"

#include <qcoro/qcorotask.h>

#include <QPixmap>
#include <QString>
#include <memory>
#include <optional>

class ArcSpinner;
class CardTallButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVariantAnimation;
class QrCodeView;
class SoundPlayer;

// Device pairing: the parent types the six-character code from the service website into six
// boxes; the code goes to DeviceAuthBloc, and a success leaves for the device lock or the TV hub.
// A refused code shakes the boxes, turns them red and empties them half a second later. Beside
// the code, a QR code of the website's address.
class ParentLoginScreen final : public Page {
    Q_OBJECT
public:
    static constexpr int kCodeLength = 6;
    // The keypad's shake, on the code boxes.
    static constexpr int kShakeMs = PinKeypad::kShakeMs;
    static constexpr int kErrorResetMs = 500;
    static constexpr int kBoxWidth = 64;
    static constexpr int kBoxHeight = 80;
    static constexpr int kBoxMargin = 5;
    static constexpr int kCodeAreaWidth = kCodeLength * (kBoxWidth + 2 * kBoxMargin); // 444
    static constexpr int kMaxContentWidth = 900;
    static constexpr int kCardGap = 32;
    static inline const QString kDeviceName = QStringLiteral("Ruvo WIN App");
    static inline const QString kPopSound = QStringLiteral("sounds/pop.wav");

    explicit ParentLoginScreen(QWidget *parent = nullptr);
    ~ParentLoginScreen() override;

    // Upper case first, then only A-Z and 0-9, at most six of them.
    static QString sanitize(const QString &text);
    // The website address without its scheme, as printed under the QR code.
    static QString hostText(const QString &websiteUrl);

    bool onPopRequested() override;
    void retranslate() override;

    // For tests and screenshots.
    QString code() const { return m_code; }
    bool errorLook() const { return m_errorLook; }
    bool isSubmitting() const { return m_submitting; }
    bool isLoading() const { return m_loading; }
    bool codeFieldHasFocus() const;
    bool languageButtonHasFocus() const;
    qreal shakeOffset() const;
    std::optional<QString> backgroundAddress() const { return m_backgroundUrl; }
    bool hasBackgroundPicture() const { return !m_background.isNull(); }
    QLineEdit *codeField() const { return m_field; }
    CardTallButton *languageButton() const { return m_language; }
    QrCodeView *qrCode() const { return m_qr; }
    QWidget *codeArea() const;
    QWidget *pairingCard() const { return m_card; }
    QWidget *qrPanel() const { return m_qrPanel; }
    QLabel *titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class CodeBoxes;

    QWidget *buildPairingCard();
    QWidget *buildQrPanel();
    void onCodeChanged(const QString &text);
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
    QCoro::Task<> loadBackground();

    QString m_code;
    bool m_errorLook = false;
    bool m_submitting = false;
    bool m_loading = false;
    // Where the remote's keys are; the Qt focus follows it.
    Zone m_zone = Zone::None;
    bool m_firstShow = true;
    std::optional<QString> m_backgroundUrl;
    QPixmap m_background;
    QPixmap m_scaledBackground;

    std::unique_ptr<SoundPlayer> m_sound;
    QVariantAnimation *m_shake = nullptr;
    QLineEdit *m_field = nullptr;
    CodeBoxes *m_codeArea = nullptr;
    ArcSpinner *m_spinner = nullptr;
    CardTallButton *m_language = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_scanText = nullptr;
    QLabel *m_hostText = nullptr;
    QrCodeView *m_qr = nullptr;
    QWidget *m_card = nullptr;
    QWidget *m_qrPanel = nullptr;
    QWidget *m_row = nullptr;
    QScrollArea *m_scroll = nullptr;
};
