#pragma once
#include <QLayout>
#include <QList>

// Fixed-size tiles in centred lines that wrap, the first tile at the start side of each line:
// from the left, or from the right under right-to-left. Used by the rows of avatar and activity
// tiles. The gaps are set by the owner, as tiles often keep room for a focus glow in their boxes.
class TileFlowLayout final : public QLayout {
public:
    explicit TileFlowLayout(QWidget *parent = nullptr);
    ~TileFlowLayout() override;

    // Gaps between the tiles' boxes along a line and between lines.
    void setGaps(int horizontal, int vertical);
    // How many tiles the preferred width holds in one line (four by default).
    void setPreferredPerLine(int count);

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays the tiles out in `width`; returns the height used, and the boxes when `out` is given.
    int arrange(int width, Qt::LayoutDirection direction, QList<QRect> *out) const;

    QList<QLayoutItem *> m_items;
    int m_hGap = 0;
    int m_vGap = 0;
    int m_preferredPerLine = 4;
};
