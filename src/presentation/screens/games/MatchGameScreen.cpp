/*
 * Runs the pair-matching game both variants share. startStage asks the subclass for the stage's
 * values, doubles and shuffles them into m_cards, builds one MatchCardView per card and lays them
 * out four to a row in a scroll area. Taps and the remote's OK both go through tap. tap turns a
 * card and, on the second card of a turn, sets m_busy and resolves the pair after a delay; m_busy
 * blocks taps and keys until then. Matching every card plays confetti and opens a dialog whose
 * confirm raises m_stage and deals again. m_cards holds the game state, and refreshCards redraws
 * the views from it.
 */
#include "presentation/screens/games/MatchGameScreen.h"

#include "helpers/LocalizedText.h"
#include "helpers/Translator.h"
#include "platform/core/Clock.h"
#include "platform/core/DetachedTask.h"
#include "platform/core/SoundPlayer.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "presentation/kit/ConfettiLayer.h"
#include "presentation/kit/StatusView.h"
#include "presentation/screens/games/GameIcons.h"
#include "presentation/screens/games/MatchBoardFocus.h"
#include "presentation/screens/games/MatchCardView.h"
#include "presentation/screens/games/MatchDeck.h"
#include "presentation/screens/games/MatchMessageCard.h"
#include "presentation/widgets/KeylessScrollArea.h"
#include "presentation/widgets/KidAuthBackground.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {
constexpr int kColumns = 4;
constexpr int kSpacing = 16;
constexpr int kInset = 24;
constexpr int kMaxWidth = 720;
constexpr qreal kAspect = 0.68; // width over height
constexpr int kGlow = 8;        // room each card view keeps around its card for the glow

void makeTransparent(QWidget *w)
{
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setFocusPolicy(Qt::NoFocus);
}
} // namespace

MatchGameScreen::MatchGameScreen(KidGame game, QWidget *parent)
    : FocusPage(parent), m_game(std::move(game)), m_sound(SoundPlayer::create())
{
    setFocusPolicy(Qt::StrongFocus);
    auto *content = new QWidget;
    makeTransparent(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_appBar = new KidScreenAppBar(content);
    m_appBar->setIcon(GameIcons::kPuzzle);
    m_appBar->setOnBack([this] { popSelf(); });
    m_appBar->setBackFocused(false);
    column->addWidget(m_appBar);

    m_body = new StatusView(content);
    makeTransparent(m_body);
    column->addWidget(m_body, 1);

    m_boardArea = new KeylessScrollArea(m_body);
    m_boardArea->setFrameShape(QFrame::NoFrame);
    // layoutBoard sizes the board itself, so it can grow taller than the viewport and scroll.
    m_boardArea->setWidgetResizable(false);
    m_boardArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bars hidden, scrolling happens only through scrollToFocus setting the bar's value.
    m_boardArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_boardArea->setFocusPolicy(Qt::NoFocus);
    m_boardArea->viewport()->setAutoFillBackground(false);
    m_boardArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_board = new QWidget;
    makeTransparent(m_board);
    m_boardArea->setWidget(m_board);
    // The board follows the room it has: the area is sized only once it shows, which for the
    // picture game is after the page itself was sized (its pictures come first).
    m_boardArea->viewport()->installEventFilter(this);
    m_board->setAutoFillBackground(false);
    m_body->setContent(m_boardArea);
    m_body->setPhase(StatusView::Phase::Content);

    auto *background = new KidAuthBackground(content, this);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(background);

    // Over everything, never taking input.
    m_confetti = new ConfettiLayer(ConfettiLayer::matchWon(), this);

    // Eases the bar over 150 ms from its current value to the target scrollToFocus sets.
    m_scroll = new QVariantAnimation(this);
    m_scroll->setDuration(150);
    m_scroll->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { m_boardArea->verticalScrollBar()->setValue(v.toInt()); });
}

MatchGameScreen::~MatchGameScreen() = default;

QString MatchGameScreen::titleText() const { return m_appBar->titleLabel()->text(); }

void MatchGameScreen::refreshTitle()
{
    const QString name = localizedText(m_game.nameAr, m_game.nameEn);
    if (titleWithoutStage()) {
        m_appBar->setTitle(name);
        return;
    }
    // At stage 3 the title is the name, a dash and the translated stage_number text with number 3.
    const QString stage =
        i18n::tr(QStringLiteral("stage_number"), {{QStringLiteral("number"), QString::number(m_stage)}});
    m_appBar->setTitle(name + QStringLiteral(" — ") + stage);
}

void MatchGameScreen::retranslate()
{
    refreshTitle();
    // m_dialog is a QPointer, so a dialog already deleted is skipped.
    if (m_dialog) m_dialog->retranslate();
}

void MatchGameScreen::startStage()
{
    const QStringList deck = MatchDeck::shuffledPairs(valuesForStage(m_stage));
    m_cards.clear();
    // Every card is dealt face down and unmatched.
    for (const QString &value : deck) m_cards.append(Card{value, false, false});
    m_selected.clear();
    m_index = 0;
    // Clearing m_selected and m_busy drops any half-finished turn of the previous board.
    m_busy = false;
    m_playing = true;
    buildViews();
    refreshTitle();
    m_body->setPhase(StatusView::Phase::Content);
    // The new board starts at its top, with focus on card 0.
    m_boardArea->verticalScrollBar()->setValue(0);
}

