#pragma once
#include "platform/core/DetachedTask.h"
#include "presentation/kit/FocusPage.h"
#include "presentation/screens/details/DetailsStatusFocus.h"
#include "repository/models/TmdbCredits.h"
#include "repository/models/UserModel.h"
#include "repository/models/WatchingModel.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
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
class QBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class TmdbCastSection;
struct FavoritesState;

// What the movie and series details pages share. The load: the loading view, then the page or
// the error view with its retry; a reply to an earlier load, or one that comes once the page has
// left, is dropped. The cast lookup. The keys come through FocusPage: each page's onFocusKey asks
// its pure focus model. And the frame of the page: backdrop, shade, back arrow, the scrolling
// body with the poster, title and information rows, the plot and the cast, the favourite button,
// the trailer and the start of a player. Each page supplies its request, its content and focus.
class DetailsPage : public FocusPage {
    Q_OBJECT
public:
    ~DetailsPage() override;

    void retranslate() override;
    void onShownOnTop() override;

    // State, for tests.
    const std::optional<TmdbCredits> &credits() const { return m_credits; }
    bool isFavourite() const { return m_favourite; }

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
    QLabel *plotLabel() const { return m_plot; }
    TmdbCastSection *castSection() const { return m_cast; }
    DetailsButton *favouriteButton() const { return m_favouriteButton; }
    // Ends running scroll motions and button fades at once.
    virtual void finishAnimations();

protected:
    // One information row of the header: its icon, the key of its label, and its value.
    struct InfoRow {
        char32_t icon;
        QString labelKey;
        QString value;
    };
    // Builds the player for the start position the resume question gave.
    using PlayerMaker = std::function<Page *(std::optional<double> start)>;

    // `loadingTitle` is what the loading view shows beside its back arrow.
    DetailsPage(QString loadingTitle, QWidget *parent);

    // Called once by the page's constructor: follows the favourites and starts the load.
    void start();

    // ---- what each page supplies
    // Sends the page's details request, handing it to awaitDetails.
    virtual void requestDetails() = 0;
    // Before a retry: forgets the reply and what was built on it.
    virtual void forgetDetails() = 0;
    // The status views' part of the page's focus model, and the way back into it.
    virtual DetailsStatusFocus::Model statusFocus() const = 0;
    virtual void setStatusFocus(const DetailsStatusFocus::Model &status) = 0;
    // Those two for a focus model with the status fields the details models have.
    template <class Model>
    static DetailsStatusFocus::Model statusPart(const Model &m)
    {
        return {m.view, m.backFocused, m.errorButton};
    }
    template <class Model>
    static void setStatusPart(Model &m, const DetailsStatusFocus::Model &status)
    {
        m.view = status.view;
        m.backFocused = status.backFocused;
        m.errorButton = status.button;
    }
    // Lights the page's own parts (the back arrow is lit here).
    virtual void refreshPageFocus() = 0;
    virtual bool isFavouriteIn(const FavoritesState &state) const = 0;
    // The page's own views, before the page is rebuilt or a status view shows.
    virtual void clearPageViews() {}
    virtual void retranslatePage() {}

    // ---- the load
    // The request's details go to `apply` while this load is the latest and the page has not left;
    // without details the error view shows.
    template <class Details>
    void awaitDetails(QCoro::Task<std::optional<Details>> request, std::function<void(Details)> apply)
    {
        DetachedTask::start(awaitReply<Details>(m_load, std::move(request), std::move(apply)));
    }
    // Looks up the cast of the shown details ("movie" or "tv"); nothing without a title.
    void lookupCast(const QString &title, const QString &type, std::optional<int> year);
    // The error view's retry: forgets the reply and loads again.
    void reload();

    // ---- the page
    // Clears every view and builds the frame of the page over `backdrops`: the column of the
    // body's content, whose widget is the column's parent.
    QVBoxLayout *buildPageFrame(const QStringList &backdrops);
    // The poster and, beside it, the title and the rows; returns the column under the rows, which
    // the page may add to and then ends with a stretch.
    QVBoxLayout *addHeader(QVBoxLayout *column, char32_t posterIcon, const QString &posterAddress,
                           const QString &title, const QList<InfoRow> &rows, const QColor &labelColour);
    // The plot's heading (the text of `headingKey`) and its paragraph.
    void addPlot(QVBoxLayout *column, const QString &headingKey, const QString &plot);
    void addCast(QVBoxLayout *column);
    // The favourite button of `content`, at the end of `row`; a tap runs `onTap`.
    DetailsButton *addFavouriteButton(QWidget *content, QBoxLayout *row, std::function<void()> onTap);
    // Ends the body's content with its closing space.
    void setPageContent(QVBoxLayout *column);
    // Shows the built page, in the current language and focus.
    void showPageView();
    // Lights what the focus model says.
    void refreshFocus();
    // The body's scroll motion (null while no page is shown).
    DetailsScroll *bodyScroll() const { return m_bodyScroll; }

    // ---- actions
    void openTrailer(const QString &trailer, const QStringList &backdrops, const QString &title);
    // The signed-in IPTV user, when there is one.
    std::optional<UserModel> signedInUser() const;
    bool isPlaying() const { return m_playing; }
    // Asks the resume question for `id` among `entries`, then pushes the player; one at a time.
    // `onClosed` gets the player's result, whether or not the page is still there.
    void startPlayer(QList<WatchingModel> entries, QString id, PlayerMaker makePlayer,
                     std::function<void(const QVariant &)> onClosed = {});

    void resizeEvent(QResizeEvent *event) override;

private:
    template <class Details>
    static QCoro::Task<> awaitReply(RequestToken load, QCoro::Task<std::optional<Details>> request,
                                    std::function<void(Details)> apply)
    {
        std::optional<Details> details = co_await std::move(request);
        // Gone, left, or a retry asked again meanwhile: that answer counts.
        DetailsPage *self = load.page<DetailsPage>();
        if (!self) co_return;
        if (!details) {
            self->showError();
            co_return;
        }
        apply(std::move(*details));
    }
    static QCoro::Task<> awaitCast(RequestToken load, QString title, QString type, std::optional<int> year);
    static QCoro::Task<> runPlayer(QPointer<DetailsPage> self, QList<WatchingModel> entries, QString id,
                                   PlayerMaker makePlayer, std::function<void(const QVariant &)> onClosed);
    void startLoad();
    void showError();
    void showStatusView();
    void clearViews();
    void setFavourite(bool favourite);
    void layoutViews();

    QString m_loadingTitle;
    std::optional<TmdbCredits> m_credits;
    bool m_favourite = false;
    // The latest details request: answers to earlier ones are dropped, and so is the cast of an
    // earlier reply.
    RequestToken m_load;
    // A play is on its way (question or player open): another press waits for it.
    bool m_playing = false;
    QString m_plotKey;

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
    QStringList m_rowKeys;
    QLabel *m_plotHeading = nullptr;
    QLabel *m_plot = nullptr;
    TmdbCastSection *m_cast = nullptr;
    DetailsButton *m_favouriteButton = nullptr;
};
