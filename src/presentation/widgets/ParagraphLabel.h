#pragma once
#include <QLabel>

// A wrapping plain-text label whose paragraphs are each laid out in the direction of their own
// text (an English plot on an Arabic page keeps its full stop at its end), while every line keeps
// the label's alignment, which follows the page.
class ParagraphLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ParagraphLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
