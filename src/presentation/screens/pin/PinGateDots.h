#pragma once
#include <QWidget>

class ShakeFeedback;

// The four dots of the parent PIN gate, as the PIN keypad draws them: filled for each digit
// typed, rings for the rest, all four red with the error look; moved sideways by the shake.
class PinGateDots final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCount = 4;

    PinGateDots(ShakeFeedback *shake, QWidget *parent = nullptr);

    void setState(int filled, bool errorLook);
    int filled() const { return m_filled; }
    bool errorLook() const { return m_errorLook; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ShakeFeedback *m_shake;
    int m_filled = 0;
    bool m_errorLook = false;
};
