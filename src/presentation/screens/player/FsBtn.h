#pragma once
#include "presentation/kit/FocusLevel.h"
#include "presentation/theme/FaIcon.h"

#include <QWidget>
#include <functional>
#include <optional>

// A focusable button of the player overlays: a small rounded box with an icon and, when the label
// is not empty, the label after it (bold when focused). Focused: red tint, ring and glow, white
// content; not focused: translucent black, dimmed content; disabled: fainter still and not
// tappable. Look changes animate over 150 ms. The badge is a small red circle over the top-right
// corner. The remote control never gives it Qt focus: the screen owns the focus position.
class FsBtn final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 150;

    FsBtn(char32_t icon, const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);

    void setIcon(char32_t icon, FaIcon::Style style = FaIcon::Style::Solid);
    char32_t icon() const { return m_icon; }
    FaIcon::Style iconStyle() const { return m_style; }
    void setLabel(const QString &label);
    QString label() const { return m_label; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    void setBadge(const std::optional<QString> &badge);
    std::optional<QString> badge() const { return m_badge; }
    // Dimmed and not tappable.
    void setDisabled(bool disabled);
    bool isDisabled() const { return m_disabled; }
    void setLarge(bool large);
    bool isLarge() const { return m_large; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    // The rounded box inside the widget (the widget leaves room for the badge around it).
    QRectF boxRect() const;
    // Jumps to the end of a running look change (screenshots).
    void finishAnimation();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Metrics {
        qreal height;
        qreal padX;
        qreal icon;
        qreal gap;
        int font;
    };
    Metrics metrics() const;
    QFont labelFont(bool bold) const;
    void animateTo();

    char32_t m_icon;
    FaIcon::Style m_style = FaIcon::Style::Solid;
    QString m_label;
    std::function<void()> m_onTap;
    std::optional<QString> m_badge;
    bool m_focused = false;
    bool m_disabled = false;
    bool m_large = false;
    bool m_pressed = false;
    // 0 = resting look, 1 = focused look; and 1 = enabled, 0 = disabled.
    FocusLevel m_focusT{this, kAnimationMs, QEasingCurve::OutCubic};
    FocusLevel m_enabledT{this, kAnimationMs, QEasingCurve::OutCubic, 1};
};
