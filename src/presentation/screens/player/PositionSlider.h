#pragma once
#include <QWidget>
#include <functional>

// The slider of the position row: value 0..1, played part red, rest 24 % white, 3 px track, red
// thumb of radius 6 without halo. Dragging it (touch or mouse) reports every change; the remote
// control cannot reach it. Fills from the start side (mirrored under right-to-left).
class PositionSlider final : public QWidget {
    Q_OBJECT
public:
    explicit PositionSlider(std::function<void(double value)> onChanged, QWidget *parent = nullptr);

    void setValue(double value);
    double value() const { return m_value; }
    bool isDragging() const { return m_dragging; }

    QSize sizeHint() const override { return QSize(200, 20); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double valueAt(qreal x) const;
    void dragTo(qreal x);

    std::function<void(double)> m_onChanged;
    double m_value = 0;
    bool m_dragging = false;
};
