#pragma once
#include "presentation/kit/FocusPage.h"
#include "presentation/screens/pin/PinGateFocus.h"

#include <QList>
#include <QString>

class KidTapEffect;
class PinGateDots;
class PinGateKey;
class QLabel;
class ShakeFeedback;

// The parent PIN gate ("/pin"): a full-screen keypad for the four-digit parent PIN, compared here
// with the stored PIN (or the build's default). The right PIN opens the kid home alone, without
// choosing a child; a wrong one vibrates, shakes the dots, turns them red and clears the digits.
class PinGateScreen final : public FocusPage {
    Q_OBJECT
public:
    static constexpr int kLength = 4;
    static constexpr int kOpenDelayMs = 150;
    static constexpr int kClearDelayMs = 500;
    static constexpr int kLogoHeight = 96;
    static constexpr int kKeyGap = 7;
    static constexpr int kRowGap = 14;
    static constexpr int kGridMaxWidth = 300;

    explicit PinGateScreen(QWidget *parent = nullptr);
    ~PinGateScreen() override;

    void retranslate() override;

    // State, for tests and screenshots.
    QString digits() const { return m_digits; }
    bool errorLook() const { return m_errorLook; }
    PinGateFocus::Model focusPosition() const { return m_focus; }
    qreal shakeOffset() const;
    PinGateDots *dots() const { return m_dots; }
    // The tap wrapper of a key; nullptr for the blank cell.
    KidTapEffect *keyAt(int row, int column) const;
    PinGateKey *keyViewAt(int row, int column) const;

protected:
    bool onFocusKey(NavKey key) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void press(const QString &label);
    void onDigit(const QString &digit);
    void onBackspace();
    void checkPin();
    void refresh();

    QString m_digits;
    bool m_errorLook = false;
    PinGateFocus::Model m_focus;
    bool m_firstShow = true;
    ShakeFeedback *m_shake = nullptr;
    PinGateDots *m_dots = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QList<PinGateKey *> m_keys;
    QList<KidTapEffect *> m_wrappers;
};
