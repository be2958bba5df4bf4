/*
 * Lays the badges out in a fixed-size content widget inside a sideways scroll area with no scroll
 * bars. setMotivation rebuilds one hexagon and one tap wrapper per badge, current ones first.
 * arrange then sizes the content from boxStarts, mirrors positions for right-to-left and reapplies
 * the focused index, which scrolls the lit badge into view. m_hexagons, m_taps and m_gaps stay
 * index-aligned.
 */
#include "presentation/screens/welcome/BadgesRow.h"

#include "presentation/screens/welcome/BadgeHexagon.h"
#include "presentation/widgets/KeylessScrollArea.h"
#include "presentation/widgets/KidTapEffect.h"

#include <QEvent>
#include <QScrollBar>

namespace {
void makeTransparent(QWidget *w)
{
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setFocusPolicy(Qt::NoFocus);
}
} // namespace

BadgesRow::BadgesRow(QWidget *parent) : QWidget(parent)
{
    makeTransparent(this);
    m_scroll = new KeylessScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    makeTransparent(m_content);
    m_scroll->setWidget(m_content);
    // QScrollArea::setWidget turns autoFillBackground on for the widget it takes, so it is turned
    // off again here to keep the row transparent.
    m_content->setAutoFillBackground(false);
}

QList<MotivationBadge> BadgesRow::badgesOf(const std::optional<MotivationSummary> &motivation)
{
    if (!motivation) return {};
    // Current badges come first, so index i here is the same badge as index i in the row.
    return motivation->currentBadges + motivation->previousBadges;
}

void BadgesRow::setMotivation(const std::optional<MotivationSummary> &motivation)
{
    // The old taps are deleted and all three lists emptied before the rebuild, so indexes restart
    // at 0.
    qDeleteAll(m_taps);
    m_taps.clear();
    m_hexagons.clear();
    m_gaps.clear();
    const auto add = [this](const MotivationBadge &badge, int size, int gap) {
        const int index = int(m_hexagons.size());
        // An empty optional matches no index, so no badge is lit. A set index stays lit across a
        // rebuild while it still exists.
        auto *hexagon = new BadgeHexagon(badge, size, m_focused == index);
        // A tap opens the label without moving the focus or playing a sound.
        auto *tap = new KidTapEffect(hexagon, [this, index] {
            if (m_onTap) m_onTap(index);
        }, m_content);
        tap->show();
        m_hexagons << hexagon;
        m_taps << tap;
        m_gaps << gap;
    };
    if (motivation) {
        for (const MotivationBadge &b : motivation->currentBadges) add(b, BadgeHexagon::kCurrentSize, kCurrentGap);
        for (const MotivationBadge &b : motivation->previousBadges) add(b, BadgeHexagon::kPreviousSize, kPreviousGap);
    }
    arrange();
    // The size hint changed with the badges, so the parent's layout is told to ask again.
    updateGeometry();
}

void BadgesRow::setFocusedIndex(std::optional<int> index)
{
    m_focused = index;
    // An index out of range lights no badge and scrolls nothing.
    for (int i = 0; i < m_hexagons.size(); ++i) m_hexagons[i]->setFocused(m_focused == i);
    // Keeps 8 px beside the focused box and no vertical margin.
    if (m_focused && *m_focused >= 0 && *m_focused < m_taps.size()) m_scroll->ensureWidgetVisible(m_taps[*m_focused], 8, 0);
}

QList<int> BadgesRow::boxStarts() const
{
    // Boxes hold room for the focus growth, so they overlap: the drawn badges stand their gap apart.
    QList<int> starts;
    int x = 0;
    for (int i = 0; i < m_hexagons.size(); ++i) {
        starts << x;
        const BadgeHexagon *h = m_hexagons[i];
        const int room = (h->width() - h->badgeSize()) / 2;
        if (i + 1 < m_hexagons.size()) {
            const BadgeHexagon *next = m_hexagons[i + 1];
            // Trace with two 46 px badges in 64 px boxes (room 9): the second box starts at 9 + 46
            // + 8 − 9 = 54. Its badge then starts at 63, 8 px after the first badge ends at 55.
            x += room + h->badgeSize() + m_gaps[i] - (next->width() - next->badgeSize()) / 2;
        }
    }
    return starts;
}

int BadgesRow::contentWidth() const
{
    if (m_hexagons.isEmpty()) return 0;
    // Two current badges need 54 + 64 = 118 px.
    return boxStarts().last() + m_hexagons.last()->width();
}

QSize BadgesRow::sizeHint() const
{
    int height = 0;
    // The height is the tallest box, 64 px whenever there is a current badge.
    for (const BadgeHexagon *h : m_hexagons) height = std::max(height, h->height());
    return QSize(contentWidth(), height);
}

void BadgesRow::arrange()
{
    const QSize content = sizeHint();
    m_content->setFixedSize(content);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QList<int> starts = boxStarts();
    for (int i = 0; i < m_taps.size(); ++i) {
        const QSize box = m_hexagons[i]->size();
        // Right-to-left measures from the right edge: in a 118 px row of two current badges, the
        // first box's left edge is at 118 − 0 − 64 = 54.
        const int left = rtl ? content.width() - starts[i] - box.width() : starts[i];
        // A small 50 px box in a 64 px row sits 7 px down, so all badges share a centre line.
        m_taps[i]->setGeometry(left, (content.height() - box.height()) / 2, box.width(), box.height());
    }
    m_scroll->setGeometry(rect());
    // Both directions start at the row's start side (the scroll area mirrors under right-to-left).
    m_scroll->horizontalScrollBar()->setValue(0);
    // This runs after the scroll reset so the focused badge is brought back into view.
    setFocusedIndex(m_focused);
}

void BadgesRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void BadgesRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A direction change mirrors every position, so the row is arranged again.
    if (event->type() == QEvent::LayoutDirectionChange) arrange();
}
