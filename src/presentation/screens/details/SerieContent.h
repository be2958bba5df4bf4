#pragma once
#include "platform/ui/Page.h"
#include "presentation/screens/details/SeriesDetailsFocus.h"
#include "repository/models/ChannelSerie.h"
#include "repository/models/Episode.h"
#include "repository/models/SerieDetails.h"
#include "repository/models/TmdbCredits.h"
#include "repository/models/UserModel.h"

#include <QPointer>
#include <QStringList>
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
class EpisodeCard;
class QKeyEvent;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SeasonChip;
class TmdbCastSection;
struct FavoritesState;

// A series' details page, pushed without a name by the series catalogue and the lists. It asks the
// IPTV server for the series' details and shows the loading view, the error view with its retry,
// or the page: backdrops, the poster, the title, three information rows, the plot, the trailer
// button when there is one, the favourite button, the cast section, then the season chips (in the
// reply's order) and the selected season's episodes. Choosing an episode asks the resume question
// when it has saved progress, then plays the whole season from it.
//
// Texts the reply left out (which the record reads as "null") are shown as nothing, and a series
// without a name is not looked up for its cast. While no details are shown, only the back arrow
// and the error view's buttons answer the remote: the favourite cannot change then.
class SerieContent final : public Page {
    Q_OBJECT
public:
    static constexpr int kScrollStep = 260;
    static constexpr int kPageStepMs = 200;
    static constexpr int kPageJumpMs = 300;
    static constexpr int kListMs = 150;
    static constexpr int kSeasonStride = 130;
    static constexpr int kEpisodeStride = 162;
    static constexpr int kEndSlack = 4;

    SerieContent(QString seriesId, ChannelSerie serie, QWidget *parent = nullptr);
    ~SerieContent() override;

    void retranslate() override;
    void onShownOnTop() override;

    // State, for tests.
    QString seriesId() const { return m_seriesId; }
    const ChannelSerie &serie() const { return m_serie; }
    DetailsView view() const { return m_focus.view; }
    const SeriesDetailsFocus::Model &focus() const { return m_focus; }
    const std::optional<SerieDetails> &details() const { return m_details; }
    const std::optional<TmdbCredits> &credits() const { return m_credits; }
    const QStringList &seasonKeys() const { return m_seasonKeys; }
    const QList<Episode> &episodes() const { return m_episodes; }
    bool hasTrailer() const { return m_focus.hasTrailer; }
    int favouriteIndex() const { return SeriesDetailsFocus::favouriteIndex(m_focus.hasTrailer); }
    bool isFavourite() const { return m_favourite; }
    // The season record whose number or name is `key`.
    std::optional<Season> seasonInfo(const QString &key) const;

    // Views, for tests and screenshots (null while not shown).
    DetailsLoadingView *loadingView() const { return m_loading; }
    DetailsErrorView *errorView() const { return m_error; }
    QWidget *pageView() const { return m_pageView; }
    DetailsBackArrow *backArrow() const { return m_back; }
    QScrollArea *body() const { return m_body; }
    QScrollArea *seasonList() const { return m_seasonList; }
    CardMovieImagesBackground *backdrop() const { return m_backdrop; }
    DetailsPicture *poster() const { return m_poster; }
    QLabel *titleLabel() const { return m_title; }
    QList<DetailsInfoRow *> infoRows() const { return m_rows; }
    QLabel *plotLabel() const { return m_plot; }
    DetailsButton *trailerButton() const { return m_trailer; }
    DetailsButton *favouriteButton() const { return m_favouriteButton; }
    TmdbCastSection *castSection() const { return m_cast; }
    QList<SeasonChip *> seasonChips() const { return m_chips; }
    QList<EpisodeCard *> episodeCards() const { return m_cards; }
    QLabel *noEpisodesLabel() const { return m_noEpisodes; }
    // Ends running scroll motions at once.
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
    static QCoro::Task<> load(QPointer<SerieContent> self, QString seriesId, int serial);
    void applyDetails(SerieDetails details);
    void initSeasonsEpisodes();
    void loadEpisodes(const QString &key);
    void reload();
    static QCoro::Task<> lookupCast(QPointer<SerieContent> self, QString title, std::optional<int> year, int serial);
    void onKey(QKeyEvent *event);
    void handleButtonPress();
    void toggleFavourite();
    void openTrailer();
    void playEpisode();
    static QCoro::Task<> openEpisodePlayer(QPointer<SerieContent> self, UserModel user, QList<Episode> episodes,
                                           int index);
    void leave();

    void scrollPage(SeriesDetailsFocus::PageScroll motion);
    void scrollSeasonTo(int index);
    void scrollEpisodeTo(int index);
    bool pageAtEnd() const;

    void showStatusView();
    void buildPageView();
    void buildEpisodeCards();
    void clearViews();
    void refreshFocus();
    void refreshFavourite(const FavoritesState &state);
    void layoutViews();

    QString m_seriesId;
    ChannelSerie m_serie;
    SeriesDetailsFocus::Model m_focus;
    std::optional<SerieDetails> m_details;
    std::optional<TmdbCredits> m_credits;
    QStringList m_seasonKeys;
    QList<Episode> m_episodes;
    bool m_favourite = false;
    int m_serial = 0;
    bool m_playing = false;
    bool m_shownOnce = false;

    DetailsLoadingView *m_loading = nullptr;
    DetailsErrorView *m_error = nullptr;
    QWidget *m_pageView = nullptr;
    CardMovieImagesBackground *m_backdrop = nullptr;
    DetailsShade *m_shade = nullptr;
    DetailsBackArrow *m_back = nullptr;
    QScrollArea *m_body = nullptr;
    DetailsScroll *m_pageScroll = nullptr;
    DetailsPicture *m_poster = nullptr;
    QLabel *m_title = nullptr;
    QList<DetailsInfoRow *> m_rows;
    QLabel *m_plotHeading = nullptr;
    QLabel *m_plot = nullptr;
    DetailsButton *m_trailer = nullptr;
    DetailsButton *m_favouriteButton = nullptr;
    TmdbCastSection *m_cast = nullptr;
    QWidget *m_seasonsSection = nullptr;
    QLabel *m_seasonsHeading = nullptr;
    QLabel *m_episodesHeading = nullptr;
    QScrollArea *m_seasonList = nullptr;
    DetailsScroll *m_seasonScroll = nullptr;
    QScrollArea *m_episodeList = nullptr;
    DetailsScroll *m_episodeScroll = nullptr;
    QLabel *m_noEpisodes = nullptr;
    QList<SeasonChip *> m_chips;
    QList<EpisodeCard *> m_cards;
};
