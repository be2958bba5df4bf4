#pragma once
#include "presentation/theme/FaIcon.h"

#include <QString>
#include <QWidget>
#include <functional>

class QVariantAnimation;

// One section row of the favourites sidebar: 52 px, the section icon then its name on one line.
// Plain rows are grey with dimmed text; the current section is tinted with the primary colour,
// with white text and a small dot at its end; the row under the focus adds the focus ring and
// glow. The look changes in 130 ms. It handles no keys; a tap runs the action.
class SectionSidebarRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;
    // Room around the row for its glow.
    static constexpr int kMargin = 4;

    SectionSidebarRow(char32_t icon, const QString &label, bool selected, bool focused, std::function<void()> onTap,
                      QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const { return m_label; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    // The row itself, inside its margin.
    QRect rowRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void animate();

    char32_t m_icon;
    QString m_label;
    bool m_selected;
    bool m_focused;
    // Shown looks, moving towards the flags: 0 plain, 1 selected / focused.
    qreal m_selectedLook;
    qreal m_focusedLook;
    qreal m_fromSelected = 0;
    qreal m_fromFocused = 0;
    bool m_pressed = false;
    std::function<void()> m_onTap;
    QVariantAnimation *m_animation = nullptr;
};
