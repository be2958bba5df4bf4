#pragma once
#include "presentation/kit/FocusLevel.h"

#include <QHash>
#include <QObject>

// The change of a view's tiles' selected and focused looks when the lit tile moves: each tile whose
// look changes goes from the look it shows now to its new one over `ms`, driven by one focus level
// (so, like every focus look, it jumps while the view is hidden).
class TileFade final : public QObject {
    Q_OBJECT
public:
    struct Levels {
        qreal selected = 0;
        qreal focused = 0;
    };
    struct Style {
        int ms = 130;
        // Whether the selected look fades (or jumps), and whether a look going away fades out (or
        // goes at once).
        bool fadeSelected = true;
        bool fadeOut = true;
    };

    TileFade(Style style, QWidget *owner);

    // The lit tile becomes `index` (-1: none), focused or only selected.
    void change(int index, bool focused);
    int current() const { return m_current; }
    bool isFocused() const { return m_focused; }
    Levels levelsOf(int index) const;
    // The tiles whose looks are changing.
    QList<int> changing() const { return m_from.keys(); }
    bool isRunning() const;
    void finish();
    // Drops the changes under way (the tiles were replaced).
    void reset();

Q_SIGNALS:
    // A frame of the change: the tiles listed by changing() repaint.
    void frame();

private:
    Levels targetOf(int index) const;

    Style m_style;
    int m_current = 0;
    bool m_focused = false;
    QHash<int, Levels> m_from;
    // 0 when the change begins, 1 once done.
    FocusLevel m_progress;
};
