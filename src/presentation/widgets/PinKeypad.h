#pragma once
#include "presentation/widgets/ShakeFeedback.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QKeyEvent;
class KidTapEffect;

// The on-screen keypad for a short numeric PIN, driven by the remote, the keyboard or taps.
// Its owner gets the digits when the last one is typed and reports a wrong PIN through setError;
// above the top row lies an exit position that leaves the keypad.
class PinKeypad final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 3;
    static constexpr int kColumns = 5;
    static constexpr int kShakeMs = ShakeFeedback::kDurationMs;
    static constexpr int kErrorResetMs = 500;
    static constexpr int kDotSize = 18;
    static constexpr int kDotMargin = 8;
    static constexpr int kKeySize = 60;
    static constexpr int kKeyMargin = 6;
    static constexpr int kGridGap = 24;
    static constexpr int kRowGap = 12;
    static inline const QString kBackLabel = QStringLiteral("back");

    // The focused place: a cell of the key grid, or the exit position above it (the grid cell is
    // kept meanwhile so that coming back lands where it was).
    struct Focus {
        int row = 0;
        int column = 0;
        bool exit = false;
        bool operator==(const Focus &) const = default;
    };
    enum class Action { PassOn, Handled, Press, Exit };
    struct KeyResult {
        Focus focus;
        Action action = Action::PassOn;
    };

    // The label of a grid cell in reading order; empty for a blank cell or outside the grid.
    static QString labelAt(int row, int column);
    // Up to four steps from `from`; blank cells are stepped over, leaving the grid changes nothing.
    static Focus move(Focus from, int rowStep, int columnStep);
    // What a key-down does at `from`; left and right follow the reading direction.
    static KeyResult onKey(Focus from, const QKeyEvent *event, Qt::LayoutDirection direction);
    static KeyResult onKey(Focus from, int key, Qt::LayoutDirection direction);

    explicit PinKeypad(std::function<void(const QString &)> onSubmit, std::function<void()> onExit,
                       std::function<void(bool)> onExitFocusChanged = {}, bool error = false, int length = 4,
                       QWidget *parent = nullptr);
    ~PinKeypad() override;

    // The owner's verdict on the last PIN; only a change to true plays the error feedback.
    void setError(bool error);
    bool error() const { return m_error; }

    QString digits() const { return m_digits; }
    bool errorLook() const { return m_errorLook; }
    Focus focusPosition() const { return m_focus; }
    int length() const { return m_length; }
    // Horizontal offset of the dots row in logical pixels (the shake).
    qreal shakeOffset() const;
    // The tap wrapper of a key, for owners' tests and screenshots; nullptr for a blank cell.
    KidTapEffect *keyAt(int row, int column) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class Dots;
    class Key;

    void press(const QString &label);
    void onDigit(const QString &digit);
    void onBackspace();
    void setExitFocused(bool exit);
    void playError();
    void refresh();

    std::function<void(const QString &)> m_onSubmit;
    std::function<void()> m_onExit;
    std::function<void(bool)> m_onExitFocusChanged;
    bool m_error = false;
    int m_length = 4;
    QString m_digits;
    bool m_errorLook = false;
    Focus m_focus;
    bool m_firstShow = true;
    ShakeFeedback *m_shake = nullptr;
    Dots *m_dots = nullptr;
    QList<Key *> m_keys;
    QList<KidTapEffect *> m_wrappers;
};
