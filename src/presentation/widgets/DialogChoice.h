#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class KidTapEffect;
class QKeyEvent;

// One pill-shaped answer of a yes/no question: the label in a pill, filled when it is the primary
// answer, ringed in white while it is the selected one. A tap anywhere on the pill runs the action.
// It takes no key focus: the question that shows it keeps the focus and tells it when it is focused.
class DialogChoice final : public QWidget {
    Q_OBJECT
public:
    DialogChoice(const QString &label, bool primary, std::function<void()> onTap = {}, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);
    bool isPrimary() const { return m_primary; }
    void setPrimary(bool primary);
    void setOnTap(std::function<void()> onTap);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QFont labelFont();

    // What a key means to a question of two choices whose first stands on the start side: left and
    // right pick by the physical side of the screen, which with the first choice on the start side
    // is the normalised key (towards the start picks the first).
    enum class Key { None, First, Second, Activate };
    static Key keyFor(const QKeyEvent *event, Qt::LayoutDirection direction);
    // The red rounded card such a question is drawn on.
    static void paintCard(QWidget *card);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    bool m_primary = false;
    bool m_focused = false;
    KidTapEffect *m_tap = nullptr;
};
