#pragma once
#include <QString>
#include <QWidget>

// One chip of the expiry countdown: the number, at least two Latin digits, followed by its unit.
class CountdownUnit final : public QWidget {
    Q_OBJECT
public:
    explicit CountdownUnit(QWidget *parent = nullptr);

    void setValue(qint64 value, const QString &suffix);
    // What the chip shows, such as "05d".
    QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_number;
    QString m_suffix;
    QString m_text;
};
