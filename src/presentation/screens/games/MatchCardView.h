#pragma once
#include "presentation/kit/FocusLevel.h"

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

class KidTapEffect;
class QVariantAnimation;

// One card of the matching games. Hidden, it shows the card back (the back picture, or the red
// box with a question mark without one); shown, the card's picture or its letter. The focused
// card has the red ring and glow. It never takes key focus: the board keeps the focus position.
class MatchCardView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRingMs = 150;

    explicit MatchCardView(std::function<void()> onTap, QWidget *parent = nullptr);

    // What the shown side holds: a picture (memory game) or a letter (letters game).
    void setPicture(const QPixmap &picture);
    void setLetter(const QString &letter);
    // A null pixmap gives the question-mark box; `broken` gives the plain red box (bytes that
    // did not decode).
    void setBack(const QPixmap &back, bool broken = false);
    void setState(bool shown, bool matched);
    void setFocused(bool focused);

    bool isShown() const { return m_shown; }
    bool isMatched() const { return m_matched; }
    bool isFocused() const { return m_focused; }
    bool showsBackPicture() const { return !m_back.isNull(); }
    QString letter() const { return m_letter; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void turn();
    QRectF cardRect() const;

    QPixmap m_picture;
    QString m_letter;
    QPixmap m_back;
    bool m_backBroken = false;
    bool m_shown = false;
    bool m_matched = false;
    bool m_focused = false;
    qreal m_scale = 1.0;  // the face-change transition
    FocusLevel m_ring{this, kRingMs, QEasingCurve::Linear}; // 0 no focus frame, 1 the full ring and glow
    QVariantAnimation *m_turnAnimation = nullptr;
    KidTapEffect *m_tap = nullptr;
};
