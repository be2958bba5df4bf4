/*
 * Keeps a stack of pages under a dialog layer and hands each pushed page's result to whoever
 * awaits it. Each Entry pairs a page with a shared ResultSlot: push returns a task awaiting that
 * slot, and finishEntry hides the page, schedules its deletion, and only then delivers to the
 * slot. showTop hides every covered page, sizes, raises and focuses the top one, and keeps the
 * dialog layer above it. Unhandled back and escape keys and the mouse back button all end in
 * maybePop, which asks the top dialog or page first.
 */
#include "platform/ui/Navigator.h"

#include "platform/core/DetachedTask.h"
#include "platform/core/ErrorReport.h"
#include "platform/ui/DialogLayer.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Page.h"
#include "platform/ui/ResultSlot.h"
#include "platform/ui/WindowFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {
// Set by each constructor, so it names the last navigator made; the QPointer turns null once that
// navigator is destroyed.
QPointer<Navigator> g_instance;
} // namespace

struct Navigator::Entry {
    QPointer<Page> page;
    // Shared with the awaiting task, which keeps the slot alive after the entry has left the
    // stack.
    std::shared_ptr<ResultSlot> slot = std::make_shared<ResultSlot>();
    // Restored by showTop when the page comes back on top; when null, the page itself takes focus.
    QPointer<QWidget> lastFocus;
};

Navigator::Navigator(QWidget *parent) : QWidget(parent)
{
    g_instance = this;
    setFocusPolicy(Qt::NoFocus);
    m_dialogs = new DialogLayer(this);
    connect(m_dialogs, &DialogLayer::changed, this, &Navigator::dialogsChanged);
}

Navigator::~Navigator()
{
    // Dialogs close first so their awaiters resolve; the stack is moved into a local before each
    // page's awaiter gets no result, and no page is asked onTakenAway here.
    m_dialogs->closeAll();
    auto stack = std::move(m_stack);
    for (auto &e : stack) e->slot->deliver(QVariant());
}

Navigator *Navigator::instance() { return g_instance; }

Navigator *Navigator::of(const QWidget *widget)
{
    // Walks up the parent chain to the first Navigator; a null widget, or one outside any
    // navigator, falls back to instance().
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *n = qobject_cast<const Navigator *>(w)) return const_cast<Navigator *>(n);
    return instance();
}

void Navigator::addRoute(const QString &name, RouteBuilder builder)
{
    // Re-adding a name replaces its builder but keeps its place in the order routeNames() returns.
    if (!m_routes.count(name)) m_routeOrder << name;
    m_routes[name] = std::move(builder);
}

QStringList Navigator::routeNames() const { return m_routeOrder; }

Page *Navigator::build(const QString &name)
{
    Page *page = nullptr;
    auto it = m_routes.find(name);
    // An empty builder counts as an unknown route.
    if (it == m_routes.end() || !it->second) {
        ErrorReport::toolkitError(QStringLiteral("no screen for the route ") + name);
        return nullptr;
    }
    // A builder that throws is reported and yields a null page, which push and replace treat as
    // nothing to show.
    try {
        page = it->second();
    } catch (const std::exception &e) {
        ErrorReport::toolkitError(QString::fromUtf8(e.what()));
    } catch (...) {
        ErrorReport::toolkitError(QStringLiteral("unknown error while building ") + name);
    }
    if (page) page->setRouteName(name);
    return page;
}

Navigator::Entry &Navigator::appendEntry(Page *page)
{
    auto entry = std::make_shared<Entry>();
    entry->page = page;
    // Reparenting makes the navigator own the page; the entry is held by shared_ptr so it outlives
    // its removal from the stack until finishEntry is done.
    page->setParent(this);
    m_stack.push_back(entry);
    return *entry;
}

QCoro::Task<QVariant> Navigator::push(Page *page)
{
    if (!page) {
        // Nothing to show: the caller's await ends at once with no result and the user stays put.
        auto slot = std::make_shared<ResultSlot>();
        slot->deliver(QVariant());
        return ResultSlot::await(slot);
    }
    // Focus is saved only when it lies in the current page, so focus inside a dialog or elsewhere
    // is not restored later.
    if (Page *current = currentPage()) {
        QWidget *f = WindowFocus::holder(this);
        if (f && (f == current || current->isAncestorOf(f))) m_stack.back()->lastFocus = f;
    }
    const auto slot = appendEntry(page).slot;
    showTop();
    return ResultSlot::await(slot);
}

QCoro::Task<QVariant> Navigator::pushNamed(const QString &name) { return push(build(name)); }

void Navigator::replace(Page *page)
{
    if (!page) return;
    if (m_stack.empty()) {
        // On an empty stack a replace acts as a push whose result nobody awaits.
        DetachedTask::start(push(page));
        return;
    }
    auto old = m_stack.back();
    m_stack.pop_back();
    appendEntry(page);
    // The old page is finished before showTop, so its awaiter resumes with the new page already on
    // the stack but not yet shown.
    finishEntry(*old, std::nullopt);
    showTop();
}

void Navigator::replaceNamed(const QString &name) { replace(build(name)); }

