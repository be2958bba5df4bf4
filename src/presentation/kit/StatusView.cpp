/*
 * Keeps one stacked-layout page per phase, found by the Phase value. Pages are replaced in place,
 * so each phase keeps its index. setPhase shows the phase's page and runs the built-in spinner
 * only while loading.
 */
#include "presentation/kit/StatusView.h"

#include "presentation/theme/MyThemApp.h"

#include <QStackedLayout>

ArcSpinner::Look StatusView::pageSpinner()
{
    return {MyThemApp::progress(), 4, 40, 1100};
}

StatusView::StatusView(QWidget *parent) : StatusView(pageSpinner(), parent) {}

StatusView::StatusView(const ArcSpinner::Look &spinner, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // Blank pages fill all four slots first, so place() always has an old page to replace at a
    // known index.
    for (QWidget *&slot : m_views) {
        slot = new QWidget(this);
        slot->setFocusPolicy(Qt::NoFocus);
        m_stack->addWidget(slot);
    }
    m_spinner = new ArcSpinner(spinner, this);
    place(Phase::Loading, m_spinner);
    setPhase(Phase::Loading);
}

void StatusView::setContent(QWidget *content) { place(Phase::Content, content); }
void StatusView::setEmptyView(QWidget *view) { place(Phase::Empty, view); }
void StatusView::setErrorView(QWidget *view) { place(Phase::Error, view); }

void StatusView::setLoadingView(QWidget *view)
{
    // The spinner pointer is dropped before place() deletes the spinner's page, so setPhase never
    // touches a deleted widget.
    m_spinner = nullptr;
    place(Phase::Loading, view);
}

QWidget *StatusView::view(Phase phase) const
{
    return m_views[int(phase)];
}

void StatusView::place(Phase phase, QWidget *view)
{
    QWidget *&slot = m_views[int(phase)];
    // Handing over the view already placed returns early; going on would delete it.
    if (slot == view) return;
    // A blank stand-in keeps the stack's indexes: one page per phase.
    if (!view) {
        view = new QWidget(this);
        view->setFocusPolicy(Qt::NoFocus);
    }
    QWidget *old = slot;
    const int index = m_stack->indexOf(old);
    // The new page is inserted at the old index before the old one is removed, so the phase keeps
    // its position.
    m_stack->insertWidget(index, view);
    slot = view;
    m_stack->removeWidget(old);
    delete old;
    // Removing the page may change the stack's current widget, so the current phase's page is
    // shown again.
    m_stack->setCurrentWidget(m_views[int(m_phase)]);
}

void StatusView::setPhase(Phase phase)
{
    m_phase = phase;
    m_stack->setCurrentWidget(m_views[int(phase)]);
    if (m_spinner) m_spinner->setActive(phase == Phase::Loading);
}
