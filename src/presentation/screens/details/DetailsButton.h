#pragma once
#include "presentation/kit/FocusLevel.h"
#include "presentation/theme/FaIcon.h"

#include <QString>
#include <QWidget>
#include <functional>

// One button of the details pages: a white icon, optionally followed by a small bold label. Lit, it
// is filled with the red gradient, with a bright red edge and a glow; at rest it shows the
// gradient faintly, or a faint plain red in the favourite style. Looks change over 150 ms. It
// never takes key focus: the page keeps the focus position and says which button is lit.
class DetailsButton final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kAnimationMs = 150;

    DetailsButton(char32_t icon, FaIcon::Style style, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const { return m_label; }
    void setIcon(char32_t icon, FaIcon::Style style);
    char32_t icon() const { return m_icon; }
    FaIcon::Style iconStyle() const { return m_style; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    // The faint plain red at rest.
    void setFavouriteStyle(bool on, qreal restAlpha);
    // Opacity of the gradient at rest.
    void setRestAlpha(qreal alpha);
    // Dimmed, and a tap does nothing.
    void setDisabledLook(bool disabled);
    bool hasDisabledLook() const { return m_disabled; }
    void setFixedButtonWidth(int width);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    void finishAnimation();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    char32_t m_icon;
    FaIcon::Style m_style;
    QString m_label;
    bool m_focused = false;
    bool m_favourite = false;
    bool m_disabled = false;
    qreal m_restAlpha = 0.3;
    int m_width = 0;
    FocusLevel m_look{this, kAnimationMs}; // 0 at rest, 1 lit
    std::function<void()> m_onTap;
};
