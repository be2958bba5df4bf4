/*
 * Carries a page's keys from Qt's event path into onFocusKey, and tracks whether the page has left
 * so that request tokens and self-pops act only while the page is still the one waiting. event()
 * catches key presses before QWidget's Tab handling when the page takes Tab; otherwise
 * keyPressEvent gets them. Both go through takeKey.
 */
#include "presentation/kit/FocusPage.h"

#include "platform/ui/Navigator.h"

#include <QKeyEvent>

// Null once the QPointer was cleared by the page's deletion, or when the page no longer counts
// this token as current.
FocusPage *RequestToken::current() const
{
    FocusPage *page = m_page.data();
    return page && page->isCurrent(*this) ? page : nullptr;
}

FocusPage::FocusPage(QWidget *parent) : Page(parent) {}

bool FocusPage::isLeft() const
{
    // A page never shown has not left, so a request started before the first show stays current.
    if (!m_shownOnce) return false;
    // Covered pages are hidden too; only a page the navigator no longer holds has left.
    const Navigator *nav = Navigator::of(this);
    return nav ? !nav->holds(this) : !stillShown();
}

void FocusPage::popSelf(const QVariant &result)
{
    if (Navigator *nav = Navigator::of(this); nav && nav->currentPage() == this) nav->pop(result);
}

// Pre-increment: the first token gets serial 1, and each new one makes every earlier token stale.
RequestToken FocusPage::startRequest() { return RequestToken(this, ++m_requestSerial); }

bool FocusPage::isCurrent(const RequestToken &token) const
{
    return token.m_page == this && token.m_serial == m_requestSerial && !isLeft();
}

bool FocusPage::event(QEvent *event)
{
    // Caught before QWidget's own handling, which walks the focus chain on Tab.
    if (m_takesTab && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        takeKey(key);
        // The accepted flag set by takeKey decides the result, so an unused key is not swallowed
        // here.
        return key->isAccepted();
    }
    return Page::event(event);
}

void FocusPage::keyPressEvent(QKeyEvent *event) { takeKey(event); }

void FocusPage::showEvent(QShowEvent *event)
{
    Page::showEvent(event);
    m_shownOnce = true;
}

void FocusPage::takeKey(QKeyEvent *event)
{
    if (!takesKeys()) {
        event->ignore();
        return;
    }
    const NavKey key = m_keysBySide ? Keys::physical(event, m_takesRepeats)
                                    : Keys::normalize(event, layoutDirection(), m_takesRepeats);
    // Set only for the duration of onFocusKey, so keyEvent() is null outside it.
    m_keyEvent = event;
    const bool used = onFocusKey(key);
    m_keyEvent = nullptr;
    // An ignored event propagates to the parent widgets, which is how unused keys reach the
    // navigator.
    event->setAccepted(used);
}
