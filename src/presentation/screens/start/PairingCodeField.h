#pragma once
#include <QString>
#include <QWidget>

class QLineEdit;
class ShakeFeedback;

// The pairing code: six boxes, always left to right, over a hidden line edit that takes the
// typing, pasting and input method. What is typed is cleaned to the code's alphabet; a refused
// code shakes the boxes and turns them red until the next edit. The owner decides where the keys
// are, so it says when the box after the last character shows the cursor ring.
class PairingCodeField final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLength = 6;
    static constexpr int kBoxWidth = 64;
    static constexpr int kBoxHeight = 80;
    static constexpr int kBoxMargin = 5;
    static constexpr int kBoxesWidth = kLength * (kBoxWidth + 2 * kBoxMargin); // 444

    explicit PairingCodeField(QWidget *parent = nullptr);

    // Upper case first, then only A-Z and 0-9, at most six of them.
    static QString sanitize(const QString &text);

    QString code() const { return m_code; }
    bool errorLook() const { return m_errorLook; }
    // The hidden line edit: it holds the Qt focus while the code is being typed.
    QLineEdit *input() const { return m_input; }
    // The boxes' sideways offset in logical pixels (the shake).
    qreal shakeOffset() const;

    void setCursorShown(bool shown);
    // A refused code: vibration, shake and red boxes.
    void showRefusal();
    // Empties the boxes; the red stays until the next edit.
    void clear();

Q_SIGNALS:
    // After each edit by the user, with the cleaned code the boxes now show.
    void edited(const QString &code);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onTextEdited(const QString &text);

    QString m_code;
    bool m_errorLook = false;
    bool m_cursorShown = false;
    ShakeFeedback *m_shake = nullptr;
    QLineEdit *m_input = nullptr;
};
