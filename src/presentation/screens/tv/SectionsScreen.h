#pragma once
#include "presentation/kit/FocusPage.h"
#include "presentation/screens/tv/SectionGridFocus.h"
#include "presentation/kit/SectionPosterDelegate.h"
#include "presentation/kit/TileView.h"
#include "presentation/theme/FaIcon.h"

#include <QList>
#include <QString>

class IptvAppBar;
class IptvEmptyState;
class IptvFullBleedBackground;
class KidIptvPanel;
class QKeyEvent;
class QStackedWidget;

// The frame the favourites and continue-watching screens share: the header bar with its back
// button, a sidebar of sections, a 1 px divider and the current section's list or grid (or its
// empty view). The focus walks header, sidebar and content by SectionGridFocus; every key-down is
// taken. Each section keeps its own current entry; the screens say what a section holds, what
// opening an entry does and how the content scrolls.
class SectionsScreen : public FocusPage {
    Q_OBJECT
public:
    static constexpr int kSidebarWidth = 190;
    static constexpr int kDivider = 1;

    struct Section {
        int id = 0;
        QString titleKey;
        char32_t icon = 0;
        QString emptyKey;
        int columns = 1;
        SectionPosterDelegate::Kind kind = SectionPosterDelegate::Kind::posters;
    };
    // Favourites keep the entry in view with the least move (ScrollRule::keepInView), and scroll on
    // entering the content; continue-watching puts the entry's row at the top (ScrollRule::rowToTop)
    // and does not scroll on entering.
    // Continue-watching lists its sections in catalogue panel rows; favourites in its own
    // section rows.
    enum class SidebarRows { panel, sections };

    void retranslate() override;

    // State, for tests.
    SectionGridFocus::Model focus() const { return m_focus; }
    const QList<Section> &sections() const { return m_sections; }
    // The id of the current section, -1 with none.
    int currentSectionId() const;
    int currentIndex() const { return m_focus.current(); }
    // Which content shows: "none", "empty" or "items".
    QString contentShown() const;
    QString emptyText() const;
    IptvAppBar *appBar() const { return m_appBar; }
    KidIptvPanel *sidebar() const { return m_sidebar; }
    // A KidIptvListItem or a SectionSidebarRow, by the screen's sidebar rows.
    QWidget *sidebarRow(int index) const;
    TileView *itemsView() const { return m_items; }
    // The entries the content shows now.
    QList<PosterTileData> shownEntries() const;
    void finishAnimations();

protected:
    SectionsScreen(QString titleKey, char32_t icon, FaIcon::Style iconStyle, QList<Section> sections, ScrollRule rule,
                   SidebarRows rows, QWidget *parent = nullptr);

    // The entries of the section `id` as they are now.
    virtual QList<PosterTileData> entriesOf(int id) const = 0;
    // False leaves the content empty and unreachable by taps (no IPTV user loaded).
    virtual bool contentAvailable() const { return true; }
    // OK or a tap on entry `index` of section `id` (the index may be beyond the end).
    virtual void openEntry(int id, int index) = 0;

    // Rebuilds the content from the screens' holders.
    void refreshContent();

    bool onFocusKey(NavKey key) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void scrollContent();
    void goBack();
    void rebuildSidebar();
    void refreshSidebar();
    void refreshAppBar();
    void layoutParts();

    QString m_titleKey;
    QList<Section> m_sections;
    ScrollRule m_rule;
    SidebarRows m_rows;
    SectionGridFocus::Model m_focus;
    int m_shownSection = -1;

    IptvFullBleedBackground *m_background = nullptr;
    QWidget *m_frame = nullptr;
    IptvAppBar *m_appBar = nullptr;
    KidIptvPanel *m_sidebar = nullptr;
    QWidget *m_divider = nullptr;
    QStackedWidget *m_content = nullptr;
    QWidget *m_nothing = nullptr;
    QList<IptvEmptyState *> m_empty;
    SectionPosterDelegate *itemsDelegate() const;
    void showEntries(const Section &section, const QList<PosterTileData> &entries);

    TileView *m_items = nullptr;
};
