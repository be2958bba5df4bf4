#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Navigator;
class Page;
class QWidget;

// Walks the screen on top of a navigator with the remote's keys (four arrows, OK, back): from every
// focus position that the arrows and OK reach from the start, it presses each key once and checks
// that the app still answers: a focused widget on the top page or dialog. Where `passesOn` is
// given, a key the screen has no use for must travel on to the navigator (from a dialog on top: to
// its layer) and the others must not.
// Pages and dialogs a key opens are closed again and the focus must come back to the screen; when
// a key takes the screen away the walk starts anew.
struct KeyWalk {
    Navigator *nav = nullptr;
    // Puts the screen under test on top of `nav` at its starting position, its focus settled. A
    // dialog it leaves open over the screen is walked as part of it, not closed as one a key opened.
    std::function<void()> start;
    // Names the screen's focus position; equal names are one place. The default names the focused
    // widget by its class, its object name and its place among its siblings up to the page.
    std::function<QString()> position;
    // Whether the screen's key table passes `key` on at `position` (true) or takes it (false).
    std::function<bool(const QString &position, int key)> passesOn;
    // Lets the screen settle after a key; the default runs the posted events.
    std::function<void()> settle;
    // Keys a position is tried with; a screen whose back key never travels may leave it out.
    QList<int> keys;
    // Without it, a dialog `start` leaves open over the page is walked as part of the page.
    // With it, walks the dialog on top, which `start` opens over the page, in place of the page: the keys
    // it has no use for must travel on to the layer that holds it, and a key that closes it
    // starts the walk anew.
    bool dialog = false;
    int maxPositions = 60;

    // The positions reached, in the order found, for the caller to check the walk went everywhere.
    QStringList visited;

    // Runs the walk and returns each problem found as a line (none: an empty list).
    QStringList run();

    static QString keyName(int key);
    // A walk's data rows, one per language: a column "language" with Arabic (right to left,
    // "ar_SA") and English ("en_US").
    static void languageRows();
    // What `settle` does by default: runs the posted events and deletions; a screen's own settle
    // calls it before it waits for what it needs.
    static void runPosted();
    // The focused widget named as `position`'s default does, up to `page` (or a dialog).
    static QString focusPath(const QWidget *page);
};
