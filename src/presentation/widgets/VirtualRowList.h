#pragma once
#include <QHash>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

// A vertical list of equal rows that holds a widget only for the rows in view: a list of
// thousands of entries costs as much as one screenful. Rows are made by the builder when they
// scroll into view and dropped when they leave it; the owner redraws shown rows itself.
class VirtualRowList final : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(int index)>;

    explicit VirtualRowList(QWidget *parent = nullptr);

    // Drops every shown row and lists `count` rows of `rowHeight` made by `builder`.
    void setRows(int count, int rowHeight, Builder builder);
    int count() const { return m_count; }
    int rowHeight() const { return m_rowHeight; }

    // The widget of a row in view; nullptr for a row out of view.
    QWidget *row(int index) const { return m_rows.value(index, nullptr); }
    // Indexes of the rows in view, in order.
    QList<int> shownRows() const;

    qreal offset() const { return m_offset; }
    qreal maxOffset() const;
    void setOffset(qreal offset);
    // Scrolls so that the row's middle lies in the middle of the list (as far as the ends allow),
    // over `ms` milliseconds with an ease-out; 0 jumps.
    void centreOn(int index, int ms);
    void finishScroll();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layoutRows();

    int m_count = 0;
    int m_rowHeight = 1;
    Builder m_builder;
    qreal m_offset = 0;
    QHash<int, QWidget *> m_rows;
    QVariantAnimation m_scroll;
};
