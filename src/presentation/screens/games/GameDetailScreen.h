#pragma once
#include "presentation/kit/FocusPage.h"
#include "repository/models/KidGame.h"

#include <QPixmap>
#include <QPointer>

#include <qcoro/qcorotask.h>

class CardTallButton;
class KidScreenAppBar;
class QLabel;

// One game's page: its picture, name, description and the play button, which replaces this page
// with the game so that leaving the game returns to the games list.
class GameDetailScreen final : public FocusPage {
    Q_OBJECT
public:
    explicit GameDetailScreen(KidGame game, QWidget *parent = nullptr);

    const KidGame &game() const { return m_game; }
    bool isBackFocused() const { return m_backFocused; }
    KidScreenAppBar *appBar() const { return m_appBar; }
    CardTallButton *playButton() const { return m_play; }
    QString nameText() const;
    bool showsPicture() const { return !m_picture.isNull(); }

    // Opens the game, when it can be played.
    void play();
    // The game page the play button would open (nullptr when it does nothing).
    static Page *gameFor(const KidGame &game);

    void retranslate() override;

protected:
    bool onFocusKey(NavKey key) override;

private:
    static QCoro::Task<> loadPicture(QPointer<GameDetailScreen> self, QUrl url);
    void refreshFocus();
    void refreshCircle();
    void goBack();

    KidGame m_game;
    bool m_backFocused = false;
    QPixmap m_picture;
    KidScreenAppBar *m_appBar = nullptr;
    QLabel *m_circle = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_description = nullptr;
    CardTallButton *m_play = nullptr;
};
