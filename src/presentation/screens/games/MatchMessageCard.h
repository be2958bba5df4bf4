#pragma once
#include <QWidget>
#include <functional>

class DialogChoice;
class QLabel;

// The red box of the matching games' messages: the stage-cleared dialog (the success badge,
// "well done" and the next-stage pill) and the unavailable view ("could not load content" and the
// back pill). It takes the keyboard focus when shown; select, enter and A run the pill, every
// other key travels on.
class MatchMessageCard final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { StageCleared, Unavailable };

    MatchMessageCard(Kind kind, std::function<void()> onPill, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    DialogChoice *pill() const { return m_pill; }
    QString titleText() const;
    void retranslate();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void press();

    Kind m_kind;
    std::function<void()> m_onPill;
    QLabel *m_title = nullptr;
    DialogChoice *m_pill = nullptr;
};
