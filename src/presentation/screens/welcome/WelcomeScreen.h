#pragma once
#include "presentation/kit/FocusPage.h"
#include "presentation/screens/welcome/WelcomeFocus.h"
#include "repository/models/MotivationBadge.h"

#include <QList>
#include <QSet>
#include <memory>
#include <optional>

class BadgesRow;
class ConfettiLayer;
class CornerIconButton;
class KidAuthBackground;
class KidTapEffect;
class SoundPlayer;
class TileFlowLayout;
class WelcomeAppBar;
class WelcomeCircleButton;

// The child's home (route "/welcome"): the header with the child's rewards, birthday and time
// left, the feature circles the child may open, the badges, and the switch-child and exit
// corners. It pushes the feature pages over itself, so it stays below them: its screen-time
// countdown keeps running there, and when it ends it replaces every page with child selection,
// clears the child and gives the parent's language back. It never pops itself.
class WelcomeScreen final : public FocusPage {
    Q_OBJECT
public:
    static inline const QString kNavSound = QStringLiteral("sounds/pop.wav");
    static constexpr char32_t kSwitchChildIcon = 0xf500;
    static constexpr char32_t kExitIcon = 0xf2f5;
    static constexpr int kCircleGap = 28;
    static constexpr int kCornerInset = 8;
    static constexpr int kBadgeSideInset = 70;
    static constexpr int kBadgeBottomInset = 12;
    static constexpr int kTickMs = 1000;

    explicit WelcomeScreen(QWidget *parent = nullptr);
    ~WelcomeScreen() override;

    bool onPopRequested() override;
    void retranslate() override;

    // For tests and screenshots.
    const WelcomeFocus &focusModel() const { return m_focus; }
    const QSet<int> &hiddenFeatures() const { return m_hidden; }
    QList<int> visibleFeatures() const;
    // The current badges of the selected child, then the previous ones.
    QList<MotivationBadge> badges() const;
    std::optional<qint64> secondsLeft() const { return m_secondsLeft; }
    bool isCountdownRunning() const { return m_countdownRunning; }
    WelcomeAppBar *appBar() const { return m_appBar; }
    BadgesRow *badgesRow() const { return m_badgesRow; }
    CornerIconButton *switchChildButton() const { return m_switchChild; }
    CornerIconButton *exitButton() const { return m_exit; }
    QList<WelcomeCircleButton *> circles() const { return m_circles; }
    QList<KidTapEffect *> circleTaps() const { return m_circleTaps; }
    ConfettiLayer *confetti() const { return m_confetti; }

protected:
    bool onFocusKey(NavKey key) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    WelcomeFocus::Layout layout() const;
    void applyFocus(const WelcomeFocus &next);
    void refreshFocus();
    void refreshBadges();
    void placeOverlays();
    void playNavSound();
    void activate();
    void openFeature(int number);
    void switchChild();
    void confirmExit();
    void showBadge(int index);
    void scheduleTick(qint64 ms);
    void tickCountdown();
    void onTimeUp();
    // Still one of the navigator's pages (covered or not), not removed.
    bool mounted() const;

    WelcomeFocus m_focus;
    QSet<int> m_hidden;
    std::optional<qint64> m_secondsLeft;
    // When the turn ends, on the application clock: what is left is read from the clock at each
    // tick, so late or missed ticks (a busy or sleeping device) cannot stretch the child's time.
    qint64 m_deadlineMs = 0;
    bool m_countdownRunning = false;
    bool m_birthday = false;
    bool m_firstShow = true;
    std::unique_ptr<SoundPlayer> m_sound;

    KidAuthBackground *m_background = nullptr;
    WelcomeAppBar *m_appBar = nullptr;
    QWidget *m_grid = nullptr;
    TileFlowLayout *m_tiles = nullptr;
    QList<int> m_circleNumbers;
    QList<WelcomeCircleButton *> m_circles;
    QList<KidTapEffect *> m_circleTaps;
    BadgesRow *m_badgesRow = nullptr;
    CornerIconButton *m_switchChild = nullptr;
    CornerIconButton *m_exit = nullptr;
    ConfettiLayer *m_confetti = nullptr;
};
