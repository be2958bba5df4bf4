/*
 * Shared movie and series catalogue: it builds the app bar, category panel, divider and poster
 * grid inside a translucent content widget over a full-bleed background and places them with
 * VodCatalogueLayout. Subclasses provide the items through itemCount, itemName, itemImage,
 * fetchAll and detailsPage; they call initCats once categories exist and itemsArrived when a list
 * lands. Keys go through VodCatalogueFocus::next, whose result moveTo stores in m_focus, the one
 * record of which row and tile are lit. The search query filters lowercased names into m_filtered,
 * and grid positions and gridIndex index that filtered list.
 */
#include "presentation/screens/vod/VodCatalogueScreen.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/blocs/ChannelsBloc.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/kit/PosterDelegate.h"
#include "presentation/kit/TileView.h"
#include "presentation/screens/vod/VodCatalogueLayout.h"
#include "presentation/screens/vod/VodGridPanel.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/IptvFullBleedBackground.h"
#include "presentation/widgets/KidIptvListItem.h"
#include "presentation/widgets/KidIptvPanel.h"
#include "presentation/kit/TileRows.h"
#include "repository/api/UsageSessionApi.h"
#include "platform/ui/WindowFocus.h"

#include <QLineEdit>

namespace {

constexpr char32_t kListIcon = 0xf03a;

// Both arguments are taken by value, so they live in the coroutine frame while the call is
// awaited.
QCoro::Task<> logSection(qint64 memberId, QString detail)
{
    UsageSessionApi api;
    co_await api.logSection(memberId, QStringLiteral("tv"), detail);
}

QString textOf(const char *key) { return i18n::tr(QString::fromLatin1(key)); }

} // namespace

VodCatalogueScreen::VodCatalogueScreen(const Kind &kind, QWidget *parent) : FocusPage(parent), m_kind(kind)
{
    setFocusPolicy(Qt::StrongFocus);
    // Held arrows repeat their move here; Tab would otherwise walk the focus chain.
    setTakesRepeats(true);
    setTakesTab(true);
    // Set early; focus() also rewrites columns on every key.
    m_focus.columns = m_kind.columns;
    m_background = new IptvFullBleedBackground(nullptr, true, this);
    m_content = new QWidget;
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    m_background->setChild(m_content);

    m_appBar = new IptvAppBar(m_content);
    m_appBar->setIcon(m_kind.icon);
    m_appBar->setOnBack([this] { leave(); });
    // Leaving the search field in any way but submitting closes the search.
    m_appBar->setFilterSearch({
        .filter = [this](const QString &text) { setQuery(text); },
        .stepped = [this](IptvAppBar::SearchStep step) { onSearchStep(step); },
        .takeKeys = [this] { takeKeys(); },
        .mayAct = [this] { return !isLeft(); },
        .clearOnLeave = true,
    });
    m_appBar->setActionLabel(std::nullopt);

    m_categoriesPanel = new KidIptvPanel(m_content);
    m_categoriesPanel->setEmptyText(QString());
    m_divider = new QWidget(m_content);
    m_divider->setAutoFillBackground(true);
    QPalette p = m_divider->palette();
    p.setColor(QPalette::Window, MyThemApp::surface());
    m_divider->setPalette(p);
    m_gridPanel = new VodGridPanel(m_kind.columns, m_kind.fallbackIcon, m_content);
    // Taps pass tapped = true, which logs usage; OK on the remote does not.
    grid()->setOnTap([this](int index) { openItem(index, true); });

    // The grid's items come from the twins; a category's answer comes from ChannelsBloc, which
    // the twins listen to for their own kind.

    rebuildCategories();
    rebuildGrid();
    refreshTexts();
    refreshAppBar();
}

VodCatalogueScreen::~VodCatalogueScreen() = default;

