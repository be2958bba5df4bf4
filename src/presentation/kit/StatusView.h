#pragma once
#include "presentation/widgets/ArcSpinner.h"

#include <QWidget>

class QStackedLayout;

// The body of a screen or panel that is one of four things at a time: a centred spinner while
// loading, an empty view, an error view, or the content. The owner hands over the views it shows
// (an `IptvEmptyState`, a plain label, a grid ...) and says which phase holds. The spinner turns
// only in the loading phase.
class StatusView final : public QWidget {
    Q_OBJECT
public:
    enum class Phase { Loading, Empty, Error, Content };

    // The page-level spinner: red progress colour, stroke 4, 40 across, one turn in 1.1 s.
    static ArcSpinner::Look pageSpinner();

    explicit StatusView(QWidget *parent = nullptr);
    explicit StatusView(const ArcSpinner::Look &spinner, QWidget *parent = nullptr);

    // Each takes the view over (the one it replaces is deleted); nullptr leaves the phase blank.
    void setContent(QWidget *content);
    void setEmptyView(QWidget *view);
    void setErrorView(QWidget *view);
    // A loading view of the screen's own in place of the bare spinner (spinner() is then nullptr).
    void setLoadingView(QWidget *view);

    void setPhase(Phase phase);
    Phase phase() const { return m_phase; }
    QWidget *view(Phase phase) const;
    ArcSpinner *spinner() const { return m_spinner; }

private:
    void place(Phase phase, QWidget *view);

    QStackedLayout *m_stack = nullptr;
    ArcSpinner *m_spinner = nullptr;
    QWidget *m_views[4] = {};
    Phase m_phase = Phase::Loading;
};
