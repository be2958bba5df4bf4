#pragma once
#include <QVariant>
#include <QWidget>

// A page of the navigator. Pages rebuild their texts on a language change and may refuse a
// system back request.
class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(QWidget *parent = nullptr);

    // Asked on a system back request while this page is on top; false keeps the page (it may
    // act on the request itself, for example by asking a question).
    virtual bool onPopRequested() { return true; }
    // Called after the interface language changed.
    virtual void retranslate() {}
    // Called each time the page becomes the top page again.
    virtual void onShownOnTop() {}
    // Called with true while an overlay of the whole window (the prayer lock, an adhkar video)
    // covers the page: a page that plays media pauses it, and on false resumes only what it paused.
    virtual void setMediaHeld(bool held) { Q_UNUSED(held); }
    // Called once when the navigator takes the page away without the page closing itself (it is
    // replaced, a replace-all sweeps it, or it is removed without a result): the page keeps now
    // what it would keep on its own way out, and gives the result its awaiter gets.
    virtual QVariant onTakenAway() { return {}; }

    QString routeName() const { return m_routeName; }
    void setRouteName(const QString &name) { m_routeName = name; }

protected:
    // False once the navigator has taken the page away: it hides a removed page and deletes it
    // later, so a late reply must not act on it.
    bool stillShown() const { return !isHidden(); }

private:
    QString m_routeName;
};
