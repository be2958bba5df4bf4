#pragma once
#include "platform/ui/Keys.h"
#include "platform/ui/Page.h"

#include <QPointer>

class FocusPage;
class QKeyEvent;

// One request of a page, taken before it awaits a reply: after the await the reply counts only
// while the token is still current (the page exists, has not left, and has not asked again since).
class RequestToken {
public:
    RequestToken() = default;

    // The page while it still waits for this reply; null once it was deleted, left, or asked again.
    template <class P>
    P *page() const
    {
        return static_cast<P *>(current());
    }
    explicit operator bool() const { return current() != nullptr; }

private:
    friend class FocusPage;
    RequestToken(FocusPage *page, quint64 serial) : m_page(page), m_serial(serial) {}
    FocusPage *current() const;

    QPointer<FocusPage> m_page;
    quint64 m_serial = 0;
};

// A page whose keys go through a pure focus model. The key is taken once, normalised (mirrored
// under right-to-left, repeats dropped unless the page takes them) and handed to onFocusKey; what
// the page does not use travels on to the navigator. The page also knows when it has left, pops
// itself only while it is on top, and hands out request tokens against late replies.
class FocusPage : public Page {
    Q_OBJECT
public:
    explicit FocusPage(QWidget *parent = nullptr);

    // True once the page was shown and the navigator has since removed it (outside a navigator:
    // once it is hidden again). A page merely covered by another is not left.
    bool isLeft() const;
    // Whether `token` is this page's latest request and the page has not left.
    bool isCurrent(const RequestToken &token) const;

protected:
    // One normalised key; true when the page used it. Keys the screen does not name come as
    // NavKey::None (the raw event is keyEvent()).
    virtual bool onFocusKey(NavKey key) = 0;
    // False while the keys belong to something else (a field being typed in, an open prompt):
    // they travel on untouched.
    virtual bool takesKeys() const { return true; }

    // Held arrows repeat their move.
    void setTakesRepeats(bool takes) { m_takesRepeats = takes; }
    // Left and Right stay the screen's sides under right-to-left too (a player's seek bar runs
    // left to right in both languages).
    void setKeysBySide(bool bySide) { m_keysBySide = bySide; }
    // Tab and Backtab reach onFocusKey instead of walking the focus chain.
    void setTakesTab(bool takes) { m_takesTab = takes; }
    // The key event onFocusKey is answering (null outside it).
    const QKeyEvent *keyEvent() const { return m_keyEvent; }

    // Pops the page, when it is the navigator's top page (a late or repeated request does not pop
    // whatever covers it).
    void popSelf(const QVariant &result = {});
    // Starts a request: tokens handed out earlier stop being current.
    RequestToken startRequest();

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void takeKey(QKeyEvent *event);

    const QKeyEvent *m_keyEvent = nullptr;
    quint64 m_requestSerial = 0;
    bool m_takesRepeats = false;
    bool m_takesTab = false;
    bool m_keysBySide = false;
    bool m_shownOnce = false;
};