void Navigator::replaceAllNamed(const QString &name)
{
    // A route that cannot be built leaves the user where they are rather than on an empty window.
    Page *page = build(name);
    if (!page) return;
    closeAllDialogs();
    auto stack = std::move(m_stack);
    // Clearing after the move makes sure the stack is empty before the new page goes in.
    m_stack.clear();
    appendEntry(page);
    // Removed pages are finished from the top down, each asked onTakenAway, while the new page is
    // already the only entry.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) finishEntry(**it, std::nullopt);
    showTop();
}

void Navigator::pop(const QVariant &result)
{
    if (m_stack.empty()) return;
    auto old = m_stack.back();
    m_stack.pop_back();
    // Unlike replace, the page below is shown first: with a stack of A and B, pop(42) shows and
    // focuses A, then hides B, schedules its deletion and hands 42 to B's awaiter.
    showTop();
    finishEntry(*old, result);
}

void Navigator::remove(Page *page, std::optional<QVariant> result)
{
    if (!page) return;
    const auto it = std::find_if(m_stack.begin(), m_stack.end(), [page](const auto &e) { return e->page == page; });
    if (it == m_stack.end()) return;
    // Removing a covered page changes nothing on screen, so the top is re-shown only when the
    // removed page was on top.
    const bool wasTop = std::next(it) == m_stack.end();
    auto old = *it;
    m_stack.erase(it);
    if (wasTop) showTop();
    finishEntry(*old, result);
}

bool Navigator::maybePop()
{
    // An open dialog takes the back request first, and the dialog layer's answer is returned.
    if (isDialogOpen()) return m_dialogs->closeTop(true);
    Page *page = currentPage();
    if (!page) return false;
    // The page is asked before the depth check, so even the first page sees the request and may
    // act on it, though it is never popped.
    if (!page->onPopRequested()) return false;
    // The first page stays: there is nothing below it to go back to.
    if (m_stack.size() < 2) return false;
    pop();
    return true;
}

void Navigator::finishEntry(Entry &entry, std::optional<QVariant> result)
{
    // Asked while the page still holds everything it shows (a player's position, say).
    if (!result) result = entry.page ? entry.page->onTakenAway() : QVariant();
    if (entry.page) {
        entry.page->hide();
        entry.page->deleteLater();
    }
    // Delivered last, so the awaiter resumes with the page already hidden; deletion waits for the
    // event loop.
    entry.slot->deliver(*result);
}

void Navigator::showTop()
{
    // Written as i + 1 < size so an empty stack runs no iteration instead of wrapping the unsigned
    // subtraction.
    for (size_t i = 0; i + 1 < m_stack.size(); ++i)
        if (m_stack[i]->page) m_stack[i]->page->hide();
    if (m_stack.empty()) return;
    auto &top = *m_stack.back();
    // A top page already destroyed leaves nothing shown, and pageChanged is not emitted.
    if (!top.page) return;
    top.page->setGeometry(rect());
    top.page->show();
    top.page->raise();
    m_dialogs->raise();
    // While a dialog is open, focus stays with the dialog rather than moving to the new top page.
    if (!isDialogOpen()) {
        if (top.lastFocus) top.lastFocus->setFocus(Qt::OtherFocusReason);
        else top.page->setFocus(Qt::OtherFocusReason);
    }
    top.page->onShownOnTop();
    Q_EMIT pageChanged();
}

QCoro::Task<QVariant> Navigator::showDialog(QWidget *dialog, DialogOptions options)
{
    auto slot = m_dialogs->open(dialog, options);
    return ResultSlot::await(slot);
}

void Navigator::closeDialog(QWidget *dialog, const QVariant &result) { m_dialogs->close(dialog, result); }
bool Navigator::isDialogOpen() const { return !m_dialogs->isEmpty(); }
QWidget *Navigator::topDialog() const { return m_dialogs->top(); }
void Navigator::closeAllDialogs() { m_dialogs->closeAll(); }

Page *Navigator::currentPage() const { return m_stack.empty() ? nullptr : m_stack.back()->page.data(); }
bool Navigator::holds(const Page *page) const
{
    if (!page) return false;
    for (const auto &e : m_stack)
        if (e->page == page) return true;
    return false;
}

QString Navigator::currentRouteName() const { return currentPage() ? currentPage()->routeName() : QString(); }
int Navigator::depth() const { return static_cast<int>(m_stack.size()); }

QStringList Navigator::stackRouteNames() const
{
    QStringList names;
    for (const auto &e : m_stack) names << (e->page ? e->page->routeName() : QString());
    return names;
}

void Navigator::resizeEvent(QResizeEvent *) { layoutChildren(); }

void Navigator::layoutChildren()
{
    for (const auto &e : m_stack)
        if (e->page) e->page->setGeometry(rect());
    m_dialogs->setGeometry(rect());
}

void Navigator::keyPressEvent(QKeyEvent *event)
{
    // The back key, or an escape, reaching here unhandled is the system back request.
    if (Keys::isPassedOnBack(event->key()) && !event->isAutoRepeat()) {
        maybePop();
        event->accept();
        return;
    }
    // Ignored keys travel on to the parent widget.
    event->ignore();
}

void Navigator::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::BackButton) {
        maybePop();
        event->accept();
        return;
    }
    event->ignore();
}

void Navigator::retranslateAll()
{
    for (const auto &e : m_stack)
        if (e->page) e->page->retranslate();
    // Only the top dialog is rebuilt, and only when it is a Page.
    if (QWidget *d = topDialog())
        if (auto *p = qobject_cast<Page *>(d)) p->retranslate();
}
