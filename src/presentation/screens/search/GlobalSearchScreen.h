#pragma once
#include "logic/CatalogueSearch.h"
#include "presentation/kit/FocusPage.h"
#include "presentation/screens/search/GlobalSearchFocus.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ArcSpinner;
class IptvAppBar;
class IptvEmptyState;
class QLabel;
class QStackedWidget;
class SearchLoadWarning;
class SearchResultTile;
class TileRows;

// Searches the whole IPTV catalogue at once (live channels, movies, series) by name, forgiving
// case, signs, Arabic letter variants, vowel marks and the article; with nothing found it offers
// names close by edit distance. Opened by the route "/global-search" with no query (the field
// takes the typing), or with the title of a post, which it searches as soon as the catalogues are in.
//
// The catalogues are loaded once per visit and made searchable once, their keys made in slices
// between events; a query then only compares, well within a frame even for 15,000 names.
class GlobalSearchScreen final : public FocusPage {
    Q_OBJECT
public:
    static constexpr int kPadding = 16;
    static constexpr int kScrollMs = 150;

    explicit GlobalSearchScreen(std::optional<QString> initialQuery = std::nullopt, QWidget *parent = nullptr);
    ~GlobalSearchScreen() override;

    void retranslate() override;

    // State, for tests.
    std::optional<QString> initialQuery() const { return m_initialQuery; }
    QString query() const { return m_query; }
    bool isInputActive() const { return m_inputActive; }
    bool isLoading() const { return m_loading; }
    bool isPartialLoad() const { return m_partialLoad; }
    bool hasSearched() const { return m_hasSearched; }
    const QList<SearchHit> &results() const { return m_results; }
    GlobalSearchFocus::Model focus() const { return m_focus; }
    // Which body shows: "loading", "start", "results" or "no-results".
    QString bodyShown() const;
    bool showsWarning() const;

    IptvAppBar *appBar() const { return m_appBar; }
    TileRows *resultsList() const { return m_list; }
    SearchResultTile *resultRow(int index) const;
    SearchLoadWarning *warning() const { return m_warning; }
    void finishAnimations();

    // The steps the keys and taps run.
    void performSearch();
    void activateSearchInput();

Q_SIGNALS:
    // A search has been applied (for tests and the benchmark of the screen).
    void resultsShown();

protected:
    bool onFocusKey(NavKey key) override;
    bool takesKeys() const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSearchSubmitted(const QString &text);
    void onSearchFocusLost();
    void ensureCatalogLoaded();
    static QCoro::Task<> loadAll(QPointer<GlobalSearchScreen> self, bool autoSearch);
    void runSearch(bool autoSearch);
    void applyResults(QList<SearchHit> hits, bool autoSearch);
    void openHit(int index);
    void goBack();
    void takeKeys();
    void scrollToResult();
    void refreshBody();
    void refreshAppBar();
    void refreshRows();
    QWidget *makeRow(int index);

    std::optional<QString> m_initialQuery;
    QString m_query;
    bool m_inputActive = false;
    bool m_searchSubmitted = false;
    bool m_loading = false;
    bool m_catalogLoaded = false;
    bool m_loadStarted = false;
    // A search asked for before the catalogues were in: it runs when they arrive.
    bool m_searchWaiting = false;
    bool m_partialLoad = false;
    bool m_hasSearched = false;
    std::shared_ptr<const CatalogueSearch> m_index;
    QList<SearchHit> m_results;
    GlobalSearchFocus::Model m_focus;
    QMetaObject::Connection m_focusWatch;

    IptvAppBar *m_appBar = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loadingView = nullptr;
    ArcSpinner *m_spinner = nullptr;
    QLabel *m_loadingText = nullptr;
    IptvEmptyState *m_startView = nullptr;
    QWidget *m_resultsView = nullptr;
    SearchLoadWarning *m_warning = nullptr;
    QStackedWidget *m_resultsStack = nullptr;
    IptvEmptyState *m_noResults = nullptr;
    TileRows *m_list = nullptr;
};
