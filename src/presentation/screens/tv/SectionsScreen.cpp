/*
 * Builds the shared sections page and keeps its views in step with one SectionGridFocus model. The
 * constructor stacks a blank page, one empty state per section and a TileView of entries into a
 * QStackedWidget. Key-downs go through SectionGridFocus::next, while taps on rows or tiles set the
 * model directly; after either, refreshContent, refreshSidebar and refreshAppBar redraw from the
 * model. Subclasses supply entriesOf, openEntry and contentAvailable, and refreshContent asks for
 * the current section's entries again each time it runs. m_shownSection records which section's
 * entries the tile view holds, so unchanged entries are not reloaded.
 */
#include "presentation/screens/tv/SectionsScreen.h"

#include "helpers/Translator.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "presentation/screens/tv/SectionSidebarRow.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/IptvEmptyState.h"
#include "presentation/widgets/IptvFullBleedBackground.h"
#include "presentation/widgets/KidIptvListItem.h"
#include "presentation/widgets/KidIptvPanel.h"

#include <QStackedWidget>
#include <algorithm>

namespace {
constexpr int kGap = 10;

// Both kinds of sidebar row take the same looks; false when `widget` is not a `Row`.
template<typename Row>
bool updateRow(QWidget *widget, bool selected, bool focused, const QString &label)
{
    auto *row = qobject_cast<Row *>(widget);
    if (!row) return false;
    row->setSelected(selected);
    row->setFocused(focused);
    row->setLabel(label);
    return true;
}
} // namespace

SectionsScreen::SectionsScreen(QString titleKey, char32_t icon, FaIcon::Style iconStyle, QList<Section> sections,
                               ScrollRule rule, SidebarRows rows, QWidget *parent)
    : FocusPage(parent), m_titleKey(std::move(titleKey)), m_sections(std::move(sections)), m_rule(rule), m_rows(rows)
{
    setFocusPolicy(Qt::StrongFocus);
    // The count is also kept in the model here; onFocusKey sets it again before each step.
    m_focus.sectionCount = int(m_sections.size());
    // Tab included: it would otherwise walk the focus chain.
    setTakesTab(true);
    // m_frame is handed to the background with setChild, and the bar, sidebar, divider and content
    // are all created inside m_frame.
    m_background = new IptvFullBleedBackground(nullptr, true, this);
    m_frame = new QWidget;
    m_frame->setAttribute(Qt::WA_TranslucentBackground);
    m_background->setChild(m_frame);

    m_appBar = new IptvAppBar(m_frame);
    m_appBar->setIcon(icon, iconStyle);
    m_appBar->setOnBack([this] { goBack(); });
    m_appBar->setSearchMode(false);
    m_appBar->setInputActive(false);
    m_appBar->setHint(QString());

    m_sidebar = new KidIptvPanel(m_frame);
    m_sidebar->setLoading(false);
    m_sidebar->setEmptyText(QString());
    m_divider = new QWidget(m_frame);
    m_divider->setAutoFillBackground(true);
    QPalette pal = m_divider->palette();
    pal.setColor(QPalette::Window, MyThemApp::surface());
    m_divider->setPalette(pal);

    m_content = new QStackedWidget(m_frame);
    // Order in the stack: the blank page first, then one empty state per section in section order,
    // then the tile view. m_empty.at(i) therefore belongs to section i, which refreshContent and
    // retranslate rely on.
    m_nothing = new QWidget;
    m_content->addWidget(m_nothing);
    for (const Section &s : m_sections) {
        auto *empty = new IptvEmptyState(s.icon, FaIcon::Style::Solid, QString());
        m_empty << empty;
        m_content->addWidget(empty);
    }
    // It starts with a one-column posters layout and an empty delegate; showEntries replaces both
    // with the section's kind, columns and icon once entries are shown.
    m_items = new TileView(SectionPosterDelegate::layoutFor(SectionPosterDelegate::Kind::posters, 1), rule,
                           TileFade::Style{130, false, false});
    m_items->setAttribute(Qt::WA_TranslucentBackground);
    m_items->setDelegate(std::make_unique<SectionPosterDelegate>(SectionPosterDelegate::Kind::posters,
                                                                 QList<PosterTileData>(), char32_t(0)));
    // A tap on tile index makes it the section's current entry and moves the focus into the
    // content (zone 2) before opening. The views are therefore redrawn as if the entry had been
    // reached by keys. While content is unavailable the tap does nothing.
    m_items->setOnTap([this](int index) {
        if (!contentAvailable() || m_sections.isEmpty()) return;
        m_focus.index[size_t(m_focus.section)] = index;
        m_focus.zone = 2;
        m_focus.appBarFocused = false;
        refreshContent();
        refreshSidebar();
        refreshAppBar();
        openEntry(m_sections.at(m_focus.section).id, index);
    });
    m_content->addWidget(m_items);

    rebuildSidebar();
    retranslate();
}

