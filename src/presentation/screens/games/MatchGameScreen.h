#pragma once
#include "presentation/kit/FocusPage.h"
#include "presentation/screens/games/MatchMessageCard.h"
#include "repository/models/KidGame.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

class ConfettiLayer;
class KeylessScrollArea;
class KidScreenAppBar;
class MatchCardView;
class QVariantAnimation;
class SoundPlayer;
class StatusView;

// The pair-matching game both games share: cards dealt face down in four columns, two turned per
// turn; a pair of equal values stays up (with the match sound), a wrong pair turns back after a
// while. A cleared stage drops confetti and asks for the next stage, which deals one pair more.
// The two games differ in what a card shows and in what they prepare before the first deal.
class MatchGameScreen : public FocusPage {
    Q_OBJECT
public:
    static constexpr int kMatchDelayMs = 500;
    static constexpr int kMismatchDelayMs = 900;
    static constexpr int kRetryDelayMs = 300;
    static constexpr int kTries = 3;
    static inline const QString kMatchSound = QStringLiteral("sounds/match.wav");

    struct Card {
        QString value; // the picture's address or the letter
        bool faceUp = false;
        bool matched = false;
    };

    ~MatchGameScreen() override;

    const KidGame &game() const { return m_game; }
    int stage() const { return m_stage; }
    const QList<Card> &cards() const { return m_cards; }
    const QList<int> &selected() const { return m_selected; }
    int focusIndex() const { return m_index; }
    bool isBusy() const { return m_busy; }
    bool isPlaying() const { return m_playing; }
    // The card back picture once it loaded.
    bool hasCardBack() const { return !m_cardBack.isNull(); }

    KidScreenAppBar *appBar() const { return m_appBar; }
    QString titleText() const;
    ConfettiLayer *confetti() const { return m_confetti; }
    // The open stage-cleared dialog, if any.
    MatchMessageCard *stageDialog() const { return m_dialog; }
    QList<MatchCardView *> cardViews() const { return m_views; }
    KeylessScrollArea *boardArea() const { return m_boardArea; }

    // A tap on the card at `position` (also what select does on the focused card).
    void tap(int position);

    void retranslate() override;

protected:
    MatchGameScreen(KidGame game, QWidget *parent);

    // The values the given stage pairs up.
    virtual QStringList valuesForStage(int stage) const = 0;
    // Fills a card view's shown side for `card`.
    virtual void showFace(MatchCardView *view, const Card &card) = 0;
    // The header's name part of the title alone (no stage) while this is true.
    virtual bool titleWithoutStage() const { return false; }

    // Deals the current stage and shows the board.
    void startStage();
    // Loads the card back with its three tries; the backs change once it is there.
    QCoro::Task<> loadCardBack();
    // The picture at `address` with three tries 300 ms apart; a null pixmap when all fail or the
    // screen went away meanwhile.
    static QCoro::Task<QPixmap> loadPicture(QPointer<MatchGameScreen> self, QString address);

    StatusView *body() const { return m_body; }
    void refreshTitle();
    void refreshCards();

    bool onFocusKey(NavKey key) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildViews();
    void layoutBoard();
    void resolveTurn();
    void onStageCleared();
    QCoro::Task<> showStageDialog();
    void nextStage();
    void moveFocus(int index);
    void scrollToFocus();

    KidGame m_game;
    int m_stage = 1;
    QList<Card> m_cards;
    QList<int> m_selected;
    int m_index = 0;
    bool m_busy = false;
    bool m_playing = false;
    QPixmap m_cardBack;
    bool m_cardBackBroken = false;

    std::unique_ptr<SoundPlayer> m_sound;
    KidScreenAppBar *m_appBar = nullptr;
    StatusView *m_body = nullptr;
    KeylessScrollArea *m_boardArea = nullptr;
    QWidget *m_board = nullptr;
    QList<MatchCardView *> m_views;
    ConfettiLayer *m_confetti = nullptr;
    QPointer<MatchMessageCard> m_dialog;
    QVariantAnimation *m_scroll = nullptr;
};
