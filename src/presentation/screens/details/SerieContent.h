#pragma once
#include "presentation/screens/details/DetailsPage.h"
#include "presentation/screens/details/SeriesDetailsFocus.h"
#include "repository/models/ChannelSerie.h"
#include "repository/models/Episode.h"
#include "repository/models/SerieDetails.h"

#include <QStringList>
#include <optional>

class DetailsButton;
class DetailsScroll;
class EpisodeCard;
class QLabel;
class QScrollArea;
class SeasonChip;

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
class SerieContent final : public DetailsPage {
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

    // State, for tests.
    QString seriesId() const { return m_seriesId; }
    const ChannelSerie &serie() const { return m_serie; }
    DetailsView view() const { return m_focus.view; }
    const SeriesDetailsFocus::Model &focus() const { return m_focus; }
    const std::optional<SerieDetails> &details() const { return m_details; }
    const QStringList &seasonKeys() const { return m_seasonKeys; }
    const QList<Episode> &episodes() const { return m_episodes; }
    bool hasTrailer() const { return m_focus.hasTrailer; }
    int favouriteIndex() const { return SeriesDetailsFocus::favouriteIndex(m_focus.hasTrailer); }
    // The season record whose number or name is `key`.
    std::optional<Season> seasonInfo(const QString &key) const;

    // Views, for tests and screenshots (null while not shown).
    QScrollArea *seasonList() const { return m_seasonList; }
    DetailsButton *trailerButton() const { return m_trailer; }
    QList<SeasonChip *> seasonChips() const { return m_chips; }
    QList<EpisodeCard *> episodeCards() const { return m_cards; }
    QLabel *noEpisodesLabel() const { return m_noEpisodes; }
    // Ends running scroll motions at once.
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
    void applyDetails(SerieDetails details);
    void initSeasonsEpisodes();
    void loadEpisodes(const QString &key);
    void handleButtonPress();
    void toggleFavourite();
    void playEpisode();

    void scrollPage(SeriesDetailsFocus::PageScroll motion);
    void scrollSeasonTo(int index);
    void scrollEpisodeTo(int index);
    bool pageAtEnd() const;

    void buildPageView();
    void buildSeasonsSection(QVBoxLayout *column, const QString &seriesCover);
    void buildEpisodeCards();

    QString m_seriesId;
    ChannelSerie m_serie;
    SeriesDetailsFocus::Model m_focus;
    std::optional<SerieDetails> m_details;
    QStringList m_seasonKeys;
    QList<Episode> m_episodes;

    DetailsButton *m_trailer = nullptr;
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