void MatchGameScreen::buildViews()
{
    // The old views are deleted first, so after this m_views and m_cards have the same length.
    qDeleteAll(m_views);
    m_views.clear();
    for (int i = 0; i < m_cards.size(); ++i) {
        auto *view = new MatchCardView([this, i] { tap(i); }, m_board);
        m_views.append(view);
        view->show();
    }
    // Layout runs before refresh so each view has its final geometry when it is drawn.
    layoutBoard();
    refreshCards();
}

void MatchGameScreen::refreshCards()
{
    for (int i = 0; i < m_views.size() && i < m_cards.size(); ++i) {
        MatchCardView *view = m_views[i];
        showFace(view, m_cards[i]);
        // The back is set again on every refresh, so a back that loads later reaches every card.
        view->setBack(m_cardBack, m_cardBackBroken);
        view->setState(m_cards[i].faceUp, m_cards[i].matched);
        view->setFocused(i == m_index);
    }
}

void MatchGameScreen::layoutBoard()
{
    // With a 720 px viewport, the card width is (720−48−48)/4 = 156 and the height is
    // round(156/0.68) = 229; 8 cards make 2 rows, so height = 48+458+16 = 522.
    const int available = m_boardArea->viewport()->width();
    const int width = std::min(available, kMaxWidth);
    const int cardWidth = std::max(1, (width - 2 * kInset - (kColumns - 1) * kSpacing) / kColumns);
    const int cardHeight = qRound(cardWidth / kAspect);
    const int rows = (int(m_views.size()) + kColumns - 1) / kColumns;
    const int height = 2 * kInset + rows * cardHeight + std::max(0, rows - 1) * kSpacing;
    // The board is at least as tall as the viewport, so a short board can be centred vertically.
    const int boardHeight = std::max(height, m_boardArea->viewport()->height());
    m_board->resize(available, boardHeight);
    // Centred both ways when it fits; from the top when it scrolls.
    const int left = (available - width) / 2 + kInset;
    const int top = std::max(0, (boardHeight - height) / 2) + kInset;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < m_views.size(); ++i) {
        // In right-to-left layouts the columns are mirrored, so index order follows reading order
        // as the normalised keys expect.
        const int col = rtl ? kColumns - 1 - i % kColumns : i % kColumns;
        const int row = i / kColumns;
        const QRect card(left + col * (cardWidth + kSpacing), top + row * (cardHeight + kSpacing), cardWidth,
                         cardHeight);
        // Each view grows by kGlow on every side for its glow; this must equal MatchCardView's
        // kGlow for the card to fill the computed rect.
        m_views[i]->setGeometry(card.adjusted(-kGlow, -kGlow, kGlow, kGlow));
    }
}

void MatchGameScreen::tap(int position)
{
    // Taps during a pending turn and positions outside the deck are ignored.
    if (m_busy || position < 0 || position >= m_cards.size()) return;
    Card &card = m_cards[position];
    // A face-up or matched card cannot be chosen again, so a turn always has two distinct cards.
    if (card.faceUp || card.matched) return;
    card.faceUp = true;
    m_selected.append(position);
    refreshCards();
    if (m_selected.size() < 2) return;
    // m_busy stays set until the delayed step in resolveTurn clears it.
    m_busy = true;
    resolveTurn();
}

void MatchGameScreen::resolveTurn()
{
    const int a = m_selected.at(0);
    const int b = m_selected.at(1);
    // Equal values match; with repeated pictures, any two cards of the same value count.
    if (m_cards[a].value == m_cards[b].value) {
        // The sound plays at once; the cards are marked matched only after kMatchDelayMs.
        if (m_sound) m_sound->play(kMatchSound);
        Clock::singleShot(std::chrono::milliseconds(kMatchDelayMs), this, [this, a, b] {
            m_cards[a].matched = true;
            m_cards[b].matched = true;
            m_selected.clear();
            m_busy = false;
            refreshCards();
            // Checked after each match: the stage is cleared once every card is matched.
            if (std::all_of(m_cards.cbegin(), m_cards.cend(), [](const Card &c) { return c.matched; }))
                onStageCleared();
        });
        return;
    }
    // A mismatch leaves both cards up for kMismatchDelayMs, then turns them down.
    Clock::singleShot(std::chrono::milliseconds(kMismatchDelayMs), this, [this, a, b] {
        m_cards[a].faceUp = false;
        m_cards[b].faceUp = false;
        m_selected.clear();
        m_busy = false;
        refreshCards();
    });
}

void MatchGameScreen::onStageCleared()
{
    // The confetti covers the whole screen at its current size.
    m_confetti->setGeometry(rect());
    m_confetti->play();
    DetachedTask::start(showStageDialog());
}

