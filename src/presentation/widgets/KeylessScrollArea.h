#pragma once
#include <QScrollArea>

// A scroll area that leaves every key to its page: the arrows move the screen's focus, not the
// view. A plain scroll area takes the arrows a focused child passes on and scrolls with them, so
// they never reach the page or travel further.
class KeylessScrollArea final : public QScrollArea {
    Q_OBJECT
public:
    explicit KeylessScrollArea(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
