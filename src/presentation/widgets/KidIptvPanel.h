#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class TileRows;

// A titled vertical list panel of the catalogue screens: the title over a body that is a red
// spinner while loading, else the rows the builder makes (when there are any), else the empty
// text centred in grey. It keeps no focus position: the screen rebuilds it with new parameters and
// scrolls its focused row into view itself.
class KidIptvPanel final : public QWidget {
    Q_OBJECT
public:
    using ItemBuilder = std::function<QWidget *(int index)>;

    explicit KidIptvPanel(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    // Replaces every row: `itemCount` rows made by `builder` (normally KidIptvListItem).
    void setItems(int itemCount, ItemBuilder builder);
    // The same with rows of `rowHeight` made only while they are in view, for lists of thousands.
    void setVirtualItems(int itemCount, int rowHeight, ItemBuilder builder);
    int itemCount() const { return m_count; }
    void setEmptyText(const QString &text);

    // The row's widget; for virtual items nullptr while the row is out of view.
    QWidget *item(int index) const;
    // The list of virtual items (scrolling, the rows in view); nullptr until setVirtualItems.
    TileRows *virtualList() const { return m_virtual; }
    // The list's scroll position (the screens' scroll controller).
    QScrollArea *scrollArea() const { return m_scroll; }
    void ensureItemVisible(int index);

    QLabel *titleLabel() const { return m_title; }
    QString title() const { return m_titleText; }
    QLabel *emptyLabel() const { return m_empty; }
    // Which body shows: "spinner", "list" or "empty".
    QString bodyShown() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    QString m_titleText;
    bool m_loading = false;
    int m_count = 0;
    QList<QWidget *> m_rows;
    QLabel *m_title = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_spinner = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    TileRows *m_virtual = nullptr;
    bool m_virtualMode = false;
    QVBoxLayout *m_listLayout = nullptr;
    QLabel *m_empty = nullptr;
};
