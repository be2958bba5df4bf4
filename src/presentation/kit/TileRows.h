#pragma once
#include "presentation/kit/ScrollRule.h"
#include "presentation/kit/TileLayout.h"

#include <QHash>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

// The tile view's form for rows that are live widgets (rows of buttons, a row of video cards): a
// vertical list of equal rows that holds a widget only for the rows in view, so a list of
// thousands costs one screenful. Rows are made by the builder when they scroll into view and
// dropped when they leave it; the owner redraws shown rows itself. It follows its lit row by its
// scroll rule, as the tile view does.
class TileRows final : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(int index)>;
    static constexpr int kScrollMs = 150;

    explicit TileRows(QWidget *parent = nullptr, ScrollRule rule = ScrollRule::centre);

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
    // Scrolls to show the row by the rule, over `ms` milliseconds with an ease-out; 0 (or a
    // hidden list) jumps.
    void bringIntoView(int index, int ms = kScrollMs);
    bool isScrolling() const { return m_scroll.state() == QAbstractAnimation::Running; }
    void finishScroll();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    TileLayout layout() const { return TileLayout::list(m_rowHeight, 0, 0); }
    void layoutRows();

    ScrollRule m_rule;
    int m_count = 0;
    int m_rowHeight = 1;
    Builder m_builder;
    qreal m_offset = 0;
    QHash<int, QWidget *> m_rows;
    QVariantAnimation m_scroll;
};
