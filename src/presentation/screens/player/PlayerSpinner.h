#pragma once
#include <QWidget>

// The buffering spinner of the player screens: a white circular arc (stroke 2.5) turning on the
// animation clock while it is shown.
class PlayerSpinner final : public QWidget {
    Q_OBJECT
public:
    explicit PlayerSpinner(QWidget *parent = nullptr);
    ~PlayerSpinner() override;

    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_ticking = false;
};
