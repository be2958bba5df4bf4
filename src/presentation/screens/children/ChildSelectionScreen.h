#pragma once
#include "platform/ui/Page.h"
#include "repository/models/FamilyMember.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ArcSpinner;
class CardTallButton;
class ChildAvatar;
class FamilyMemberEntryBloc;
class FamilyMembersBloc;
class KidAuthBackground;
class PinKeypad;
class QLabel;
class QScrollArea;
class QStackedLayout;
class SoundPlayer;

// The door of the child area: lists the account's children, asks for a child's PIN when its
// profile has one, enters the child through the backend and opens the kid home with that child
// selected. It also offers the log-out of the parent account on this device.
class ChildSelectionScreen final : public Page {
    Q_OBJECT
public:
    static constexpr int kCornerMargin = 12;
    static constexpr int kButtonHeight = 40;
    static constexpr int kButtonFontSize = 16;
    static constexpr int kTileSpacing = 24;
    static constexpr int kPromptMaxWidth = 420;
    static constexpr int kPromptAvatar = 68;
    static constexpr char32_t kSignOutIcon = 0xf2f5;
    static constexpr char32_t kArrowLeftIcon = 0xf060;
    static constexpr char32_t kArrowRightIcon = 0xf061;
    static inline const QString kNavSound = QStringLiteral("sounds/pop.wav");

    explicit ChildSelectionScreen(QWidget *parent = nullptr);
    ~ChildSelectionScreen() override;

    void retranslate() override;

    // The backend's texts as they came; the two failure keys of the holders translated.
    static QString displayMessage(const QString &text);

    // What the screen shows now, for checks: "spinner", "failed", "empty", "grid" or "prompt".
    QString bodyName() const;
    int focusIndex() const { return m_focusIndex; }
    std::optional<qint64> promptChild() const { return m_promptChild; }
    bool isBackLit() const { return m_backLit; }
    bool isLoaded() const { return m_loaded; }
    const QList<FamilyMember> &children() const { return m_children; }
    QList<ChildAvatar *> avatars() const { return m_avatars; }
    CardTallButton *logOutButton() const { return m_logOut; }
    CardTallButton *backButton() const { return m_back; }
    PinKeypad *keypad() const { return m_keypad; }
    QString headingText() const;
    QString statusText() const;
    QString promptTitleText() const;
    // Empty while no refusal is shown in the prompt.
    QString promptMessageText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class PromptAvatar;
    class TileWrap;

    void onMembersState();
    void onEntryState();
    void moveFocus(int index);
    void playNavSound();
    void tapChild(const FamilyMember &child);
    void confirmLogOut();
    static QCoro::Task<> askLogOut(QPointer<ChildSelectionScreen> self);
    void openPinPrompt(const FamilyMember &child);
    void closePinPrompt();
    void dropPrompt();
    void buildGrid(const QList<FamilyMember> &list);
    void rebuild();
    void refreshPrompt();
    void refreshFocus();
    void refreshTexts();
    QString statusString() const;
    void placeCornerButtons();
    const FamilyMember *childById(qint64 id) const;

    FamilyMembersBloc *m_members = nullptr;
    FamilyMemberEntryBloc *m_entry = nullptr;

    std::optional<qint64> m_promptChild;
    int m_focusIndex = 0;
    bool m_backLit = false;
    bool m_loaded = false;
    bool m_askingLogOut = false;
    QList<FamilyMember> m_children;
    std::unique_ptr<SoundPlayer> m_sound;

    KidAuthBackground *m_background = nullptr;
    QStackedLayout *m_body = nullptr;
    ArcSpinner *m_spinner = nullptr;
    QWidget *m_statusBox = nullptr;
    QLabel *m_status = nullptr; // the failure and the empty-list texts
    QString m_statusKey;
    QScrollArea *m_gridArea = nullptr;
    QLabel *m_heading = nullptr;
    TileWrap *m_wrap = nullptr;
    QList<ChildAvatar *> m_avatars;
    QWidget *m_promptArea = nullptr;
    QPointer<QWidget> m_prompt;
    PromptAvatar *m_promptAvatar = nullptr;
    QLabel *m_promptTitle = nullptr;
    QLabel *m_promptMessage = nullptr;
    PinKeypad *m_keypad = nullptr; // inside m_prompt
    CardTallButton *m_logOut = nullptr;
    CardTallButton *m_back = nullptr;
};
