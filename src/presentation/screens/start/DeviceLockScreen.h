#pragma once
#include "platform/ui/Page.h"

#include <QPixmap>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

class BackendBackgroundView;
class PinKeypad;
class QLabel;
class QScrollArea;

// The device lock: the device's four-digit lock PIN on the keypad, checked by the backend; the
// right PIN opens the TV hub alone. The page cannot be left any other way than by quitting.
class DeviceLockScreen final : public Page {
    Q_OBJECT
public:
    static constexpr int kErrorResetMs = 600;
    static constexpr int kLogoHeight = 110;
    static constexpr int kLogoTop = 20;
    static constexpr int kMaxContentWidth = 900;
    static constexpr int kPanelGap = 32;
    static constexpr int kAvatarSize = 120;
    static constexpr int kLabelWidth = 160;
    static constexpr char32_t kTvIcon = 0xf26c;

    explicit DeviceLockScreen(QWidget *parent = nullptr);
    ~DeviceLockScreen() override;

    bool onPopRequested() override;
    void retranslate() override;
    void onShownOnTop() override;

    // For tests and screenshots.
    PinKeypad *keypad() const { return m_keypad; }
    bool error() const { return m_error; }
    std::optional<QString> backgroundAddress() const;
    bool hasBackgroundPicture() const;
    QLabel *deviceLabel() const { return m_label; }
    // True while the TV icon stands in for the device's avatar.
    bool showsTvIcon() const { return m_avatarPicture.isNull(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Avatar;

    QWidget *buildDevicePanel();
    QCoro::Task<> onSubmit(QString pin);
    void confirmExit();
    void setError(bool error);
    void readDevice();
    void layoutChildren();
    // Inside the fixed left-to-right row, the two columns follow the interface's direction.
    void followDirection();
    QCoro::Task<> loadAvatar(QString url);

    bool m_error = false;
    bool m_firstShow = true;
    QString m_avatarUrl;
    QPixmap m_avatarPicture;

    BackendBackgroundView *m_background = nullptr;
    QLabel *m_logo = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_row = nullptr;
    QWidget *m_column = nullptr;
    QWidget *m_panel = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    PinKeypad *m_keypad = nullptr;
    Avatar *m_avatar = nullptr;
    QLabel *m_label = nullptr;
};
