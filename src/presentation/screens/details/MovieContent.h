#pragma once
#include "platform/ui/Page.h"
#include "presentation/screens/details/MovieDetailsFocus.h"
#include "repository/models/ChannelMovie.h"
#include "repository/models/MovieDetail.h"
#include "repository/models/TmdbCredits.h"
#include "repository/models/UserModel.h"

#include <QPointer>
#include <optional>

#include <qcoro/qcorotask.h>

class CardMovieImagesBackground;
class DetailsBackArrow;
class DetailsButton;
class DetailsErrorView;
class DetailsInfoRow;
class DetailsLoadingView;
class DetailsPicture;
class DetailsScroll;
class DetailsShade;
class QKeyEvent;
class QLabel;
class QScrollArea;
class TmdbCastSection;
struct FavoritesState;

// A movie's details page, pushed without a name by the movie catalogue and the lists. It asks the
// IPTV server for the movie's details and shows the loading view, the error view with its retry,
// or the page: rotating backdrops, the poster, the title, four information rows, the buttons
// (play, the trailer when there is one, the favourite), the plot and the cast section. Play asks
// the resume question when the movie has saved progress, and the position the player closes with
// goes into the continue-watching list.
//
// A reply without its "movie_data" part still shows what it has; play is then dimmed and does
// nothing, since the stream address needs it.
class MovieContent final : public Page {
    Q_OBJECT
public:
    static constexpr int kScrollStep = 260;
    static constexpr int kScrollMs = 200;

    MovieContent(QString streamId, ChannelMovie movie, QWidget *parent = nullptr);
    ~MovieContent() override;

    void retranslate() override;
    void onShownOnTop() override;

    // State, for tests.
    QString streamId() const { return m_streamId; }
    const ChannelMovie &movie() const { return m_movie; }
    DetailsView view() const { return m_focus.view; }
    const MovieDetailsFocus::Model &focus() const { return m_focus; }
    const std::optional<MovieDetail> &details() const { return m_details; }
    const std::optional<TmdbCredits> &credits() const { return m_credits; }
    bool hasTrailer() const { return m_focus.hasTrailer; }
    int favouriteIndex() const { return MovieDetailsFocus::favouriteIndex(m_focus.hasTrailer); }
    bool isFavourite() const { return m_favourite; }
    bool canPlay() const;

    // Views, for tests and screenshots (null while not shown).
    DetailsLoadingView *loadingView() const { return m_loading; }
    DetailsErrorView *errorView() const { return m_error; }
    QWidget *pageView() const { return m_pageView; }
    DetailsBackArrow *backArrow() const { return m_back; }
    QScrollArea *body() const { return m_body; }
    CardMovieImagesBackground *backdrop() const { return m_backdrop; }
    DetailsPicture *poster() const { return m_poster; }
    QLabel *titleLabel() const { return m_title; }
    QList<DetailsInfoRow *> infoRows() const { return m_rows; }
    DetailsButton *playButton() const { return m_play; }
    DetailsButton *trailerButton() const { return m_trailer; }
    DetailsButton *favouriteButton() const { return m_favouriteButton; }
    QLabel *plotLabel() const { return m_plot; }
    TmdbCastSection *castSection() const { return m_cast; }
    // Ends running scroll motions and button fades at once.
    void finishAnimations();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The navigator has taken the page away (it hides a removed page and deletes it later). A
    // page still being made is not left, nor one covered by the player: a late answer still counts.
    bool isLeft() const;
    void startLoad();
    static QCoro::Task<> load(QPointer<MovieContent> self, QString streamId, int serial);
    void applyDetails(MovieDetail details);
    void reload();
    static QCoro::Task<> lookupCast(QPointer<MovieContent> self, QString title, std::optional<int> year, int serial);
    void onKey(QKeyEvent *event);
    void onButtonPressed();
    void pressButton(int index);
    void toggleFavourite();
    void openTrailer();
    static QCoro::Task<> playMovie(QPointer<MovieContent> self, UserModel user);
    void leave();
    void scrollBy(int delta);

    void showStatusView();
    void buildPageView();
    void clearViews();
    void refreshFocus();
    void refreshFavourite(const FavoritesState &state);
    void layoutViews();

    QString m_streamId;
    ChannelMovie m_movie;
    MovieDetailsFocus::Model m_focus;
    std::optional<MovieDetail> m_details;
    std::optional<TmdbCredits> m_credits;
    bool m_favourite = false;
    // The latest details request: answers to earlier ones are dropped.
    int m_serial = 0;
    // A play is on its way (question or player open): another press waits for it.
    bool m_playing = false;
    bool m_shownOnce = false;

    DetailsLoadingView *m_loading = nullptr;
    DetailsErrorView *m_error = nullptr;
    QWidget *m_pageView = nullptr;
    CardMovieImagesBackground *m_backdrop = nullptr;
    DetailsShade *m_shade = nullptr;
    DetailsBackArrow *m_back = nullptr;
    QScrollArea *m_body = nullptr;
    DetailsScroll *m_bodyScroll = nullptr;
    DetailsPicture *m_poster = nullptr;
    QLabel *m_title = nullptr;
    QList<DetailsInfoRow *> m_rows;
    DetailsButton *m_play = nullptr;
    DetailsButton *m_trailer = nullptr;
    DetailsButton *m_favouriteButton = nullptr;
    QLabel *m_plotHeading = nullptr;
    QLabel *m_plot = nullptr;
    TmdbCastSection *m_cast = nullptr;
};
