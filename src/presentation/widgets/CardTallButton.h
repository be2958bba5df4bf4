#pragma once
#include "presentation/kit/FocusLevel.h"
#include "presentation/theme/FaIcon.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// The raised pill button: a red face on a darker red base; the face sinks onto the base while a
// pointer is down. It never takes key focus: its users keep the focus position and say whether to
// draw the focus ring. A full-width button is centred in the space it is given, `buttonWidth`
// wide or else as wide as the window but at most 420 px; a compact one is as wide as its face.
class CardTallButton final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBorder = 4;
    static constexpr int kCompactPadding = 18;
    static constexpr int kMaxFullWidth = 420;
    static constexpr int kPressMs = 90;

    explicit CardTallButton(QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const { return m_label; }
    // Shown instead of the label.
    void setIcon(char32_t codePoint, FaIcon::Style style = FaIcon::Style::Solid);
    void clearIcon();
    std::optional<char32_t> icon() const { return m_icon; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    // Fixed width of a full-width button; nothing gives the window rule.
    void setButtonWidth(std::optional<qreal> width);
    // Height of the face (56 gives a 6 px press).
    void setFaceHeight(qreal height);
    qreal faceHeight() const { return m_height; }
    // Label size before scaling with the window like the theme's text sizes.
    void setFontSize(qreal size);
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    bool isPressed() const { return m_pressed; }
    qreal pressDepth() const { return 6.0 * m_height / 56.0; }
    // The button's own box (for a full-width button, centred in the widget) and the face within it
    // as it is drawn now.
    QRectF buttonRect() const;
    QRectF faceRect() const;
    qreal buttonWidthFor(int available) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setPressed(bool pressed);
    QFont labelFont() const;
    qreal contentWidth() const;
    void changed();

    QString m_label;
    std::optional<char32_t> m_icon;
    FaIcon::Style m_iconStyle = FaIcon::Style::Solid;
    bool m_focused = false;
    std::optional<qreal> m_width;
    qreal m_height = 56;
    qreal m_fontSize = 16;
    bool m_compact = false;
    bool m_pressed = false;
    FocusLevel m_sink; // 0 up, 1 flush with the base
    std::function<void()> m_onTap;
};
