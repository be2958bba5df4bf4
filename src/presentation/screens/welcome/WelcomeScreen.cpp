/*
 * Builds the kid home page and routes remote keys, taps, the countdown and child changes through
 * it. The constructor reads the selected child once: its hidden features fix which circles exist,
 * and its remaining seconds set a deadline. Each key goes to WelcomeFocus::next with the current
 * layout, and the result is stored before refreshFocus marks the widgets. Badges follow every
 * SelectedChildCubit change. When the deadline passes, the child is cleared and the navigator
 * returns to child selection.
 */
#include "presentation/screens/welcome/WelcomeScreen.h"

#include "helpers/BirthdayDays.h"
#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/HiddenFeatures.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/cubits/SettingsCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "platform/core/Clock.h"
#include "platform/core/DetachedTask.h"
#include "platform/core/SoundPlayer.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "presentation/Routes.h"
#include "presentation/screens/welcome/BadgeLabelPopup.h"
#include "presentation/screens/welcome/BadgesRow.h"
#include "presentation/kit/ConfettiLayer.h"
#include "presentation/screens/welcome/WelcomeAppBar.h"
#include "presentation/screens/welcome/WelcomeCircleButton.h"
#include "presentation/screens/welcome/WelcomeFeature.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ConfirmExit.h"
#include "presentation/widgets/CornerIconButton.h"
#include "presentation/widgets/KidAuthBackground.h"
#include "presentation/widgets/KidTapEffect.h"
#include "presentation/widgets/TileFlowLayout.h"
#include "presentation/widgets/Toasts.h"

#include <algorithm>
#include <QTimer>
#include <QVBoxLayout>

namespace {
void makeTransparent(QWidget *w)
{
    // These containers never take keyboard focus, so keys reach the page, which has StrongFocus.
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setFocusPolicy(Qt::NoFocus);
}

std::optional<FamilyMember> currentChild()
{
    auto *cubit = holder<SelectedChildCubit>();
    // Without a registered cubit this behaves as if no child were selected.
    return cubit ? cubit->state()->member : std::nullopt;
}
} // namespace