// Trimmed text read as a whole number: " 1700 " gives 1700, while a missing value or "abc" gives
// 0.
qint64 VodCatalogueScreen::sortKey(const std::optional<QString> &text)
{
    if (!text) return 0;
    bool ok = false;
    const qint64 v = text->trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

VodCatalogueFocus::Model VodCatalogueScreen::focus() const
{
    // Positions come from the stored model, and counts and search mode are read live, so next
    // always sees the current filter and list sizes.
    VodCatalogueFocus::Model m = m_focus;
    m.searchMode = m_appBar->searchMode();
    m.categoryCount = int(m_categories.size());
    m.itemCount = filteredCount();
    m.columns = m_kind.columns;
    return m;
}

QStringList VodCatalogueScreen::filteredNames() const
{
    QStringList out;
    out.reserve(m_filtered.size());
    for (int i : m_filtered) out << itemName(i);
    return out;
}

TileView *VodCatalogueScreen::grid() const { return m_gridPanel->grid(); }

KidIptvListItem *VodCatalogueScreen::categoryRow(int index) const
{
    return qobject_cast<KidIptvListItem *>(m_categoriesPanel->item(index));
}

bool VodCatalogueScreen::isCurrentPage() const
{
    // A page that has no navigator counts as current.
    const Navigator *nav = Navigator::of(this);
    return !nav || nav->currentPage() == this;
}

// ---- loading

void VodCatalogueScreen::initCats(const QList<CategoryModel> &list)
{
    // Only the first list is used. "All" is put first, which retranslate relies on, and is fetched
    // at once.
    if (!m_categories.isEmpty()) return;
    CategoryModel all;
    all.categoryId = kAllId;
    all.categoryName = i18n::tr(QStringLiteral("all_category"));
    m_categories = QList<CategoryModel>{all} + list;
    rebuildCategories();
    fetchCategory(kAllId);
}

void VodCatalogueScreen::fetchCategory(const QString &categoryId)
{
    // Old items, names and filter are dropped and the grid goes back to position 0 before the new
    // request; m_awaited records which answer will be accepted.
    clearItems();
    m_lowerNames.clear();
    m_filtered.clear();
    m_focus.gridIndex = 0;
    m_loading = true;
    m_awaited = categoryId;
    const RequestToken token = startRequest();
    rebuildGrid();
    refreshSelection();
    // Last: a whole catalogue the client already holds may answer before this returns.
    if (categoryId == kAllId) fetchAll(token);
    else if (ChannelsBloc *bloc = holder<ChannelsBloc>()) bloc->add(GetLiveChannelsEvent{categoryId, m_kind.type});
}

bool VodCatalogueScreen::acceptsAll(const RequestToken &token) const
{
    return m_awaited == kAllId && isCurrent(token);
}

bool VodCatalogueScreen::acceptsCategory(const QString &categoryId) const
{
    return categoryId != kAllId && m_awaited == categoryId;
}

void VodCatalogueScreen::itemsArrived()
{
    // Clearing the awaited id makes a repeated answer for the same category fail acceptsCategory.
    m_awaited.reset();
    m_loading = false;
    m_focus.gridIndex = 0;
    const int n = itemCount();
    m_lowerNames.clear();
    m_lowerNames.reserve(n);
    for (int i = 0; i < n; ++i) m_lowerNames << itemName(i).toLower();
    // Re-applies the current query to the new names, so a search stays in force across categories.
    setQuery(m_query);
    grid()->setOffset(0);
    refreshSelection();
}

// ---- keys

// While typing, every key belongs to the field.
bool VodCatalogueScreen::takesKeys() const { return !WindowFocus::holds(m_appBar->searchField()); }

bool VodCatalogueScreen::onFocusKey(NavKey key)
{
    // Every moving action, and Handled too, goes through moveTo so views refresh on each key.
    const VodCatalogueFocus::Result r = VodCatalogueFocus::next(focus(), key);
    switch (r.action) {
    case VodCatalogueFocus::Action::PassOn: return false;
    case VodCatalogueFocus::Action::Handled:
    case VodCatalogueFocus::Action::CategoryMoved:
    case VodCatalogueFocus::Action::TileMoved: moveTo(r.model, r.action); break;
    case VodCatalogueFocus::Action::Select: dpadSelect(); break;
    case VodCatalogueFocus::Action::AppBarSelect: m_appBar->select(m_focus.appBarIndex); break;
    case VodCatalogueFocus::Action::Back: leave(); break;
    }
    return true;
}

void VodCatalogueScreen::moveTo(const VodCatalogueFocus::Model &next, VodCatalogueFocus::Action action)
{
    // Along a row (which runs on into the next one) the lit tile is brought into view too, so a
    // held forward key never leaves it off screen.
    const bool tileChanged = next.zone == 1 && m_focus.zone == 1 && next.gridIndex != m_focus.gridIndex;
    // Only positions are copied; counts, columns and search mode are rebuilt by focus() on each
    // call.
    m_focus.zone = next.zone;
    m_focus.categoryIndex = next.categoryIndex;
    m_focus.gridIndex = next.gridIndex;
    m_focus.appBarFocused = next.appBarFocused;
    m_focus.appBarIndex = next.appBarIndex;
    refreshSelection();
    refreshAppBar();
    if (action == VodCatalogueFocus::Action::CategoryMoved) {
        if (TileRows *list = m_categoriesPanel->virtualList()) list->bringIntoView(m_focus.categoryIndex, kScrollMs);
    } else if (action == VodCatalogueFocus::Action::TileMoved || tileChanged) {
        grid()->bringIntoView(m_focus.gridIndex, kScrollMs);
    }
}

void VodCatalogueScreen::dpadSelect()
{
    if (m_focus.zone == 0) {
        // An empty category list has nothing to fetch.
        if (m_categories.isEmpty()) return;
        fetchCategory(m_categories.at(m_focus.categoryIndex).categoryId);
        // The grid takes the focus at once, while it shows its spinner.
        m_focus.zone = 1;
        refreshSelection();
        return;
    }
    openItem(m_focus.gridIndex, false);
}

void VodCatalogueScreen::openItem(int filteredIndex, bool tapped)
{
    // With the filter narrowed past the grid position, no tile is highlighted: OK does nothing.
    if (filteredIndex < 0 || filteredIndex >= m_filtered.size() || !isCurrentPage()) return;
    const int index = m_filtered.at(filteredIndex);
    if (tapped) {
        // Usage is only logged when a member is selected.
        if (SelectedChildCubit *child = holder<SelectedChildCubit>(); child && child->state()->member) {
            auto logging = logSection(child->state()->member->id,
                                      textOf(m_kind.logKey) + QStringLiteral(" \u2014 ") + itemName(index));
            Q_UNUSED(logging);
        }
    }
    // push returns a task that is started detached.
    if (Navigator *nav = Navigator::of(this)) DetachedTask::start(nav->push(detailsPage(index)));
}

void VodCatalogueScreen::leave() { popSelf(); }

void VodCatalogueScreen::onShownOnTop()
{
    // Back from the details: the keys go on from where the focus model stands, also when the
    // page had last left the focus in the search field that has closed meanwhile.
    if (!WindowFocus::holds(m_appBar->searchField())) takeKeys();
}

// ---- app bar and search

bool VodCatalogueScreen::isSearchMode() const { return m_appBar->searchMode(); }
bool VodCatalogueScreen::isInputActive() const { return m_appBar->inputActive(); }

void VodCatalogueScreen::onSearchStep(IptvAppBar::SearchStep step)
{
    using Step = IptvAppBar::SearchStep;
    // followStep updates the app bar fields in place; Filtered leaves the bar as it is and Opened
    // leaves the selection as it is.
    IptvAppBar::followStep(step, m_focus.appBarFocused, m_focus.appBarIndex);
    if (step != Step::Filtered) refreshAppBar();
    if (step != Step::Opened) refreshSelection();
}

void VodCatalogueScreen::setQuery(const QString &lowerText)
{
    // The text is matched as a substring of the lowercased names, and an empty query keeps all:
    // names "Alpha" and "Beta" with "al" leave only index 0.
    m_query = lowerText;
    m_filtered.clear();
    m_filtered.reserve(m_lowerNames.size());
    for (int i = 0; i < m_lowerNames.size(); ++i)
        if (m_query.isEmpty() || m_lowerNames.at(i).contains(m_query)) m_filtered << i;
    // The grid position stays where it was.
    rebuildGrid();
}

void VodCatalogueScreen::takeKeys()
{
    // Never from a page pushed over this one.
    if (isCurrentPage()) setFocus(Qt::OtherFocusReason);
}

// ---- views

QWidget *VodCatalogueScreen::makeCategoryRow(int index)
{
    const CategoryModel &c = m_categories.at(index);
    const bool selected = index == m_focus.categoryIndex;
    // A row is built with its lit state from the focus model; its tap moves the focus to the grid
    // and fetches that category.
    return new KidIptvListItem(kListIcon, c.categoryName, selected, selected && m_focus.zone == 0, [this, index] {
        m_focus.categoryIndex = index;
        m_focus.zone = 1;
        refreshSelection();
        fetchCategory(m_categories.at(index).categoryId);
    });
}

void VodCatalogueScreen::rebuildCategories()
{
    // The panel spinner stays until categories arrive.
    m_categoriesPanel->setLoading(m_categories.isEmpty());
    m_categoriesPanel->setVirtualItems(int(m_categories.size()), kRowHeight,
                                       [this](int i) { return makeCategoryRow(i); });
}

void VodCatalogueScreen::rebuildGrid()
{
    QList<PosterDelegate::Entry> entries;
    entries.reserve(m_filtered.size());
    // Entries follow the filtered order, so grid position i shows item m_filtered[i].
    for (int i : std::as_const(m_filtered)) entries.append({itemName(i), itemImage(i)});
    m_gridPanel->posters()->setEntries(std::move(entries));
    grid()->reload();
    m_gridPanel->setLoading(m_loading);
    m_gridPanel->refresh();
    // The current tile is lit only while the grid zone holds the focus.
    grid()->setCurrent(m_focus.gridIndex, m_focus.zone == 1);
}

void VodCatalogueScreen::refreshSelection()
{
    if (TileRows *list = m_categoriesPanel->virtualList()) {
        // Only rows on screen are updated; rows built later take their state in makeCategoryRow.
        for (int i : list->shownRows()) {
            auto *row = qobject_cast<KidIptvListItem *>(list->row(i));
            if (!row) continue;
            const bool selected = i == m_focus.categoryIndex;
            row->setSelected(selected);
            row->setFocused(selected && m_focus.zone == 0);
        }
    }
    m_gridPanel->setLoading(m_loading);
    grid()->setCurrent(m_focus.gridIndex, m_focus.zone == 1);
}

void VodCatalogueScreen::refreshTexts()
{
    m_appBar->setTitle(textOf(m_kind.titleKey));
    m_categoriesPanel->setTitle(i18n::tr(QStringLiteral("categories_header")));
    m_gridPanel->setEmptyText(textOf(m_kind.emptyKey));
}

void VodCatalogueScreen::refreshAppBar()
{
    m_appBar->setHint(textOf(m_kind.hintKey));
    m_appBar->setFocusedIndex(m_focus.appBarFocused ? std::optional<int>(m_focus.appBarIndex) : std::nullopt);
}

void VodCatalogueScreen::retranslate()
{
    if (!m_categories.isEmpty()) {
        // Index 0 is always the "All" row added by initCats.
        m_categories.first().categoryName = i18n::tr(QStringLiteral("all_category"));
        rebuildCategories();
    }
    refreshTexts();
    refreshAppBar();
}

void VodCatalogueScreen::finishAnimations()
{
    grid()->finishScroll();
    grid()->finishLook();
    if (TileRows *list = m_categoriesPanel->virtualList()) list->finishScroll();
}

void VodCatalogueScreen::layoutParts()
{
    // The background covers the whole page, and the parts are placed for the current direction.
    m_background->setGeometry(rect());
    const VodCatalogueLayout parts =
        VodCatalogueLayout::place(size(), IptvAppBar::kHeight, m_kind.panelWidth, layoutDirection());
    m_appBar->setGeometry(parts.bar);
    m_categoriesPanel->setGeometry(parts.panel);
    m_divider->setGeometry(parts.divider);
    m_gridPanel->setGeometry(parts.grid);
}

void VodCatalogueScreen::resizeEvent(QResizeEvent *event)
{
    FocusPage::resizeEvent(event);
    layoutParts();
}

void VodCatalogueScreen::changeEvent(QEvent *event)
{
    FocusPage::changeEvent(event);
    // A direction change mirrors the panel and grid.
    if (event->type() == QEvent::LayoutDirectionChange) layoutParts();
}
