#pragma once
#include "repository/models/FamilyMember.h"

#include <QString>
#include <QWidget>
#include <optional>

class ChildPromptAvatar;
class PinKeypad;
class QLabel;

// The PIN prompt of one child: the avatar, "enter the PIN for <name>", the refusal of the last
// PIN when there is one, and the keypad, which takes every key while the prompt is open.
class ChildPinPrompt final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;

    // `refused` starts the keypad in its error state without playing its feedback.
    ChildPinPrompt(const FamilyMember &child, bool refused, QWidget *parent = nullptr);

    qint64 childId() const { return m_childId; }
    PinKeypad *keypad() const { return m_keypad; }
    ChildPromptAvatar *avatar() const { return m_avatar; }
    // The refusal to show, already translated, or nothing; a new refusal plays the keypad's feedback.
    void setRefusal(const std::optional<QString> &message);
    void retranslate();

    QString titleText() const;
    // Empty while no refusal is shown.
    QString messageText() const;

Q_SIGNALS:
    void submitted(const QString &digits);
    void closed();
    // The keypad's focus moved onto or off its exit position.
    void exitLitChanged(bool lit);

private:
    qint64 m_childId = 0;
    QString m_childName;
    ChildPromptAvatar *m_avatar = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    PinKeypad *m_keypad = nullptr;
};
