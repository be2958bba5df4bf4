#pragma once
#include "repository/models/KidYoutubeChannel.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

// The channel's identity row, laid out from right to left in every language: at the right edge a
// white circle with a red border holding the channel picture (the YouTube icon without one, or
// when it fails), then the title and, when given, the language under it, both aligned to the
// start side of the interface language.
class YoutubeChannelRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCircle = 72;
    static constexpr int kGap = 14;

    explicit YoutubeChannelRow(const KidYoutubeChannel &channel, QWidget *parent = nullptr);

    bool showsPicture() const { return !m_picture.isNull(); }
    QRect circleRect() const;
    QRect textRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QCoro::Task<> load(QPointer<YoutubeChannelRow> self, QUrl url);

    QString m_title;
    QString m_language;
    QPixmap m_picture;
};
