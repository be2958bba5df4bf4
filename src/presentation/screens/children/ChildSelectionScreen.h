#pragma once
#include "logic/blocs/FamilyMemberEntryBloc.h"
#include "logic/blocs/FamilyMembersBloc.h"
#include "presentation/kit/FocusPage.h"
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
class ChildPinPrompt;
class FamilyMemberEntryBloc;
class FamilyMembersBloc;
class KidAuthBackground;
class PinKeypad;
class QLabel;
class QScrollArea;
class QStackedLayout;
class SoundPlayer;
class TileFlowLayout;

// The door of the child area: lists the account's children, asks for a child's PIN when its
// profile has one, enters the child through the backend and opens the kid home with that child
// selected. It also offers the log-out of the parent account on this device.
class ChildSelectionScreen final : public FocusPage {
    Q_OBJECT
public:
    static constexpr int kCornerMargin = 12;
    static constexpr int kButtonHeight = 40;
    static constexpr int kButtonFontSize = 16;
    static constexpr int kTileSpacing = 24;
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
    PinKeypad *keypad() const;
    QString statusText() const;
    QString promptTitleText() const;
    // Empty while no refusal is shown in the prompt.
    QString promptMessageText() const;

protected:
    bool onFocusKey(NavKey key) override;
    bool takesKeys() const override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void onMembersState(const FamilyMembersState &state);
    void onEntryState(const FamilyMemberEntryState &state);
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
    void showRefusal();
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
    // The holder's last state was a list (a new load shows the spinner again).
    bool m_listShown = false;
    // The list's failure message while the list failed to load.
    std::optional<QString> m_membersFailure;
    // The last refusal of a PIN entry (a key or the backend's text), while one stands.
    std::optional<QString> m_refusal;
    std::unique_ptr<SoundPlayer> m_sound;

    KidAuthBackground *m_background = nullptr;
    QStackedLayout *m_body = nullptr;
    ArcSpinner *m_spinner = nullptr;
    QWidget *m_statusBox = nullptr;
    QLabel *m_status = nullptr; // the failure and the empty-list texts
    QString m_statusKey;
    QScrollArea *m_gridArea = nullptr;
    QLabel *m_heading = nullptr;
    TileFlowLayout *m_tiles = nullptr;
    QList<ChildAvatar *> m_avatars;
    QWidget *m_promptArea = nullptr;
    QPointer<ChildPinPrompt> m_prompt;
    CardTallButton *m_logOut = nullptr;
    CardTallButton *m_back = nullptr;
};