WelcomeScreen::WelcomeScreen(QWidget *parent) : FocusPage(parent), m_sound(SoundPlayer::create())
{
    setFocusPolicy(Qt::StrongFocus);

    // The TV hub, reached from here, shows both lists.
    if (auto *c = holder<FavoritesCubit>()) c->initialData();
    if (auto *c = holder<WatchingCubit>()) c->initialData();

    // The child as entered: what it hides and its time limit stay as they were at this moment.
    const std::optional<FamilyMember> child = currentChild();
    // Fixed for the page's life: later changes to hidden features add or remove no circles.
    m_hidden = WelcomeFeature::hiddenNumbers(child ? HiddenFeatures::of(SelectedChildState{child}) : QStringList());
    // Initial focus depends on m_hidden, so it must follow the line above.
    m_focus = WelcomeFocus::initial(visibleFeatures());

    auto *content = new QWidget;
    makeTransparent(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(18, 10, 18, 10);
    column->setSpacing(0);
    m_appBar = new WelcomeAppBar(content);
    column->addWidget(m_appBar);
    column->addSpacing(16);
    column->addStretch(1);
    m_grid = new QWidget(content);
    makeTransparent(m_grid);
    m_tiles = new TileFlowLayout(m_grid);
    m_tiles->setPreferredPerLine(4);
    column->addWidget(m_grid);
    column->addStretch(1);
    m_background = new KidAuthBackground(content, this);

    for (const int number : visibleFeatures()) {
        const WelcomeFeature *f = WelcomeFeature::byNumber(number);
        auto *circle = new WelcomeCircleButton(i18n::tr(f->labelKey), f->icon, f->iconStyle, QColor::fromRgba(f->color));
        // A tap opens the feature at once: no sound, and the remote's focus stays where it was.
        auto *tap = new KidTapEffect(circle, [this, number] { openFeature(number); });
        // These three lists are filled together, so one index names the same feature in each;
        // refreshFocus and retranslate rely on that.
        m_circleNumbers << number;
        m_circles << circle;
        m_circleTaps << tap;
    }
    if (!m_circles.isEmpty()) {
        // Circles 28 px apart: the boxes' room beside the circle counts towards the gap. A box
        // widened by a long label keeps its labels apart instead.
        const QRect circle = m_circles.first()->circleRect();
        // Horizontally, the 2 × 14 px of room on the facing sides of two boxes is taken off.
        // Vertically, the space below one circle and the room above the next are taken off.
        m_tiles->setGaps(kCircleGap - 2 * WelcomeCircleButton::kRoom,
                         kCircleGap - (m_circles.first()->height() - circle.bottom() - 1) - circle.top());
    }
    for (KidTapEffect *tap : m_circleTaps) m_tiles->addWidget(tap);
    // With every feature hidden, the grid is hidden and focus starts on the switch-child corner.
    m_grid->setVisible(!m_circles.isEmpty());

    m_badgesRow = new BadgesRow(this);
    m_badgesRow->setOnTap([this](int index) { showBadge(index); });
    m_switchChild = new CornerIconButton(kSwitchChildIcon, Qt::black, [this] { switchChild(); });
    m_switchChild->setParent(this);
    m_exit = new CornerIconButton(kExitIcon, QColor::fromRgba(MyThemApp::kDismiss), [this] { confirmExit(); });
    m_exit->setParent(this);
    m_confetti = new ConfettiLayer(ConfettiLayer::birthday(), this);

    if (auto *cubit = holder<SelectedChildCubit>())
        cubit->listen(this, [this](const SelectedChildState &) { refreshBadges(); });
    refreshBadges();
    refreshFocus();

    if (child && child->sessionSecondsRemaining) {
        m_secondsLeft = *child->sessionSecondsRemaining;
        m_appBar->setSecondsLeft(m_secondsLeft);
        // A negative remainder counts as zero, so the first tick ends the turn.
        m_deadlineMs = Clock::nowMs() + std::max<qint64>(0, *m_secondsLeft) * 1000;
        m_countdownRunning = true;
        scheduleTick(kTickMs);
    }
    // Only a birthday today sets the flag that plays confetti on the first show.
    m_birthday = child && child->birthdate && daysUntilBirthday(*child->birthdate) == 0;
}

WelcomeScreen::~WelcomeScreen() = default;

QList<int> WelcomeScreen::visibleFeatures() const { return WelcomeFeature::visibleNumbers(m_hidden); }

QList<MotivationBadge> WelcomeScreen::badges() const
{
    const std::optional<FamilyMember> child = currentChild();
    return BadgesRow::badgesOf(child ? child->motivation : std::nullopt);
}

// Rebuilt on each key, so the badge count follows the child while the visible features stay fixed.
WelcomeFocus::Layout WelcomeScreen::layout() const { return {visibleFeatures(), int(badges().size())}; }

void WelcomeScreen::refreshBadges()
{
    const std::optional<FamilyMember> child = currentChild();
    m_badgesRow->setMotivation(child ? child->motivation : std::nullopt);
    const int count = m_badgesRow->count();
    // A badge focus past the new list's end goes back to the exit corner.
    if (m_focus.badge && *m_focus.badge >= count) {
        m_focus.badge.reset();
        m_focus.focused = WelcomeFocus::kExit;
    }
    m_badgesRow->setVisible(count > 0);
    refreshFocus();
    placeOverlays();
}

void WelcomeScreen::refreshFocus()
{
    for (int i = 0; i < m_circles.size(); ++i)
        m_circles[i]->setFocused(!m_focus.badge && m_focus.focused == m_circleNumbers[i]);
    m_badgesRow->setFocusedIndex(m_focus.badge);
    m_switchChild->setFocused(!m_focus.badge && m_focus.focused == WelcomeFocus::kSwitchChild);
    m_exit->setFocused(!m_focus.badge && m_focus.focused == WelcomeFocus::kExit);
}

void WelcomeScreen::applyFocus(const WelcomeFocus &next)
{
    m_focus = next;
    refreshFocus();
}

void WelcomeScreen::retranslate()
{
    for (int i = 0; i < m_circles.size(); ++i)
        m_circles[i]->setLabel(i18n::tr(WelcomeFeature::byNumber(m_circleNumbers[i])->labelKey));
    m_appBar->refresh();
    // New labels may change box widths, so the flow layout recomputes positions.
    m_tiles->invalidate();
}

void WelcomeScreen::placeOverlays()
{
    // Both corners keep their physical sides in either direction.
    const QRect circle = m_switchChild->circleRect();
    // Placed by the circle inside each button, so the visible circle, not the button's box, sits
    // kCornerInset from the edges.
    m_switchChild->move(kCornerInset - circle.left(), height() - kCornerInset - circle.bottom() - 1);
    m_exit->move(width() - kCornerInset - circle.right() - 1, height() - kCornerInset - circle.bottom() - 1);
    const QSize row = m_badgesRow->sizeHint();
    // The row is centred and no wider than the page minus both side insets; the width never goes
    // negative.
    const int room = std::max(0, width() - 2 * kBadgeSideInset);
    const int rowWidth = std::min(room, row.width());
    m_badgesRow->setGeometry((width() - rowWidth) / 2, height() - kBadgeBottomInset - row.height(), rowWidth, row.height());
    m_confetti->setGeometry(rect());
    m_badgesRow->raise();
    m_switchChild->raise();
    m_exit->raise();
    // The raise order puts confetti above the corners, and the corners above the badge row.
    m_confetti->raise();
}

void WelcomeScreen::resizeEvent(QResizeEvent *event)
{
    FocusPage::resizeEvent(event);
    m_background->setGeometry(rect());
    placeOverlays();
}

void WelcomeScreen::showEvent(QShowEvent *event)
{
    FocusPage::showEvent(event);
    if (!m_firstShow) return;
    m_firstShow = false;
    // After the first frame, when the home is still there.
    if (m_birthday)
        QTimer::singleShot(0, this, [this] {
            // The deferred call may run after the page has left the navigator; mounted() skips the
            // confetti then.
            if (mounted()) m_confetti->play();
        });
}

bool WelcomeScreen::mounted() const
{
    const Navigator *nav = Navigator::of(this);
    return nav && nav->holds(this);
}

bool WelcomeScreen::onFocusKey(NavKey key)
{
    const WelcomeFocus::Result r = WelcomeFocus::next(m_focus, key, layout());
    // Returning false lets the key travel on.
    if (r.action == WelcomeFocus::Action::PassOn) return false;
    applyFocus(r.focus);
    if (r.sound) playNavSound();
    switch (r.action) {
    case WelcomeFocus::Action::Activate: activate(); break;
    case WelcomeFocus::Action::ShowBadge:
        // next() asks for no sound on badge moves, so OK on a badge plays it here; activate()
        // plays its own.
        playNavSound();
        if (m_focus.badge) showBadge(*m_focus.badge);
        break;
    case WelcomeFocus::Action::Exit: confirmExit(); break;
    case WelcomeFocus::Action::Handled:
    case WelcomeFocus::Action::PassOn: break;
    }
    return true;
}

void WelcomeScreen::playNavSound()
{
    if (m_sound) m_sound->play(kNavSound);
}

void WelcomeScreen::activate()
{
    playNavSound();
    if (m_focus.focused == WelcomeFocus::kSwitchChild) switchChild();
    else if (m_focus.focused == WelcomeFocus::kExit) confirmExit();
    else openFeature(m_focus.focused);
}

void WelcomeScreen::openFeature(int number)
{
    // Taps reach here without going through next(), so this check still keeps a hidden feature
    // closed.
    if (m_hidden.contains(number)) return;
    const WelcomeFeature *f = WelcomeFeature::byNumber(number);
    if (!f) return;
    if (Navigator *nav = Navigator::of(this)) DetachedTask::start(nav->pushNamed(f->route));
}

void WelcomeScreen::switchChild()
{
    if (auto *cubit = holder<SelectedChildCubit>()) cubit->clear();
    if (auto *settings = holder<SettingsCubit>()) settings->restoreParentLanguage();
    if (Navigator *nav = Navigator::of(this)) nav->replaceAllNamed(QString::fromLatin1(Routes::childSelection));
}

void WelcomeScreen::confirmExit()
{
    // The question, or the "exit_not_allowed" warning for a child who may not close the app.
    DetachedTask::start(::confirmExit(this));
}

bool WelcomeScreen::onPopRequested()
{
    confirmExit();
    // Returning false keeps the page; the exit question decides instead.
    return false;
}

void WelcomeScreen::showBadge(int index)
{
    const QList<MotivationBadge> list = badges();
    // Checked against a fresh list, since the row may have changed since the tap.
    if (index < 0 || index >= list.size()) return;
    showBadgeLabel(this, list.at(index));
}

void WelcomeScreen::scheduleTick(qint64 ms)
{
    Clock::singleShot(std::chrono::milliseconds(ms), this, [this] { tickCountdown(); });
}

void WelcomeScreen::tickCountdown()
{
    if (!m_countdownRunning) return;
    if (!mounted()) {
        // While the navigator does not hold the page, the tick only re-arms itself. The deadline
        // keeps running, so the next tick after that shows the true remainder.
        scheduleTick(kTickMs);
        return;
    }
    const qint64 leftMs = m_deadlineMs - Clock::nowMs();
    if (leftMs > 0) {
        // Whole seconds, rounded up; the next tick comes when the shown second has run out.
        const qint64 seconds = (leftMs + 999) / 1000;
        m_secondsLeft = seconds;
        m_appBar->setSecondsLeft(m_secondsLeft);
        scheduleTick(leftMs - (seconds - 1) * 1000);
        return;
    }
    // This makes any tick still queued return at once.
    m_countdownRunning = false;
    m_secondsLeft = 0;
    m_appBar->setSecondsLeft(m_secondsLeft);
    // The header shows 00:00 for a frame before the turn ends.
    QTimer::singleShot(0, this, &WelcomeScreen::onTimeUp);
}

void WelcomeScreen::onTimeUp()
{
    // Ends the turn only while the navigator still holds the page.
    if (!mounted()) return;
    showWarningToast(this, i18n::tr(QStringLiteral("time_up_title")), i18n::tr(QStringLiteral("time_up_message")));
    if (auto *cubit = holder<SelectedChildCubit>()) cubit->clear();
    if (auto *settings = holder<SettingsCubit>()) settings->restoreParentLanguage();
    // Also takes away any activity page lying over the home.
    if (Navigator *nav = Navigator::of(this)) nav->replaceAllNamed(QString::fromLatin1(Routes::childSelection));
}
