#pragma once
#include "presentation/screens/tv/SectionsScreen.h"

// The favourites ("/favourite"): the current IPTV user's favourite channels (a list), movies and
// series (grids of five), from FavoritesCubit. A channel plays in the live player; a movie or a
// series opens its details. The sections of catalogues the current child may not reach are left out.
class FavouriteScreen final : public SectionsScreen {
    Q_OBJECT
public:
    enum SectionId { channels = 0, movies = 1, series = 2 };

    explicit FavouriteScreen(QWidget *parent = nullptr);

protected:
    QList<PosterTileData> entriesOf(int id) const override;
    bool contentAvailable() const override;
    void openEntry(int id, int index) override;
};
