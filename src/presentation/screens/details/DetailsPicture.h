#pragma once
#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

// A picture of the details pages (poster, season and episode pictures, cast photos): the picture
// at an address, cropped to fill its rounded (or round) box, through the shared image loader. A
// plain fill shows while it loads; an icon on that fill when there is no address or it fails.
class DetailsPicture final : public QWidget {
    Q_OBJECT
public:
    DetailsPicture(QSize size, qreal radius, char32_t fallbackIcon, QWidget *parent = nullptr);

    void setAddress(const QString &address);
    QString address() const { return m_address; }
    void setRound(bool round);
    void setFill(const QColor &fill, const QColor &iconColour);
    bool hasPicture() const { return !m_picture.isNull(); }
    // No address, or its picture failed: the icon shows.
    bool showsFallback() const { return m_failed; }

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QCoro::Task<> load(QPointer<DetailsPicture> self, QString address, int serial);

    QSize m_size;
    qreal m_radius;
    char32_t m_icon;
    bool m_round = false;
    QColor m_fill;
    QColor m_iconColour;
    QString m_address;
    QPixmap m_picture;
    QPixmap m_covered;
    bool m_failed = true;
    int m_serial = 0;
};
