#pragma once
#include <QColor>
#include <QWidget>

// One line of plain text cut with an ellipsis at the end, taking the free width of a row (the
// titles of the player overlays).
class PlayerTitleLabel final : public QWidget {
    Q_OBJECT
public:
    PlayerTitleLabel(int pixelSize, bool bold, QColor color, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
};
