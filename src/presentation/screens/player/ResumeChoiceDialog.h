#pragma once
#include <QWidget>

#include <optional>
#include <qcoro/qcorotask.h>

class DialogChoice;
class QLabel;

// Asks, before a title with a saved position plays, whether to continue from there or start over.
// It opens on "continue"; the left and right keys pick the choice on that side of the screen
// (continue is on the start side, so on the right in right-to-left layout); the activate keys
// answer with the focused choice; a tap on a pill answers that pill. Escape, the back key, other
// keys and taps outside the panel change nothing. Closes with true (continue) or false (start over).
class ResumeChoiceDialog final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kContinue = 0;
    static constexpr int kStartOver = 1;

    explicit ResumeChoiceDialog(QWidget *parent = nullptr);

    // Shows the question over the page of `context`: true for continue, false for start over,
    // nothing when the dialog was closed some other way (or there is no navigator to show it on).
    static QCoro::Task<std::optional<bool>> ask(QWidget *context);

    int focusedChoice() const { return m_focused; }
    DialogChoice *continueChoice() const { return m_continue; }
    DialogChoice *startOverChoice() const { return m_startOver; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void focusChoice(int choice);
    void answer(bool resume);

    int m_focused = kContinue;
    bool m_answered = false;
    QLabel *m_badge = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    DialogChoice *m_continue = nullptr;
    DialogChoice *m_startOver = nullptr;
};
