#pragma once
#include "presentation/screens/tv/SectionsScreen.h"
#include "repository/models/WatchingModel.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

// Continue-watching: the movies and the series episodes left part-way, from WatchingCubit, in
// grids of four with a progress bar each. OK asks whether to continue (when there is a position),
// plays the entry in the movie player and saves where it stopped. The sections of catalogues the
// current child may not reach are left out.
class WatchHistoryScreen final : public SectionsScreen {
    Q_OBJECT
public:
    enum SectionId { movies = 0, series = 1 };

    explicit WatchHistoryScreen(QWidget *parent = nullptr);

protected:
    QList<PosterTileData> entriesOf(int id) const override;
    void openEntry(int id, int index) override;

private:
    static QCoro::Task<> openPlayer(QPointer<WatchHistoryScreen> self, int id, WatchingModel entry);
    // A question or a player is open: a second OK meanwhile opens nothing more.
    bool m_opening = false;
};
