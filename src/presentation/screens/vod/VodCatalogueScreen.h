#pragma once
#include "presentation/kit/FocusPage.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/KidIptvListItem.h"
#include "presentation/screens/vod/VodCatalogueFocus.h"
#include "repository/models/CategoryModel.h"
#include "repository/models/TypeCategory.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class IptvFullBleedBackground;
class KidIptvListItem;
class KidIptvPanel;
class TileView;
class VodGridPanel;

// What the movie and series catalogues share: under the app bar, the categories ("All" first)
// beside a poster grid of the loaded category, filterable by name from the bar's search layout,
// driven by the remote (held arrows repeat their move), the mouse or touch. Choosing a tile
// pushes the item's details page over the catalogue, which keeps its state underneath.
//
// The twins keep the loaded items in their own record type and answer for them by index.
class VodCatalogueScreen : public FocusPage {
    Q_OBJECT
public:
    // What tells the twins apart.
    struct Kind {
        const char *titleKey;
        char32_t icon;
        const char *hintKey;
        int panelWidth;
        int columns;
        const char *emptyKey;
        char32_t fallbackIcon;
        // The usage log's detail starts with this key's text.
        const char *logKey;
        TypeCategory type;
    };

    static constexpr int kRowHeight = KidIptvListItem::kSlot;
    static constexpr int kScrollMs = 150;
    static inline const QString kAllId = QStringLiteral("__all__");

    ~VodCatalogueScreen() override;

    void retranslate() override;
    void onShownOnTop() override;

    // A sort key text read as a whole number; a missing or non-numeric text counts as 0.
    static qint64 sortKey(const std::optional<QString> &text);

    // State, for tests.
    const Kind &kind() const { return m_kind; }
    const QList<CategoryModel> &categories() const { return m_categories; }
    VodCatalogueFocus::Model focus() const;
    QString query() const { return m_query; }
    bool isLoading() const { return m_loading; }
    bool isSearchMode() const;
    bool isInputActive() const;
    // The tiles shown: all the loaded items, or those whose lower-cased name contains the filter.
    int filteredCount() const { return int(m_filtered.size()); }
    QStringList filteredNames() const;
    // The category whose answer the grid waits for.
    std::optional<QString> awaitedCategory() const { return m_awaited; }

    IptvAppBar *appBar() const { return m_appBar; }
    KidIptvPanel *categoriesPanel() const { return m_categoriesPanel; }
    VodGridPanel *gridPanel() const { return m_gridPanel; }
    TileView *grid() const;
    KidIptvListItem *categoryRow(int index) const;
    // Ends running scrolls and look changes at once (screenshots, benchmarks).
    void finishAnimations();

protected:
    VodCatalogueScreen(const Kind &kind, QWidget *parent);

    // The loaded items, kept by the twin.
    virtual int itemCount() const = 0;
    virtual QString itemName(int index) const = 0;
    virtual QString itemImage(int index) const = 0;
    virtual void clearItems() = 0;
    // Starts the whole-catalogue load; its answer counts only while acceptsAll(token).
    virtual void fetchAll(RequestToken token) = 0;
    virtual Page *detailsPage(int index) const = 0;

    // The category holder's success (once filled, later ones change nothing).
    void initCats(const QList<CategoryModel> &list);
    // Whether an answer still counts: only the category chosen last is shown, once.
    bool acceptsAll(const RequestToken &token) const;
    bool acceptsCategory(const QString &categoryId) const;
    // The twin has replaced its items with an answer that counted.
    void itemsArrived();

    bool onFocusKey(NavKey key) override;
    bool takesKeys() const override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool isCurrentPage() const;
    void fetchCategory(const QString &categoryId);
    void dpadSelect();
    void openItem(int filteredIndex, bool tapped);
    void leave();
    void onSearchStep(IptvAppBar::SearchStep step);
    void setQuery(const QString &lowerText);
    void takeKeys();

    void moveTo(const VodCatalogueFocus::Model &next, VodCatalogueFocus::Action action);
    void rebuildCategories();
    void rebuildGrid();
    void refreshSelection();
    void refreshTexts();
    void refreshAppBar();
    void layoutParts();
    QWidget *makeCategoryRow(int index);

    Kind m_kind;
    // State.
    QList<CategoryModel> m_categories;
    QStringList m_lowerNames;
    QList<int> m_filtered;
    VodCatalogueFocus::Model m_focus;
    QString m_query;
    bool m_loading = false;
    std::optional<QString> m_awaited;

    // Views.
    IptvFullBleedBackground *m_background = nullptr;
    QWidget *m_content = nullptr;
    IptvAppBar *m_appBar = nullptr;
    KidIptvPanel *m_categoriesPanel = nullptr;
    QWidget *m_divider = nullptr;
    VodGridPanel *m_gridPanel = nullptr;
};
