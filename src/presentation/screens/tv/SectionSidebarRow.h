#pragma once
#include "presentation/theme/FaIcon.h"

#include <QString>
#include <QWidget>
#include <functional>

class RowLooks;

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
    bool isSelected() const;
    void setFocused(bool focused);
    bool isFocused() const;
    // The row itself, inside its margin.
    QRect rowRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    char32_t m_icon;
    QString m_label;
    RowLooks *m_looks;
    bool m_pressed = false;
    std::function<void()> m_onTap;
};
