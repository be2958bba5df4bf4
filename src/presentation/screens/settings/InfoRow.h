#pragma once
#include <QString>
#include <QWidget>

// One line of the settings profile card: a small icon, the label with a colon, and the value in
// the rest of the line, cut with an ellipsis when too long.
class InfoRow final : public QWidget {
    Q_OBJECT
public:
    explicit InfoRow(char32_t icon, QWidget *parent = nullptr);

    void setTexts(const QString &label, const QString &value);
    QString label() const { return m_label; }
    QString value() const { return m_value; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_label;
    QString m_value;
};
