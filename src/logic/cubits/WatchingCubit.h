#pragma once
#include "logic/StateHolder.h"
#include "repository/locale/WatchingLocale.h"
#include "repository/models/WatchingModel.h"

#include <QList>
#include <memory>

// Most recent first.
struct WatchingState {
    QList<WatchingModel> movies;
    QList<WatchingModel> series;
};

// The continue-watching movies and episodes of the stored IPTV user. Changes are applied,
// stored and emitted at once, as in FavoritesCubit, so overlapping changes are never lost.
class WatchingCubit final : public Cubit<WatchingState> {
    Q_OBJECT
public:
    explicit WatchingCubit(std::shared_ptr<WatchingLocale> locale, QObject *parent = nullptr);

    // Reads the movies, then the series, and emits them in one state.
    void initialData();
    // Records progress: the entry replaces any with the same stream id and goes in front.
    void addMovie(const WatchingModel &entry);
    void addSerie(const WatchingModel &entry);

private:
    std::shared_ptr<WatchingLocale> m_locale;
};
