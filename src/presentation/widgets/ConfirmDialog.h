#pragma once
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class DialogChoice;
class QLabel;

// The one yes/no question of the application, shown on the navigator's dialog layer over the
// current page. It opens on "no"; the left and right keys pick the answer on that side of the
// screen (yes is on the start side, so on the right in right-to-left layout); select, enter and
// return answer with the picked choice; a tap on a pill answers that pill. Escape, other keys and
// taps outside the card change nothing.
class ConfirmDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kYes = 0;
    static constexpr int kNo = 1;

    // Both texts arrive already translated.
    ConfirmDialog(const QString &title, const QString &message, QWidget *parent = nullptr);

    // Shows the question over the page of `context` and gives true only when yes was chosen.
    static QCoro::Task<bool> ask(QWidget *context, QString title, QString message);
    // Shows a question already made (it is owned by the dialog layer from then on).
    static QCoro::Task<bool> present(QWidget *context, ConfirmDialog *dialog);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    int selected() const { return m_selected; }
    DialogChoice *yesChoice() const { return m_yes; }
    DialogChoice *noChoice() const { return m_no; }
    // The card the question is drawn on (the whole widget).
    QRect cardRect() const { return rect(); }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    // The answer, once: also when the question is not on a dialog layer.
    void answered(bool yes);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void select(int choice);
    void answer(bool yes);
    void refreshBadge();

    QString m_title;
    QString m_message;
    int m_selected = kNo;
    bool m_answered = false;
    QLabel *m_badge = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    DialogChoice *m_yes = nullptr;
    DialogChoice *m_no = nullptr;
};
