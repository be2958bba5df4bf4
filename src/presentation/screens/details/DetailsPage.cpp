/*
 * Runs what the movie and series details pages share. start follows the favourites and begins a
 * load. startLoad takes a fresh request token, shows the loading view and has the subclass send
 * its request, whose reply goes to apply or to showError. Views are replaced as a whole:
 * clearViews deletes whichever of the loading, error or page view exists and nulls every pointer
 * into them, and then showStatusView, or buildPageFrame with the add helpers and showPageView,
 * builds the new set. refreshFocus, retranslate and layoutViews check each pointer. The cast and
 * player tasks check the token or a QPointer after each await, because the page may have reloaded
 * or left meanwhile.
 */
#include "presentation/screens/details/DetailsPage.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/cubits/FavoritesCubit.h"
#include "platform/ui/Navigator.h"
#include "presentation/screens/details/CastLookup.h"
#include "presentation/screens/details/DetailsBackArrow.h"
#include "presentation/screens/details/DetailsButton.h"
#include "presentation/screens/details/DetailsErrorView.h"
#include "presentation/screens/details/DetailsHeading.h"
#include "presentation/screens/details/DetailsInfoRow.h"
#include "presentation/screens/details/DetailsLoadingView.h"
#include "presentation/screens/details/DetailsPicture.h"
#include "presentation/screens/details/DetailsScroll.h"
#include "presentation/screens/details/DetailsScrollArea.h"
#include "presentation/screens/details/DetailsShade.h"
#include "presentation/screens/details/TmdbCastSection.h"
#include "presentation/screens/player/ResolveStartPosition.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardMovieImagesBackground.h"
#include "presentation/widgets/DialogTrailerYoutube.h"
#include "presentation/widgets/PlainLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr char32_t kHeart = 0xf004;
constexpr int kMargin = 16;

// A favourite gets the solid heart; anything else gets the outlined one.
FaIcon::Style heartStyle(bool favourite) { return favourite ? FaIcon::Style::Solid : FaIcon::Style::Regular; }
} // namespace

DetailsPage::DetailsPage(QString loadingTitle, QWidget *parent)
    : FocusPage(parent), m_loadingTitle(std::move(loadingTitle))
{
    setFocusPolicy(Qt::StrongFocus);
    // Every key is caught before QWidget's own handling, which would walk the focus chain on Tab.
    setTakesTab(true);
}

DetailsPage::~DetailsPage() = default;

void DetailsPage::start()
{
    // listen covers later changes, and the direct call covers the state already there. Without a
    // favourites holder the heart stays unfilled.
    if (FavoritesCubit *favourites = holder<FavoritesCubit>()) {
        favourites->listen(this, [this](const FavoritesState &s) { setFavourite(isFavouriteIn(s)); });
        setFavourite(isFavouriteIn(*favourites->state()));
    }
    startLoad();
}

// ---- loading

void DetailsPage::startLoad()
{
    // The token is taken before the request goes out, so only that request's reply, and casts
    // looked up under it, still find the page.
    m_load = startRequest();
    DetailsStatusFocus::Model status = statusFocus();
    // Only the view changes; back focus and the chosen button keep their values from the model.
    status.view = DetailsView::Loading;
    setStatusFocus(status);
    showStatusView();
    requestDetails();
}

void DetailsPage::showError()
{
    DetailsStatusFocus::Model status = statusFocus();
    status.view = DetailsView::Error;
    status.button = DetailsStatusFocus::kTryAgain;
    setStatusFocus(status);
    showStatusView();
}

void DetailsPage::lookupCast(const QString &title, const QString &type, std::optional<int> year)
{
    // An empty title starts no lookup, and m_credits keeps whatever it held.
    if (!title.isEmpty()) DetachedTask::start(awaitCast(m_load, title, type, year));
}

QCoro::Task<> DetailsPage::awaitCast(RequestToken load, QString title, QString type, std::optional<int> year)
{
    std::optional<TmdbCredits> credits = co_await CastLookup::run(std::move(title), std::move(type), year);
    DetailsPage *self = load.page<DetailsPage>();
    // The token gives back the page only while this load is still current; a failed lookup leaves
    // the stored credits untouched.
    if (!credits || !self) co_return;
    self->m_credits = std::move(credits);
    // The cast section may not exist yet, for example while still loading; addCast passes
    // m_credits to it once it is built.
    if (self->m_cast) self->m_cast->setCredits(self->m_credits);
}

void DetailsPage::reload()
{
    // The subclass drops its reply first, and the credits are cleared so the rebuilt page cannot
    // show the old cast.
    forgetDetails();
    m_credits.reset();
    startLoad();
}

// ---- actions

void DetailsPage::openTrailer(const QString &trailer, const QStringList &backdrops, const QString &title)
{
    // The trailer dialog gets the first backdrop, or an empty string when there is none.
    const QString backdrop = backdrops.isEmpty() ? QString() : backdrops.first();
    DetachedTask::start(DialogTrailerYoutube::open(this, trailer, backdrop, title));
}