SectionPosterDelegate *SectionsScreen::itemsDelegate() const
{
    // The static_cast holds because every delegate given to m_items here, in the constructor and
    // in showEntries, is a SectionPosterDelegate.
    return static_cast<SectionPosterDelegate *>(m_items->delegate());
}

QList<PosterTileData> SectionsScreen::shownEntries() const { return itemsDelegate()->items(); }

void SectionsScreen::showEntries(const Section &section, const QList<PosterTileData> &entries)
{
    SectionPosterDelegate *shown = itemsDelegate();
    // Reuse needs the kind, the column count and the icon all equal. Any difference sets a new
    // tile layout and a new delegate that already holds the entries.
    if (shown->kind() == section.kind && m_items->columns() == section.columns && shown->icon() == section.icon) {
        // The same kind of list: it keeps its scroll position as far as the entries reach.
        shown->setItems(entries);
        m_items->reload();
        return;
    }
    m_items->setTileLayout(SectionPosterDelegate::layoutFor(section.kind, section.columns));
    m_items->setDelegate(std::make_unique<SectionPosterDelegate>(section.kind, entries, section.icon));
}

int SectionsScreen::currentSectionId() const
{
    return m_sections.isEmpty() ? -1 : m_sections.at(m_focus.section).id;
}

QString SectionsScreen::contentShown() const
{
    // Any other current widget is one of the per-section empty states.
    if (m_content->currentWidget() == m_items) return QStringLiteral("items");
    if (m_content->currentWidget() == m_nothing) return QStringLiteral("none");
    return QStringLiteral("empty");
}

QString SectionsScreen::emptyText() const
{
    auto *empty = qobject_cast<IptvEmptyState *>(m_content->currentWidget());
    return empty ? empty->text() : QString();
}

QWidget *SectionsScreen::sidebarRow(int index) const { return m_sidebar->item(index); }

// ---- keys

bool SectionsScreen::onFocusKey(NavKey key)
{
    // Every key-down is this screen's, also those it does nothing with.
    SectionGridFocus::Model model = m_focus;
    // Before each step the model gets the current section's shape: its column count and its entry
    // count, or 0 while content is unavailable. Example: a 3-column section with 7 entries gives
    // columns 3 and count 7.
    model.sectionCount = int(m_sections.size());
    if (!m_sections.isEmpty()) {
        const Section &s = m_sections.at(model.section);
        model.columns = s.columns;
        model.count = contentAvailable() ? int(entriesOf(s.id).size()) : 0;
    }
    const SectionGridFocus::Result r = SectionGridFocus::next(model, key);
    // The new model is stored before acting, so the refreshes and openEntry below read the moved
    // focus.
    m_focus = r.model;
    switch (r.action) {
    case SectionGridFocus::Action::Handled: break;
    case SectionGridFocus::Action::ContentMoved:
        refreshContent();
        scrollContent();
        break;
    case SectionGridFocus::Action::EnteredContent:
        refreshContent();
        if (m_rule == ScrollRule::keepInView) scrollContent();
        break;
    case SectionGridFocus::Action::Select:
        if (contentAvailable() && !m_sections.isEmpty()) openEntry(m_sections.at(m_focus.section).id, m_focus.current());
        break;
    // Back returns right after popSelf and skips the refreshes below.
    case SectionGridFocus::Action::Back: goBack(); return true;
    }
    // Every other action, Handled included, ends with all three views redrawn from the model.
    refreshContent();
    refreshSidebar();
    refreshAppBar();
    return true;
}

void SectionsScreen::scrollContent()
{
    // Only the tile view scrolls; with the blank page or an empty state showing, nothing is
    // brought into view.
    if (m_content->currentWidget() != m_items) return;
    m_items->bringIntoView(m_focus.current());
}

void SectionsScreen::goBack() { popSelf(); }

// ---- views

void SectionsScreen::rebuildSidebar()
{
    // The panel's factory creates one row per section, and refreshSidebar later changes the rows'
    // looks in place. A row is lit only when it is the current section, the focus is in the
    // sidebar (zone 1) and the app bar is not focused.
    m_sidebar->setItems(int(m_sections.size()), [this](int i) -> QWidget * {
        const bool selected = i == m_focus.section;
        const bool focused = selected && m_focus.zone == 1 && !m_focus.appBarFocused;
        // The tap captures the row index and moves the focus into that section's content (zone 2).
        // It scrolls only under keepInView, the same rule as entering by keys.
        auto tap = [this, i] {
            m_focus.section = i;
            m_focus.zone = 2;
            m_focus.appBarFocused = false;
            refreshContent();
            if (m_rule == ScrollRule::keepInView) scrollContent();
            refreshSidebar();
            refreshAppBar();
        };
        const Section &s = m_sections.at(i);
        if (m_rows == SidebarRows::sections)
            return new SectionSidebarRow(s.icon, i18n::tr(s.titleKey), selected, focused, tap);
        return new KidIptvListItem(s.icon, i18n::tr(s.titleKey), selected, focused, tap);
    });
}

