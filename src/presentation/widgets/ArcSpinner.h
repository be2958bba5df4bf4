#pragma once
#include <QColor>
#include <QWidget>

// The application's loading spinner: a three-quarter arc with round ends turning clockwise on the
// animation clock (so tests and screenshots can hold it still). It ticks only while it is shown
// and active; an inactive spinner keeps its place and draws nothing.
class ArcSpinner final : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor colour;
        qreal stroke = 2.5;
        // Side of the square the arc is drawn in, centred; 0 uses the widget's smaller side.
        int diameter = 0;
        int periodMs = 1000;
    };

    explicit ArcSpinner(Look look, QWidget *parent = nullptr);
    ~ArcSpinner() override;

    void setActive(bool active);
    bool isActive() const { return m_active; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateTicking();

    Look m_look;
    bool m_active = true;
    bool m_ticking = false;
};