std::optional<UserModel> DetailsPage::signedInUser() const
{
    AuthBloc *auth = holder<AuthBloc>();
    const auto state = auth ? auth->state() : nullptr;
    // A missing bloc, a missing state or any state other than AuthSuccess all give nullopt.
    const auto *success = state ? std::get_if<AuthSuccess>(state.get()) : nullptr;
    if (!success) return std::nullopt;
    return success->user;
}

void DetailsPage::startPlayer(QList<WatchingModel> entries, QString id, PlayerMaker makePlayer,
                              std::function<void(const QVariant &)> onClosed)
{
    // A second press while the resume question or player is open does nothing. The flag is cleared
    // in onShownOnTop, or below when there is no navigator.
    if (m_playing) return;
    m_playing = true;
    DetachedTask::start(runPlayer(QPointer<DetailsPage>(this), std::move(entries), std::move(id), std::move(makePlayer),
                                  std::move(onClosed)));
}

QCoro::Task<> DetailsPage::runPlayer(QPointer<DetailsPage> self, QList<WatchingModel> entries, QString id,
                                     PlayerMaker makePlayer, std::function<void(const QVariant &)> onClosed)
{
    const std::optional<double> start = co_await resolveStartPosition(self, std::move(entries), std::move(id));
    // If the page was destroyed or has left during the question, the task ends without pushing a
    // player.
    if (!self || self->isLeft()) co_return;
    Navigator *nav = Navigator::of(self);
    if (!nav) {
        // With no navigator the flag is reset, so a later press can try again.
        self->m_playing = false;
        co_return;
    }
    // This waits until the player closes. onClosed is then called without checking self.
    const QVariant result = co_await nav->push(makePlayer(start));
    if (onClosed) onClosed(result);
}

void DetailsPage::onShownOnTop()
{
    // Back from the player (its result reaches the awaiting play only a moment later): a new
    // play may start.
    m_playing = false;
}

// ---- views

void DetailsPage::clearViews()
{
    // Deleting a view deletes its children, so the pointers that are only nulled belong to
    // m_pageView and go with it. clearPageViews runs before that delete, while the subclass's own
    // pointers into the page are still valid. m_bodyScroll is parented to the page, not to the
    // page view, so it needs its own delete.
    delete m_loading;
    m_loading = nullptr;
    delete m_error;
    m_error = nullptr;
    clearPageViews();
    delete m_pageView;
    m_pageView = nullptr;
    m_backdrop = nullptr;
    m_shade = nullptr;
    m_back = nullptr;
    m_body = nullptr;
    delete m_bodyScroll;
    m_bodyScroll = nullptr;
    m_poster = nullptr;
    m_title = nullptr;
    // Rows and keys are cleared together so they stay index-aligned.
    m_rows.clear();
    m_rowKeys.clear();
    m_plotHeading = m_plot = nullptr;
    m_cast = nullptr;
    m_favouriteButton = nullptr;
}

void DetailsPage::showStatusView()
{
    clearViews();
    if (statusFocus().view == DetailsView::Loading) {
        // The lambdas capture this; the views are children of the page, so they never outlive it.
        m_loading = new DetailsLoadingView(m_loadingTitle, [this] { popSelf(); }, this);
        m_loading->show();
    } else {
        m_error = new DetailsErrorView([this] { popSelf(); }, [this] { reload(); }, this);
        m_error->show();
    }
    // The new view is sized to the page, then lit from the focus model.
    layoutViews();
    refreshFocus();
}

QVBoxLayout *DetailsPage::buildPageFrame(const QStringList &backdrops)
{
    clearViews();
    m_pageView = new QWidget(this);
    // The page view fills itself with the plain background colour, under the backdrop and shade.
    m_pageView->setAutoFillBackground(true);
    QPalette pal = m_pageView->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(MyThemApp::kPlainBackground));
    m_pageView->setPalette(pal);
    m_backdrop = new CardMovieImagesBackground(backdrops, m_pageView);
    m_shade = new DetailsShade(m_pageView);
    m_back = new DetailsBackArrow(m_pageView);
    m_back->setOnTap([this] { popSelf(); });
    m_body = detailsScrollArea(m_pageView);
    // DetailsScroll drives the body's vertical scroll bar but is owned by the page.
    m_bodyScroll = new DetailsScroll(m_body->verticalScrollBar(), this);

    // The content widget has no parent yet. setPageContent hands it to the body through setWidget,
    // so it must follow once the content is built.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(0);
    return column;
}

QVBoxLayout *DetailsPage::addHeader(QVBoxLayout *column, char32_t posterIcon, const QString &posterAddress,
                                    const QString &title, const QList<InfoRow> &rows, const QColor &labelColour)
{
    // The column was created on the content widget, so its parent widget is that widget.
    QWidget *content = column->parentWidget();
    auto *top = new QHBoxLayout;
    top->setSpacing(20);
    m_poster = new DetailsPicture(QSize(140, 200), 12, posterIcon, content);
    m_poster->setAddress(posterAddress);
    top->addWidget(m_poster, 0, Qt::AlignTop);
    auto *facts = new QVBoxLayout;
    facts->setSpacing(6);
    m_title = plainTextLabel(MyThemApp::font(28, QFont::Bold), Qt::white, content);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_title->setText(title);
    facts->addWidget(m_title);
    facts->addSpacing(4);
    for (const InfoRow &r : rows) {
        // Rows get only their values here; their labels come from m_rowKeys in retranslate, which
        // showPageView calls.
        auto *row = new DetailsInfoRow(r.icon, labelColour, content);
        row->setValue(r.value);
        m_rows << row;
        m_rowKeys << r.labelKey;
        facts->addWidget(row);
    }
    top->addLayout(facts, 1);
    column->addLayout(top);
    return facts;
}