void SectionsScreen::refreshSidebar()
{
    for (int i = 0; i < m_sections.size(); ++i) {
        QWidget *row = sidebarRow(i);
        const bool selected = i == m_focus.section;
        const bool focused = selected && m_focus.zone == 1 && !m_focus.appBarFocused;
        const QString label = i18n::tr(m_sections.at(i).titleKey);
        // Each row is one of two types, as rebuildSidebar chose by m_rows. Trying
        // SectionSidebarRow first and falling back to KidIptvListItem updates whichever kind is
        // there.
        if (!updateRow<SectionSidebarRow>(row, selected, focused, label))
            updateRow<KidIptvListItem>(row, selected, focused, label);
    }
}

void SectionsScreen::refreshAppBar()
{
    // nullopt clears the bar's lit button whenever the focus is elsewhere.
    m_appBar->setFocusedIndex(m_focus.appBarFocused ? std::optional<int>(m_focus.appBarIndex) : std::nullopt);
}

void SectionsScreen::refreshContent()
{
    // Having no sections and having no content both show the blank page and leave m_shownSection
    // as it was.
    if (m_sections.isEmpty() || !contentAvailable()) {
        m_content->setCurrentWidget(m_nothing);
        return;
    }
    const Section &s = m_sections.at(m_focus.section);
    const QList<PosterTileData> entries = entriesOf(s.id);
    if (entries.isEmpty()) {
        // An empty section shows its own empty state and resets m_shownSection to -1. When entries
        // appear, or the section is shown again, the tile view is then rebuilt and scrolled to the
        // current entry.
        m_content->setCurrentWidget(m_empty.at(m_focus.section));
        m_shownSection = -1;
        return;
    }
    // Entries are compared with what the delegate already holds. The refreshes after every key
    // therefore rebuild only when the section or its entries change.
    if (m_shownSection != s.id || entries != shownEntries()) {
        const bool otherSection = m_shownSection != s.id;
        showEntries(s, entries);
        m_shownSection = s.id;
        // A section shown again starts where its lit entry is in view, not at the top.
        if (otherSection) m_items->bringIntoView(m_focus.current(), 0);
    }
    // The current tile is set on every refresh and is highlighted only while the focus is in the
    // content and not on the app bar.
    m_items->setCurrent(m_focus.current(), m_focus.zone == 2 && !m_focus.appBarFocused);
    m_content->setCurrentWidget(m_items);
}

void SectionsScreen::retranslate()
{
    m_appBar->setTitle(i18n::tr(m_titleKey));
    m_sidebar->setTitle(i18n::tr(QStringLiteral("sections_header")));
    // m_empty and m_sections share indices, as set up in the constructor.
    for (int i = 0; i < m_sections.size(); ++i) m_empty.at(i)->setText(i18n::tr(m_sections.at(i).emptyKey));
    refreshSidebar();
    refreshAppBar();
}

void SectionsScreen::finishAnimations() { m_items->finishScroll(); }

void SectionsScreen::resizeEvent(QResizeEvent *event)
{
    FocusPage::resizeEvent(event);
    layoutParts();
}

void SectionsScreen::layoutParts()
{
    m_background->setGeometry(rect());
    // The bar spans the width less kGap on each side at the top; every other part fills the height
    // below it.
    m_appBar->setGeometry(kGap, 0, std::max(0, width() - 2 * kGap), IptvAppBar::kHeight);
    const int top = IptvAppBar::kHeight;
    const int h = std::max(0, height() - top);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // place mirrors x for right-to-left layouts. Example on a 1280 px screen: left-to-right, the
    // sidebar gets x 0 and width 190; right-to-left, it gets x 1280 − 0 − 190 = 1090. The divider
    // sits at 190, or 1089, and the content takes the remaining 1089 px.
    auto place = [&](QWidget *w, int x, int width) { w->setGeometry(rtl ? this->width() - x - width : x, top, width, h); };
    place(m_sidebar, 0, kSidebarWidth);
    // The panel keeps a margin inside its column, as the catalogue panels do.
    m_sidebar->setGeometry(m_sidebar->geometry().adjusted(kGap, kGap, -kGap, -kGap));
    place(m_divider, kSidebarWidth, kDivider);
    place(m_content, kSidebarWidth + kDivider, std::max(0, width() - kSidebarWidth - kDivider));
}
