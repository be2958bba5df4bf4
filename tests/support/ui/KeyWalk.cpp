/*
 * Walks a screen by its keys and reports where the remote would go wrong. From start(), it tries
 * each key on each focus position found, breadth first, naming positions by the position hook or
 * by focusPath. Before each key it returns to the position by known edges, or else by replaying
 * that position's keys from a fresh start. After each key it checks that a visible widget on top
 * has the focus, checks whether the key travelled on as passesOn expects, and closes what the key
 * opened.
 */
#include "support/ui/KeyWalk.h"

#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QQueue>
#include <QTest>

namespace {

// Notes whether the key under test came up to the navigator (or a dialog's layer): the screen had
// no use for it.
class Arrival final : public QObject {
public:
    // Set to the key under test before each press; other keys pass unnoted.
    int key = 0;
    bool arrived = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == key) arrived = true;
        // Always false: the key still reaches its handler, and only its arrival is noted.
        return false;
    }
};

} // namespace

void KeyWalk::runPosted()
{
    // Three rounds, because handling one batch of events can post more, such as a deleteLater from
    // a closing dialog.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        // Deferred deletes are sent by type explicitly, so widgets scheduled for deletion are gone
        // before the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void KeyWalk::languageRows()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("arabic") << QStringLiteral("ar_SA");
    QTest::newRow("english") << QStringLiteral("en_US");
}

QString KeyWalk::keyName(int key)
{
    switch (key) {
    case Qt::Key_Up: return QStringLiteral("Up");
    case Qt::Key_Down: return QStringLiteral("Down");
    case Qt::Key_Left: return QStringLiteral("Left");
    case Qt::Key_Right: return QStringLiteral("Right");
    case Qt::Key_Select: return QStringLiteral("OK");
    case Qt::Key_Back: return QStringLiteral("Back");
    default: return QKeySequence(key).toString();
    }
}

QString KeyWalk::focusPath(const QWidget *page)
{
    QWidget *f = QApplication::focusWidget();
    if (!f) return QStringLiteral("(no focus)");
    QStringList parts;
    for (QWidget *w = f; w && w != page; w = w->parentWidget()) {
        // The count of earlier siblings of the same class: the third QPushButton in a row gets
        // [2].
        int place = 0;
        if (QWidget *parent = w->parentWidget()) {
            for (QObject *sibling : parent->children()) {
                if (sibling == w) break;
                if (sibling->isWidgetType() && sibling->metaObject() == w->metaObject()) ++place;
            }
        }
        QString part = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty()) part += QLatin1Char('#') + w->objectName();
        part += QStringLiteral("[%1]").arg(place);
        parts.prepend(part);
        // A window was reached without meeting the page. The marker is prepended after the top
        // part, so the path reads like "(outside the page)/QDialog[0]/QLineEdit[0]".
        if (!w->parentWidget()) parts.prepend(QStringLiteral("(outside the page)"));
    }
    return parts.join(QLatin1Char('/'));
}