void DetailsPage::addPlot(QVBoxLayout *column, const QString &headingKey, const QString &plot)
{
    // The key is kept because the heading's text is set only in retranslate.
    m_plotKey = headingKey;
    m_plotHeading = detailsHeading(column->parentWidget());
    column->addWidget(m_plotHeading);
    column->addSpacing(8);
    m_plot = detailsParagraph(column->parentWidget());
    m_plot->setText(plot);
    column->addWidget(m_plot);
}

void DetailsPage::addCast(QVBoxLayout *column)
{
    m_cast = new TmdbCastSection(column->parentWidget());
    // The section receives whatever credits have arrived so far; later ones come through
    // awaitCast.
    m_cast->setCredits(m_credits);
    column->addWidget(m_cast);
}

DetailsButton *DetailsPage::addFavouriteButton(QWidget *content, QBoxLayout *row, std::function<void()> onTap)
{
    // The heart starts from the current m_favourite, and setFavourite updates it later.
    m_favouriteButton = new DetailsButton(kHeart, heartStyle(m_favourite), content);
    m_favouriteButton->setFavouriteStyle(true, 0.25);
    m_favouriteButton->setOnTap(std::move(onTap));
    row->addWidget(m_favouriteButton);
    return m_favouriteButton;
}

void DetailsPage::setPageContent(QVBoxLayout *column)
{
    // 40 px of closing space, then a stretch so short content stays at the top.
    column->addSpacing(40);
    column->addStretch(1);
    m_body->setWidget(column->parentWidget());
}

void DetailsPage::showPageView()
{
    // retranslate first gives the rows and plot heading their text; the view is shown only once it
    // is laid out and lit.
    retranslate();
    layoutViews();
    refreshFocus();
    m_pageView->show();
}

void DetailsPage::refreshFocus()
{
    const DetailsStatusFocus::Model status = statusFocus();
    if (m_loading) m_loading->backArrow()->setFocused(status.backFocused);
    if (m_error) {
        m_error->backArrow()->setFocused(status.backFocused);
        // While the back arrow is lit, -1 leaves both error buttons unlit.
        m_error->setFocusedButton(status.backFocused ? -1 : status.button);
    }
    // The page's own parts are lit only when the model says the page is shown.
    if (status.view != DetailsView::Page) return;
    if (m_back) m_back->setFocused(status.backFocused);
    refreshPageFocus();
}

void DetailsPage::setFavourite(bool favourite)
{
    m_favourite = favourite;
    if (m_favouriteButton) m_favouriteButton->setIcon(kHeart, heartStyle(m_favourite));
}

void DetailsPage::retranslate()
{
    if (m_loading) m_loading->retranslate();
    if (m_error) m_error->retranslate();
    // The i-th row gets the text of the i-th key; addHeader appends both lists together, so the
    // indices match.
    for (int i = 0; i < m_rows.size(); ++i) m_rows.at(i)->setLabel(i18n::tr(m_rowKeys.at(i)));
    if (m_plotHeading) setHeadingText(m_plotHeading, i18n::tr(m_plotKey));
    retranslatePage();
    if (m_cast) m_cast->retranslate();
}

void DetailsPage::finishAnimations()
{
    if (m_bodyScroll) m_bodyScroll->finish();
    if (m_favouriteButton) m_favouriteButton->finishAnimation();
}

void DetailsPage::layoutViews()
{
    if (m_loading) m_loading->setGeometry(rect());
    if (m_error) m_error->setGeometry(rect());
    if (!m_pageView) return;
    // Start alignment depends on the page's current direction, so it is redone on every layout.
    alignToStart(m_title);
    alignToStart(m_plot);
    if (m_cast) m_cast->alignTexts();
    m_pageView->setGeometry(rect());
    m_backdrop->setGeometry(rect());
    m_shade->setGeometry(rect());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int arrow = DetailsBackArrow::kSize;
    // The back arrow sits kMargin from the start edge and 24 px from the top, mirrored in
    // right-to-left layouts.
    m_back->move(rtl ? width() - kMargin - arrow : kMargin, 24);
    const int start = kMargin + arrow + kMargin;
    const int end = 24;
    // The body starts after margin, arrow and margin and stops 24 px before the end edge; its
    // width is width() − start − 24, never below 0, and the two sides swap in right-to-left
    // layouts.
    m_body->setGeometry(rtl ? end : start, 0, std::max(0, width() - start - end), height());
}

void DetailsPage::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize first, then every shown view is fitted to the new size.
    FocusPage::resizeEvent(event);
    layoutViews();
}
