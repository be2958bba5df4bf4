#pragma once
#include "presentation/theme/FaIcon.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class RowLooks;

// One row of a catalogue list panel: a round badge (the icon, or a view such as a channel logo)
// and the label on one line. Plain rows are grey, the panel's current entry is filled red, and
// the row under the screen's focus position adds a ring and glow; the look changes in 130 ms.
// It handles no keys; a tap anywhere on the row runs the action.
class KidIptvListItem final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static constexpr int kMarginX = 6;
    static constexpr int kMarginY = 4;
    static constexpr int kBadge = 36;
    // The height one row takes in a list: the row and its margin above and below.
    static constexpr int kSlot = kHeight + 2 * kMarginY;

    explicit KidIptvListItem(QWidget *parent = nullptr);
    KidIptvListItem(char32_t icon, const QString &label, bool selected, bool focused, std::function<void()> onTap,
                    QWidget *parent = nullptr);

    void setIcon(char32_t codePoint, FaIcon::Style style = FaIcon::Style::Solid);
    void setLabel(const QString &label);
    QString label() const { return m_label; }
    void setSelected(bool selected);
    bool isSelected() const;
    void setFocused(bool focused);
    bool isFocused() const;
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    // Drawn in the badge instead of the icon; the row takes ownership. nullptr goes back to the icon.
    void setLeading(QWidget *leading);
    QWidget *leading() const { return m_leading; }

    // The row itself, inside its margin, and its badge.
    QRect rowRect() const;
    QRect badgeRect() const;
    // The label as drawn (cut with an ellipsis to the room it has).
    QString shownLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QFont labelFont() const;
    QRect labelRect() const;
    void placeLeading();

    char32_t m_icon = 0;
    FaIcon::Style m_iconStyle = FaIcon::Style::Solid;
    QString m_label;
    RowLooks *m_looks = nullptr;
    QPointer<QWidget> m_leading;
    bool m_pressed = false;
    std::function<void()> m_onTap;
};
