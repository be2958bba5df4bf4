#pragma once
#include "presentation/screens/games/MatchGameScreen.h"

#include <QHash>


// The picture pair-matching game: it first downloads the game's pictures one after another (three
// tries each) and its card back, then deals. Without any picture it shows the unavailable view,
// from which only going back is possible.
class MemoryMatchScreen final : public MatchGameScreen {
    Q_OBJECT
public:
    explicit MemoryMatchScreen(KidGame game, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isUnavailable() const { return m_unavailable; }
    const QStringList &loadedUrls() const { return m_loadedUrls; }
    MatchMessageCard *unavailableView() const { return m_unavailableView; }

protected:
    QStringList valuesForStage(int stage) const override;
    void showFace(MatchCardView *view, const Card &card) override;
    bool titleWithoutStage() const override { return m_loading || m_unavailable; }

private:
    QCoro::Task<> prepare();

    bool m_loading = true;
    bool m_unavailable = false;
    QStringList m_loadedUrls;
    // Every picture for the life of the screen, so a turned card shows at once.
    QHash<QString, QPixmap> m_pictures;
    MatchMessageCard *m_unavailableView = nullptr;
};