QStringList KeyWalk::run()
{
    QStringList problems;
    visited.clear();
    if (keys.isEmpty()) keys = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Select, Qt::Key_Back};
    const auto settleNow = [this] { settle ? settle() : runPosted(); };

    QPointer<Page> screen;
    // What the keys are tried on: the page, or the dialog over it.
    QPointer<QWidget> subject;
    // Positions are named by the position hook when one is set, else by the focus path below the
    // subject.
    const auto where = [&]() { return position ? position() : focusPath(subject); };
    // A dialog the start leaves open over the page is part of the page's walk.
    QPointer<QWidget> ownDialog;
    const auto onSubject = [&]() {
        // With a dialog as subject, the walk is on it only while it is the top dialog over the
        // same page. With a page, any dialog above it must be the one open at the start.
        if (dialog) return subject && nav->topDialog() == subject && nav->currentPage() == screen;
        QWidget *top = nav->topDialog();
        return screen && nav->currentPage() == screen && (!top || top == ownDialog);
    };
    // The app answers when a visible widget of the top dialog, or else of the top page, has the focus.
    const auto answers = [&](QString *why) {
        if (QApplication::activeWindow() != nav->window()) {
            *why = QStringLiteral("the window is no longer the active one");
            return false;
        }
        QWidget *f = QApplication::focusWidget();
        if (!f) {
            *why = QStringLiteral("no widget has the focus, so no key answers");
            return false;
        }
        if (!f->isVisible()) {
            *why = QStringLiteral("the focus is on a hidden %1").arg(QString::fromLatin1(f->metaObject()->className()));
            return false;
        }
        QWidget *top = nav->topDialog();
        // A dialog that takes no focus leaves it with its layer, which closes it on back.
        if (top && top->focusPolicy() == Qt::NoFocus && f == top->parentWidget()) return true;
        if (!top) top = nav->currentPage();
        if (top && f != top && !top->isAncestorOf(f)) {
            *why = QStringLiteral("the focus is on %1, outside the %2 on top")
                       .arg(QString::fromLatin1(f->metaObject()->className()), QString::fromLatin1(top->metaObject()->className()));
            return false;
        }
        return true;
    };
    const auto press = [&](int key) {
        QWidget *target = QApplication::focusWidget();
        if (!target) target = nav->window();
        QTest::keyClick(target, Qt::Key(key));
        settleNow();
    };

    struct Node {
        QString name;
        QList<int> path;
    };
    QList<Node> nodes;
    // From a position, by key, to the position it led to. Only keys that stayed on the subject add
    // an edge.
    QHash<QString, QHash<int, QString>> edges;
    QString current;

    const auto restart = [&]() {
        start();
        settleNow();
        screen = nav->currentPage();
        subject = dialog ? nav->topDialog() : screen.data();
        ownDialog = dialog ? nullptr : nav->topDialog();
        current = where();
    };
    // Goes back to a known position: by keys already seen to lead there, else from the start.
    const auto goTo = [&](const Node &node) {
        if (current == node.name) return true;
        QHash<QString, QPair<QString, int>> cameFrom;
        QQueue<QString> queue;
        queue.enqueue(current);
        cameFrom.insert(current, {QString(), 0});
        // Breadth first over known edges, stopping once the target is reached. Example: with
        // A-Right->B and B-Down->C, going from A to C presses Right, then Down.
        while (!queue.isEmpty() && !cameFrom.contains(node.name)) {
            const QString at = queue.dequeue();
            for (auto it = edges.value(at).cbegin(); it != edges.value(at).cend(); ++it) {
                if (cameFrom.contains(it.value())) continue;
                cameFrom.insert(it.value(), {at, it.key()});
                queue.enqueue(it.value());
            }
        }
        if (cameFrom.contains(node.name)) {
            QList<int> route;
            for (QString at = node.name; at != current; at = cameFrom.value(at).first) route.prepend(cameFrom.value(at).second);
            for (int key : route) press(key);
            current = where();
            // Both the name and the subject must match; a route that no longer leads there falls
            // through to a fresh start.
            if (current == node.name && onSubject()) return true;
        }
        restart();
        for (int key : node.path) press(key);
        current = where();
        return current == node.name && onSubject();
    };

    restart();
    QString why;
    if (!subject || !answers(&why))
        return {QStringLiteral("at the start: ") + (subject ? why : dialog ? QStringLiteral("no dialog") : QStringLiteral("no page"))};
    nodes.append({current, {}});
    visited << current;
    bool capped = false;

    // nodes grows inside this loop, which makes the walk breadth first. An index is used because
    // append can reallocate.
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const Node node = nodes.at(i);
        for (int key : std::as_const(keys)) {
            if (!goTo(node)) {
                problems << QStringLiteral("cannot come back to %1 by the keys that led there").arg(node.name);
                // The rest of this node's keys are skipped; later nodes are still tried.
                break;
            }
            const QString label = QStringLiteral("at %1, %2").arg(node.name, keyName(key));
            const int depthBefore = nav->depth();

            Arrival arrival;
            arrival.key = key;
            // A dialog's unused keys end at its layer; a page's at the navigator.
            QWidget *onTop = dialog ? subject.data() : ownDialog.data();
            // A dialog subject or a start dialog has its parent layer watched, otherwise the
            // navigator is. A QPointer, since the key may delete the watched widget.
            QPointer<QWidget> watched = onTop && onTop->parentWidget() ? onTop->parentWidget() : static_cast<QWidget *>(nav);
            watched->installEventFilter(&arrival);
            press(key);
            if (watched) watched->removeEventFilter(&arrival);

            if (!answers(&why)) {
                problems << label + QStringLiteral(": ") + why;
                restart();
                continue;
            }
            // Taken before anything is closed: a key that opened a dialog or pushed a page did not
            // stay.
            const bool stayed = onSubject() && nav->depth() == depthBefore;
            if (passesOn) {
                const bool expected = passesOn(node.name, key);
                // Checked only when the caller gave passesOn, which says for each position and key
                // whether the key must reach the navigator or the layer.
                if (expected && !arrival.arrived)
                    problems << label + QStringLiteral(": taken, but the screen has no use for it and it must travel on");
                else if (!expected && arrival.arrived)
                    problems << label + QStringLiteral(": travelled on, but the screen must take it");
            }

            // Close what the key opened; the keys must then go on on the screen.
            bool closedSomething = false;
            // Closes dialogs above the subject, but not the subject or the start dialog, and only
            // while the page is still on the stack.
            while (nav->topDialog() && nav->topDialog() != subject && nav->topDialog() != ownDialog && nav->holds(screen)) {
                nav->closeDialog(nav->topDialog());
                settleNow();
                closedSomething = true;
            }
            while (screen && nav->holds(screen) && nav->currentPage() != screen) {
                nav->pop();
                settleNow();
                closedSomething = true;
            }
            // The page was left or the subject dialog closed. The walk restarts and goes on to the
            // next key, with no problem noted.
            if (!screen || nav->currentPage() != screen || (dialog && (!subject || nav->topDialog() != subject))) {
                restart();
                continue;
            }
            if (closedSomething && !answers(&why)) {
                problems << label + QStringLiteral(", then closing what it opened: ") + why;
                restart();
                continue;
            }
            current = where();
            if (stayed) edges[node.name].insert(key, current);
            const bool known = std::any_of(nodes.cbegin(), nodes.cend(), [&](const Node &n) { return n.name == current; });
            // A position reached only after closing something is not added, since replaying its
            // keys alone would not lead back to it.
            if (known || closedSomething) continue;
            if (nodes.size() >= maxPositions) {
                // Reported once; later new positions are dropped without a further note.
                if (!capped) problems << QStringLiteral("more than %1 focus positions; the walk stopped there").arg(maxPositions);
                capped = true;
                continue;
            }
            // The new node's path is its parent's path plus this key, which goTo replays after a
            // restart.
            QList<int> path = node.path;
            path << key;
            nodes.append({current, path});
            visited << current;
        }
    }
    return problems;
}
