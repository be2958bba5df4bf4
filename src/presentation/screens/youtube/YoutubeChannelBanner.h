#pragma once
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

// The channel's banner: the picture covering the full width, 160 px high, with rounded corners.
// A picture that fails to load leaves the same empty space.
class YoutubeChannelBanner final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 160;
    static constexpr int kRadius = 16;

    explicit YoutubeChannelBanner(const QUrl &url, QWidget *parent = nullptr);

    bool hasPicture() const { return !m_picture.isNull(); }
    bool isLoading() const { return m_loading; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static QCoro::Task<> load(QPointer<YoutubeChannelBanner> self, QUrl url);

    QPixmap m_picture;
    QPixmap m_scaled;
    bool m_loading = false;
};
