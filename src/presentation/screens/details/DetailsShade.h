#pragma once
#include <QWidget>

// The vertical shade over a details page's backdrop: dark blue-green at the top, clear from 30 %
// to 60 % of the height, darker at the bottom. Taps go through it.
class DetailsShade final : public QWidget {
    Q_OBJECT
public:
    explicit DetailsShade(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
