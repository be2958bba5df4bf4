#pragma once
#include <QString>
#include <QWidget>

class QVBoxLayout;

// A card of the settings screen: a tinted header strip with an icon and an upper-case title, over
// the card's own rows.
class InfoCard final : public QWidget {
    Q_OBJECT
public:
    InfoCard(char32_t icon, const QString &title, QWidget *parent = nullptr);

    // The rows go here, top to bottom.
    QVBoxLayout *content() const { return m_content; }
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_title;
    QWidget *m_header = nullptr;
    QVBoxLayout *m_content = nullptr;
};
