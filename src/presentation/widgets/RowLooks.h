#pragma once
#include "presentation/kit/FocusLevel.h"

#include <QObject>

class QWidget;

// The selected and focused looks of a list row: two flags, and the shown look of each (0 plain,
// 1 selected or focused) moving towards its flag in 130 ms. A row made with its flags shows them
// at once; only later changes animate. The owner is repainted at every step.
class RowLooks final : public QObject {
    Q_OBJECT
public:
    static constexpr int kLookMs = 130;

    RowLooks(QWidget *owner, bool selected, bool focused);

    void setSelected(bool selected);
    void setFocused(bool focused);
    bool selected() const { return m_selected; }
    bool focused() const { return m_focused; }
    qreal selectedLook() const { return m_selectedLook.level(); }
    qreal focusedLook() const { return m_focusedLook.level(); }

private:
    bool m_selected;
    bool m_focused;
    FocusLevel m_selectedLook;
    FocusLevel m_focusedLook;
};
