/*
 * Builds the kid home's header row and keeps it in step with the selected child. The constructor
 * lays out four chips, a stretch and the logo. Each chip after the first gets a fixed-width gap in
 * front of it. The constructor then subscribes so that each new SelectedChildCubit state runs
 * applyChild. applyChild fills the child and reward pills and always ends in setSecondsLeft, which
 * re-runs applyBirthday before drawing the countdown. m_gaps holds three spacers: index 0 before
 * the reward, 1 before the birthday slot and 2 before the countdown.
 */
#include "presentation/screens/welcome/WelcomeAppBar.h"

#include "helpers/BirthdayDays.h"
#include "helpers/CountdownText.h"
#include "helpers/LocalizedText.h"
#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "presentation/screens/welcome/WelcomePill.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidFloatyLogo.h"

#include <QHBoxLayout>
#include <QStackedLayout>

namespace {
// A transparent spacer kGap px wide. The row's spacing is zero, so these spacers are the only
// space between chips and can be hidden with the chip they precede.
QWidget *gap(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setFixedSize(WelcomeAppBar::kGap, 1);
    w->setAttribute(Qt::WA_TranslucentBackground);
    return w;
}
} // namespace

WelcomeAppBar::WelcomeAppBar(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    const QColor red = MyThemApp::primary();
    m_child = new WelcomePill(this);
    m_child->setIcon(kChildIcon, FaIcon::Style::Solid, red);
    m_reward = new WelcomePill(this);
    m_reward->setIcon(kGiftIcon, FaIcon::Style::Solid, red);
    // The birthday pill's place stays (with its gap) even when its text does not read as a date.
    m_birthdaySlot = new QWidget(this);
    m_birthdaySlot->setAttribute(Qt::WA_TranslucentBackground);
    auto *slot = new QHBoxLayout(m_birthdaySlot);
    slot->setContentsMargins(0, 0, 0, 0);
    m_birthday = new WelcomePill(m_birthdaySlot);
    m_birthday->setMarkText(kCake);
    slot->addWidget(m_birthday);
    m_countdown = new WelcomePill(this);
    m_countdown->setIcon(kClockIcon, FaIcon::Style::Solid, QColor::fromRgba(MyThemApp::kPillText));

    // The loop order fixes the gap indices used later: a gap is appended only before chips 1, 2
    // and 3.
    const QList<QWidget *> chips{m_child, m_reward, m_birthdaySlot, m_countdown};
    for (int i = 0; i < chips.size(); ++i) {
        if (i > 0) {
            QWidget *g = gap(this);
            m_gaps << g;
            row->addWidget(g, 0, Qt::AlignVCenter);
        }
        row->addWidget(chips[i], 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    m_logo = new KidFloatyLogo(kHeight, this);
    row->addWidget(m_logo, 0, Qt::AlignVCenter);

    if (auto *cubit = holder<SelectedChildCubit>())
        cubit->listen(this, [this](const SelectedChildState &state) { applyChild(state.member); });
    // m_gaps must already be filled, since applyChild indexes all three gaps. Without a cubit the
    // bar starts empty and the countdown stays hidden because m_secondsLeft is still empty.
    refresh();
}

void WelcomeAppBar::refresh()
{
    auto *cubit = holder<SelectedChildCubit>();
    applyChild(cubit ? cubit->state()->member : std::nullopt);
}

std::optional<MotivationReward> WelcomeAppBar::shownReward(const MotivationSummary &motivation)
{
    return motivation.nextReward ? motivation.nextReward : motivation.currentReward;
}

QString WelcomeAppBar::rewardText(const MotivationSummary &motivation)
{
    // A pending next reward wins: its text is the remaining points, or 0 when the count is
    // missing. Otherwise the current reward's name is given in the active language, and with no
    // reward at all the text is empty.
    if (motivation.nextReward)
        return i18n::tr(QStringLiteral("points_to_next_reward"),
                        {{QStringLiteral("count"), QString::number(motivation.nextReward->pointsRemaining.value_or(0))}});
    if (!motivation.currentReward) return QString();
    return localizedText(motivation.currentReward->nameAr.value_or(QString()),
                         motivation.currentReward->nameEn.value_or(QString()));
}

// Reads the slot's own hidden flag rather than isVisible, so the answer holds even while the bar
// itself is not shown.
bool WelcomeAppBar::birthdaySlotShown() const { return !m_birthdaySlot->isHidden(); }

void WelcomeAppBar::applyChild(const std::optional<FamilyMember> &member)
{
    m_member = member;
    m_child->setText(member ? member->name : QString());
    m_child->setPictureUrl(member && member->avatarUrl ? QUrl(*member->avatarUrl) : QUrl());

    const bool hasMotivation = member && member->motivation;
    // The reward pill shows only when the member has a motivation summary; its old text is left
    // untouched while it is hidden.
    m_reward->setVisible(hasMotivation);
    if (hasMotivation) {
        const std::optional<MotivationReward> reward = shownReward(*member->motivation);
        m_reward->setText(rewardText(*member->motivation));
        m_reward->setPictureUrl(reward && reward->imageUrl ? QUrl(*reward->imageUrl) : QUrl());
    }

    // Each gap goes with the chip after it.
    m_gaps[0]->setVisible(hasMotivation);
    // Re-applies the stored seconds so the birthday pill follows the new member; the countdown
    // value itself does not change.
    setSecondsLeft(m_secondsLeft);
}

void WelcomeAppBar::applyBirthday()
{
    const bool hasBirthdate = m_member && m_member->birthdate;
    m_birthdaySlot->setVisible(hasBirthdate);
    m_gaps[1]->setVisible(hasBirthdate);
    // The slot and its gap follow only whether a birthdate exists. The pill inside is hidden when
    // daysUntilBirthday returns nothing, which leaves an empty slot.
    const std::optional<int> days = hasBirthdate ? daysUntilBirthday(*m_member->birthdate) : std::nullopt;
    m_birthday->setVisible(days.has_value());
    if (!days) return;
    // Zero days means today, which gets the birthday fill and the greeting. Any other count, for
    // example 12, shows days_to_birthday with count 12 on white.
    const bool today = *days == 0;
    m_birthday->setFill(today ? QColor::fromRgba(MyThemApp::kBirthdayFill) : QColor(Qt::white));
    m_birthday->setText(today ? i18n::tr(QStringLiteral("happy_birthday"))
                              : i18n::tr(QStringLiteral("days_to_birthday"),
                                         {{QStringLiteral("count"), QString::number(*days)}}));
}

void WelcomeAppBar::setSecondsLeft(std::optional<qint64> seconds)
{
    // The day count comes from today's date at every redraw, and the countdown's ticks are the
    // redraws that carry the home past midnight.
    applyBirthday();
    m_secondsLeft = seconds;
    m_countdown->setVisible(seconds.has_value());
    m_gaps[2]->setVisible(seconds.has_value());
    if (!seconds) return;
    // With kLowSeconds at 300, a value of 300 switches to the danger fill with white icon and
    // text. A value of 301 keeps the white fill and the pill text colour.
    const bool low = *seconds <= kLowSeconds;
    const QColor content = low ? QColor(Qt::white) : QColor::fromRgba(MyThemApp::kPillText);
    m_countdown->setFill(low ? MyThemApp::danger() : QColor(Qt::white));
    m_countdown->setContentColor(content);
    m_countdown->setIcon(kClockIcon, FaIcon::Style::Solid, content);
    m_countdown->setText(formatCountdown(*seconds));
}
