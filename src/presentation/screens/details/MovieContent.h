#pragma once
#include "presentation/screens/details/DetailsPage.h"
#include "presentation/screens/details/MovieDetailsFocus.h"
#include "repository/models/ChannelMovie.h"
#include "repository/models/MovieDetail.h"

#include <optional>

class DetailsButton;

// A movie's details page, pushed without a name by the movie catalogue and the lists. It asks the
// IPTV server for the movie's details and shows the loading view, the error view with its retry,
// or the page: rotating backdrops, the poster, the title, four information rows, the buttons
// (play, the trailer when there is one, the favourite), the plot and the cast section. Play asks
// the resume question when the movie has saved progress, and the position the player closes with
// goes into the continue-watching list.
//
// A reply without its "movie_data" part still shows what it has; play is then dimmed and does
// nothing, since the stream address needs it.
class MovieContent final : public DetailsPage {
    Q_OBJECT
public:
    static constexpr int kScrollStep = 260;
    static constexpr int kScrollMs = 200;

    MovieContent(QString streamId, ChannelMovie movie, QWidget *parent = nullptr);
    ~MovieContent() override;

    // State, for tests.
    QString streamId() const { return m_streamId; }
    const ChannelMovie &movie() const { return m_movie; }
    DetailsView view() const { return m_focus.view; }
    const MovieDetailsFocus::Model &focus() const { return m_focus; }
    const std::optional<MovieDetail> &details() const { return m_details; }
    bool hasTrailer() const { return m_focus.hasTrailer; }
    int favouriteIndex() const { return MovieDetailsFocus::favouriteIndex(m_focus.hasTrailer); }
    bool canPlay() const;

    // Views, for tests and screenshots (null while not shown).
    DetailsButton *playButton() const { return m_play; }
    DetailsButton *trailerButton() const { return m_trailer; }
    void finishAnimations() override;

protected:
    void requestDetails() override;
    void forgetDetails() override;
    DetailsStatusFocus::Model statusFocus() const override { return statusPart(m_focus); }
    void setStatusFocus(const DetailsStatusFocus::Model &status) override { setStatusPart(m_focus, status); }
    bool onFocusKey(NavKey key) override;
    void refreshPageFocus() override;
    bool isFavouriteIn(const FavoritesState &state) const override;
    void clearPageViews() override;
    void retranslatePage() override;

private:
    void applyDetails(MovieDetail details);
    void onButtonPressed();
    void pressButton(int index);
    void toggleFavourite();
    void playMovie(const UserModel &user);
    void scrollBy(int delta);
    void buildPageView();

    QString m_streamId;
    ChannelMovie m_movie;
    MovieDetailsFocus::Model m_focus;
    std::optional<MovieDetail> m_details;

    DetailsButton *m_play = nullptr;
    DetailsButton *m_trailer = nullptr;
};
