#pragma once
#include "presentation/kit/FocusLevel.h"

#include <QString>
#include <QWidget>


// One action row of the settings screen: an icon square, the label with its value below, and a
// chevron at the end. Focused it is filled with its accent, ringed and glowing; the look changes
// over 150 ms. The danger style (sign-out) is drawn in the red accent. It only draws; the screen
// owns the focus and the taps.
class SettingsAction final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;
    static constexpr int kAnimationMs = 150;
    static constexpr char32_t kChevron = 0xf054;

    SettingsAction(char32_t icon, bool danger, QWidget *parent = nullptr);

    void setTexts(const QString &label, const QString &value);
    QString label() const { return m_label; }
    QString value() const { return m_value; }
    bool isDanger() const { return m_danger; }
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);
    // Ends a running look change at once (screenshots).
    void finishAnimation();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor accent() const;
    void updateGlow();

    char32_t m_icon;
    bool m_danger;
    QString m_label;
    QString m_value;
    bool m_focused = false;
    FocusLevel m_level{this, kAnimationMs, QEasingCurve::Linear};
};
