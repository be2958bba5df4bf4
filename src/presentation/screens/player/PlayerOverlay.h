#pragma once
#include <QVariantAnimation>
#include <QWidget>

class QGraphicsOpacityEffect;

// The layer of a player screen that holds the rows of buttons, over a vertical gradient darkening
// the top and bottom quarters. It fades to shown or hidden over 250 ms; while shown it takes every
// tap over the picture (a tap beside its buttons does nothing), while hidden it takes none.
class PlayerOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit PlayerOverlay(int fadeMs, QWidget *parent = nullptr);

    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    qreal opacity() const { return m_opacity; }
    void finishAnimation();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyOpacity(qreal opacity);

    bool m_shown = true;
    qreal m_opacity = 1;
    QGraphicsOpacityEffect *m_effect = nullptr;
    QVariantAnimation m_fade;
};
