#pragma once
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

// A channel row's badge content: the channel's logo fitted into 22 × 22 px, or, while there is
// none (no address, still loading, or one that cannot be loaded), the row's icon at 13 px: red on
// the cursor row, white at 38 % elsewhere.
class ChannelLogoBadge final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLogo = 22;
    static constexpr int kIcon = 13;

    ChannelLogoBadge(const QString &address, char32_t icon, bool onCursor, QWidget *parent = nullptr);

    void setFallback(char32_t icon, bool onCursor);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QCoro::Task<> load(QPointer<ChannelLogoBadge> self, QString address);

    QPixmap m_logo;
    char32_t m_icon;
    bool m_onCursor;
};