QCoro::Task<> MatchGameScreen::showStageDialog()
{
    Navigator *nav = Navigator::of(this);
    if (!nav) co_return;
    // The coroutine may outlive the screen while the dialog is open, so self is checked after
    // resuming.
    QPointer<MatchGameScreen> self(this);
    // The callback closes the dialog with result true, and true is what moves on to the next
    // stage.
    auto *dialog = new MatchMessageCard(MatchMessageCard::Kind::StageCleared, [self] {
        if (!self || !self->m_dialog) return;
        if (Navigator *n = Navigator::of(self)) n->closeDialog(self->m_dialog, true);
    });
    m_dialog = dialog;
    DialogOptions options;
    // A tap outside does not close the dialog.
    options.barrierDismissible = false;
    const QVariant result = co_await nav->showDialog(dialog, options);
    if (!self) co_return;
    self->m_dialog = nullptr;
    // Only the pill goes on to the next stage; a dialog closed otherwise leaves the board done.
    if (result.toBool()) self->nextStage();
}

void MatchGameScreen::nextStage()
{
    // The stage only grows; the subclass maps it to its count of values.
    ++m_stage;
    startStage();
}

void MatchGameScreen::moveFocus(int index)
{
    // An unchanged index causes no refresh or scroll.
    if (index == m_index) return;
    m_index = index;
    refreshCards();
    // After the frame that shows the new focus, so the card's place is final.
    QPointer<MatchGameScreen> self(this);
    // Deferred by a zero timer; self guards against the screen being deleted before it runs.
    QTimer::singleShot(0, this, [self] {
        if (self) self->scrollToFocus();
    });
}

void MatchGameScreen::scrollToFocus()
{
    if (m_index < 0 || m_index >= m_views.size()) return;
    const QRect card = m_views[m_index]->geometry();
    QScrollBar *bar = m_boardArea->verticalScrollBar();
    // Puts the card's centre mid-viewport, clamped to the scroll range: a card centred at y=900 in
    // a 600 px viewport gives 600 if the range allows.
    const int target = std::clamp(card.center().y() - m_boardArea->viewport()->height() / 2, bar->minimum(), bar->maximum());
    // Stopping first lets quick key presses retarget from wherever the scroll is now.
    m_scroll->stop();
    m_scroll->setStartValue(bar->value());
    m_scroll->setEndValue(target);
    m_scroll->start();
}

bool MatchGameScreen::onFocusKey(NavKey key)
{
    // Also while preparing and when nothing could be dealt: the board is empty then, so the arrows
    // and OK are taken without effect and back leaves.
    const MatchBoardFocus::Result r = MatchBoardFocus::next(m_index, int(m_cards.size()), m_busy, key);
    switch (r.action) {
    case MatchBoardFocus::Action::PassOn: return false;
    // Handled also covers keys that stop at an edge and every key while busy; moveFocus ignores an
    // unchanged index.
    case MatchBoardFocus::Action::Handled: moveFocus(r.index); return true;
    // OK goes through tap, so the same busy and face-up checks apply.
    case MatchBoardFocus::Action::Turn: tap(m_index); return true;
    case MatchBoardFocus::Action::Back: popSelf(); return true;
    }
    // Reached only for a value outside the enum.
    return false;
}

void MatchGameScreen::resizeEvent(QResizeEvent *event)
{
    // The confetti follows the page size and is raised back on top; the board layout waits one
    // event-loop turn so the viewport has its new size.
    FocusPage::resizeEvent(event);
    m_confetti->setGeometry(rect());
    m_confetti->raise();
    QTimer::singleShot(0, this, [this] { layoutBoard(); });
}

bool MatchGameScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport's own resize lays the board out at once, since it can arrive after the page's
    // resize.
    if (event->type() == QEvent::Resize && watched == m_boardArea->viewport()) layoutBoard();
    return FocusPage::eventFilter(watched, event);
}

void MatchGameScreen::changeEvent(QEvent *event)
{
    FocusPage::changeEvent(event);
    // The mirrored columns need a new layout when the direction changes.
    if (event->type() == QEvent::LayoutDirectionChange) layoutBoard();
}

QCoro::Task<QPixmap> MatchGameScreen::loadPicture(QPointer<MatchGameScreen> self, QString address)
{
    // attempt counts from 0, so with kTries 3 there are at most three loads and two delays between
    // them.
    for (int attempt = 0;; ++attempt) {
        // Checked before every try, since the screen may be gone after the delay.
        if (!self) co_return QPixmap();
        const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(address), self.data());
        if (!picture.isNull()) co_return picture;
        if (attempt + 1 >= kTries) co_return QPixmap();
        co_await Clock::delay(std::chrono::milliseconds(kRetryDelayMs));
    }
}

QCoro::Task<> MatchGameScreen::loadCardBack()
{
    // A game without a card back address keeps the question-mark back.
    if (!m_game.cardBackImageUrl) co_return;
    QPointer<MatchGameScreen> self(this);
    const QPixmap back = co_await loadPicture(self, *m_game.cardBackImageUrl);
    // A failed load leaves the current back unchanged.
    if (!self || back.isNull()) co_return;
    self->m_cardBack = back;
    // refreshCards hands the new back to every view.
    self->refreshCards();
}
