#pragma once
#include <QString>
#include <QWidget>

// One round key of the parent PIN gate: a digit, or the backspace for "back". It only draws;
// the screen owns the focus and the taps.
class PinGateKey final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 72;
    static constexpr char32_t kBackspaceGlyph = 0xf55a;

    explicit PinGateKey(const QString &label, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    bool m_focused = false;
};
