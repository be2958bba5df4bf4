#pragma once
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class Page;
class DialogLayer;

struct DialogOptions {
    // A tap on the dimmed area closes the dialog (with no result).
    bool barrierDismissible = false;
    // A system back request closes the dialog (with no result).
    bool backDismissible = true;
    QColor barrierColor = QColor(0, 0, 0, 138);
};

// The navigation service: named routes, a stack of pages, in-window dialogs. Results of pushed
// pages and dialogs are awaited as coroutines; nothing runs a nested event loop.
class Navigator final : public QWidget {
    Q_OBJECT
public:
    using RouteBuilder = std::function<Page *()>;

    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator of the running application (the last one made), or the one above a widget.
    static Navigator *instance();
    static Navigator *of(const QWidget *widget);

    void addRoute(const QString &name, RouteBuilder builder);
    QStringList routeNames() const;

    QCoro::Task<QVariant> push(Page *page);
    QCoro::Task<QVariant> pushNamed(const QString &name);
    // Replaces the top page; the replaced page's awaiter gets what the page gives when taken away
    // (Page::onTakenAway; no result unless the page says otherwise).
    void replaceNamed(const QString &name);
    void replace(Page *page);
    // Removes every page and every open dialog, then shows the named page alone; each page removed
    // is taken away (Page::onTakenAway).
    void replaceAllNamed(const QString &name);
    void pop(const QVariant &result = {});
    // Removes `page` wherever it is in the stack (a page leaving after a delay takes itself away,
    // not whatever is on top by then); nothing when it is no longer there. Without a result the
    // page is taken away (Page::onTakenAway gives its awaiter's result).
    void remove(Page *page, std::optional<QVariant> result = std::nullopt);
    // A system back request: goes to the top dialog, else to the top page, which may refuse.
    // Returns whether something was closed.
    bool maybePop();

    QCoro::Task<QVariant> showDialog(QWidget *dialog, DialogOptions options = {});
    // Closes the dialog that holds `dialog` (or any widget inside it) with a result.
    void closeDialog(QWidget *dialog, const QVariant &result = {});
    bool isDialogOpen() const;
    QWidget *topDialog() const;

    Page *currentPage() const;
    // Whether `page` is still one of the stack's pages (on top or covered), not removed.
    bool holds(const Page *page) const;
    QString currentRouteName() const;
    QStringList stackRouteNames() const;
    int depth() const;

    // Builds the named page; null, with the fault reported, for an unknown route or a screen that
    // failed to build. Pushing or replacing with null leaves the stack as it is.
    Page *build(const QString &name);
    // Rebuilds the texts of every page after a language change.
    void retranslateAll();

Q_SIGNALS:
    void pageChanged();
    void dialogsChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Entry;
    // Puts `page` on top of the stack as this navigator's child; the caller shows it.
    Entry &appendEntry(Page *page);
    void showTop();
    // Hides and deletes the entry's page and hands its awaiter `result`, or, without one, what
    // the page gives when taken away.
    void finishEntry(Entry &entry, std::optional<QVariant> result);
    void closeAllDialogs();
    void layoutChildren();

    std::map<QString, RouteBuilder> m_routes;
    QStringList m_routeOrder;
    std::vector<std::shared_ptr<Entry>> m_stack;
    DialogLayer *m_dialogs = nullptr;
};
