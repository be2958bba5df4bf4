#pragma once
#include "repository/models/FamilyMember.h"
#include "repository/models/MotivationReward.h"
#include "repository/models/MotivationSummary.h"

#include <QString>
#include <QWidget>
#include <optional>

class KidFloatyLogo;
class QHBoxLayout;
class WelcomePill;

// The top bar of the kid home: at the start side the child's chip, the reward pill, the birthday
// pill and the remaining screen time, at the end side the bobbing logo. A pill that does not
// apply is left out with its gap. It follows every change of the selected child; it has nothing
// to focus and handles no keys.
class WelcomeAppBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;
    static constexpr int kGap = 6;
    // At or below this many seconds the countdown turns red.
    static constexpr qint64 kLowSeconds = 300;
    static constexpr char32_t kChildIcon = 0xf1ae;
    static constexpr char32_t kGiftIcon = 0xf06b;
    static constexpr char32_t kClockIcon = 0xf017;
    static inline const QString kCake = QStringLiteral("🎂");

    explicit WelcomeAppBar(QWidget *parent = nullptr);

    // The kid home's remaining seconds; nothing when the child has no limit. Called at every tick
    // of the countdown, it also brings the birthday pill to today's date.
    void setSecondsLeft(std::optional<qint64> seconds);
    std::optional<qint64> secondsLeft() const { return m_secondsLeft; }

    // The next reward when there is one, else the current one.
    static std::optional<MotivationReward> shownReward(const MotivationSummary &motivation);
    static QString rewardText(const MotivationSummary &motivation);

    WelcomePill *childChip() const { return m_child; }
    WelcomePill *rewardPill() const { return m_reward; }
    WelcomePill *birthdayPill() const { return m_birthday; }
    WelcomePill *countdownChip() const { return m_countdown; }
    // Whether the birthday pill's place (with its gap) is kept; it may still draw nothing.
    bool birthdaySlotShown() const;
    KidFloatyLogo *logo() const { return m_logo; }

    // Reads the selected child again (also after a language change).
    void refresh();

private:
    void applyChild(const std::optional<FamilyMember> &member);
    // The birthday pill for the current child and today's date.
    void applyBirthday();

    std::optional<qint64> m_secondsLeft;
    std::optional<FamilyMember> m_member;
    WelcomePill *m_child = nullptr;
    WelcomePill *m_reward = nullptr;
    QWidget *m_birthdaySlot = nullptr;
    WelcomePill *m_birthday = nullptr;
    WelcomePill *m_countdown = nullptr;
    QList<QWidget *> m_gaps;
    KidFloatyLogo *m_logo = nullptr;
};
