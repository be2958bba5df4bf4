#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

// One information row of the details pages: a small red icon, the label followed by ": " in bold
// (red on the movie page, grey on the series page), then the value in white, on one line cut with
// an ellipsis.
class DetailsInfoRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 26;

    DetailsInfoRow(char32_t icon, QColor labelColour, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    void setValue(const QString &value);
    QString label() const { return m_label; }
    QString value() const { return m_value; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QColor m_labelColour;
    QString m_label;
    QString m_value;
};
