#pragma once
#include "repository/models/MotivationBadge.h"
#include "repository/models/MotivationSummary.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class BadgeHexagon;
class KeylessScrollArea;
class KidTapEffect;

// The child's badges in one row, the current ones large and the previous ones small, the first at
// the start side (the right in Arabic). The row is as wide as its badges and scrolls sideways
// when the space is shorter; the focused badge is scrolled into view. Badge i counts through both
// lists, current first. Takes no keyboard focus: the kid home's model says which badge is lit.
class BadgesRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCurrentGap = 8;
    static constexpr int kPreviousGap = 6;

    explicit BadgesRow(QWidget *parent = nullptr);

    // The current badges followed by the previous ones (empty without a summary).
    static QList<MotivationBadge> badgesOf(const std::optional<MotivationSummary> &motivation);

    void setMotivation(const std::optional<MotivationSummary> &motivation);
    void setFocusedIndex(std::optional<int> index);
    std::optional<int> focusedIndex() const { return m_focused; }
    // Called with the index of a tapped badge.
    void setOnTap(std::function<void(int)> onTap) { m_onTap = std::move(onTap); }

    int count() const { return int(m_hexagons.size()); }
    QList<BadgeHexagon *> hexagons() const { return m_hexagons; }
    QList<KidTapEffect *> taps() const { return m_taps; }
    // The width the badges need side by side.
    int contentWidth() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void arrange();
    // The left edge of each badge's box, counted from the row's start side.
    QList<int> boxStarts() const;

    std::optional<int> m_focused;
    std::function<void(int)> m_onTap;
    QList<int> m_gaps; // the gap after each badge
    QList<BadgeHexagon *> m_hexagons;
    QList<KidTapEffect *> m_taps;
    KeylessScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
};
