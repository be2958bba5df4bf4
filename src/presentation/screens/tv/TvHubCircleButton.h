#pragma once
#include "presentation/kit/FocusLevel.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class AnimationLoop;

// One catalogue circle of the TV hub: the icon above the label in white on a red gradient whose
// sheen sweeps back and forth, with a soft glow pulsing with it. A lit circle grows by 1.06 and
// gains a white ring and a stronger glow, animated over 150 ms. It draws only; the hub wraps it
// in the tap effect and keeps its lit state.
class TvHubCircleButton final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDiameter = 150;
    // Room around the circle for the growth and the glow; neighbours lay their boxes edge to edge
    // so that the circles stand 2 × kMargin apart.
    static constexpr int kMargin = 14;
    static constexpr int kGlowCycleMs = 2000;
    static constexpr int kFocusMs = 150;
    static constexpr qreal kLitScale = 1.06;

    TvHubCircleButton(const QString &label, char32_t icon, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const { return m_label; }
    char32_t icon() const { return m_icon; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    // The scale drawn now (1 plain, kLitScale lit, between while it changes).
    qreal scaleShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPixmap renderHalo() const;
    QPixmap renderFace(qreal lit) const;

    QString m_label;
    char32_t m_icon;
    bool m_focused = false;
    FocusLevel m_litLook{this, kFocusMs, QEasingCurve::OutCubic};
    AnimationLoop *m_glow = nullptr;
    QPixmap m_halo;
    QPixmap m_faces[2];
};
