/*
 * Builds the shared frame of the YouTube list screens: a header over a body, wrapped in a
 * background, plus one scroll animation. Remote keys go through GridFocus::next, and the result
 * leaves the screen, opens a tile or moves the focus. Moving the focus redraws the lit tile
 * through showFocus. One event-loop turn later it asks the subclass to scroll the tile into view,
 * which it does with centreInArea, animating the bar of whichever area it is given.
 */
#include "presentation/screens/youtube/YoutubeListScreen.h"

#include "platform/ui/Navigator.h"
#include "presentation/widgets/KeylessScrollArea.h"
#include "presentation/widgets/KidAuthBackground.h"
#include "presentation/widgets/KidScreenAppBar.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

YoutubeListScreen::YoutubeListScreen(int columns, QWidget *parent) : FocusPage(parent), m_columns(columns)
{
    setFocusPolicy(Qt::StrongFocus);
    // The header and the body sit in this column, which is handed to KidAuthBackground. The
    // background is the only widget in the page's own layout.
    auto *content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new KidScreenAppBar(content);
    m_appBar->setIcon(kYoutubeIcon, FaIcon::Style::Brands);
    m_appBar->setShowBack(true);
    m_appBar->setOnBack([this] { leave(); });
    column->addWidget(m_appBar);
    m_body = new QWidget(content);
    m_body->setAttribute(Qt::WA_TranslucentBackground);
    m_body->setFocusPolicy(Qt::NoFocus);
    // Stretch 1 lets the body take all the height below the header.
    column->addWidget(m_body, 1);

    m_background = new KidAuthBackground(content, this);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_background);

    m_scroll.setDuration(kScrollMs);
    m_scroll.setEasingCurve(QEasingCurve::OutCubic);
    // m_scrolling is a QPointer, so values are ignored once the area being scrolled is deleted.
    connect(&m_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_scrolling) m_scrolling->verticalScrollBar()->setValue(v.toInt());
    });
}

YoutubeListScreen::~YoutubeListScreen() = default;

void YoutubeListScreen::finishScroll()
{
    if (m_scroll.state() != QAbstractAnimation::Running) return;
    // Jumping to the end time applies the final value before stopping, so the bar lands exactly on
    // the target.
    m_scroll.setCurrentTime(m_scroll.duration());
    m_scroll.stop();
}

void YoutubeListScreen::leave()
{
    // Removes this page, not whatever page is on top.
    if (Navigator *nav = Navigator::of(this)) nav->remove(this);
}

QScrollArea *YoutubeListScreen::makeScrollArea(QWidget *parent)
{
    auto *area = new KeylessScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    return area;
}

void YoutubeListScreen::centreInArea(QScrollArea *area, QWidget *tile)
{
    if (!area || !tile || !area->widget()) return;
    const QPoint inContent = tile->mapTo(area->widget(), QPoint(0, 0));
    const int centre = inContent.y() + tile->height() / 2;
    QScrollBar *bar = area->verticalScrollBar();
    // Example: a tile at y 900 and 200 high in a 600-high viewport has its centre at 1000, so the
    // target is 700, then clamped to the bar's range.
    const int target = std::clamp(centre - area->viewport()->height() / 2, bar->minimum(), bar->maximum());
    // A running scroll is stopped first, so the new one starts from the bar's current value.
    m_scroll.stop();
    if (target == bar->value()) return;
    m_scrolling = area;
    m_scroll.setStartValue(bar->value());
    m_scroll.setEndValue(target);
    m_scroll.start();
}

bool YoutubeListScreen::onFocusKey(NavKey key)
{
    // GridFocus::next decides from the focus and key alone; this method only carries out its
    // action.
    const GridFocus::Result r = GridFocus::next(m_focus, key, tileCount(), m_columns);
    switch (r.action) {
    case GridFocus::Action::PassOn: return false;
    case GridFocus::Action::Back: leave(); return true;
    // Open uses the stored focus index, which is the tile currently lit.
    case GridFocus::Action::Open: openTile(m_focus.index); return true;
    case GridFocus::Action::Handled: applyFocus(r.focus); return true;
    }
    return false;
}

void YoutubeListScreen::applyFocus(const GridFocus &next)
{
    // Only a change of index counts as a move, so lighting or leaving the back button does not
    // scroll.
    const bool moved = next.index != m_focus.index;
    m_focus = next;
    m_appBar->setBackFocused(m_focus.backFocused);
    showFocus();
    // Moving onto the back button does not scroll; the tile is found after the next frame, once laid out.
    if (moved) {
        const int index = m_focus.index;
        // The index check drops the scroll if the focus moved again before the timer fired.
        QTimer::singleShot(0, this, [this, index] {
            if (m_focus.index == index) scrollToTile(index);
        });
    }
}
