#pragma once
#include "presentation/kit/FocusLevel.h"
#include "repository/models/KidYoutubeVideo.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

#include <qcoro/qcorotask.h>

// One video of the videos grid: a rounded dark box, the thumbnail covering its upper part (the
// YouTube icon on dark without one, or when it fails) under a white play circle, then the title
// on one line and the publication date. Focused, it gets the focus ring and glow; the change
// animates over 150 ms. A tap anywhere opens the video; it never takes the keyboard focus.
class YoutubeVideoTile final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 14;
    static constexpr int kFocusMs = 150;
    static constexpr int kGlowRoom = 8;

    YoutubeVideoTile(const KidYoutubeVideo &video, std::function<void()> onTap, QWidget *parent = nullptr);

    const KidYoutubeVideo &video() const { return m_video; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    bool showsThumbnail() const { return !m_picture.isNull(); }
    QString dateLabel() const { return m_date; }
    // The title as drawn: one line, cut with an ellipsis.
    QString shownTitle() const;
    void finishAnimation();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static QCoro::Task<> load(QPointer<YoutubeVideoTile> self, QUrl url);
    QRectF boxRect() const;
    QRectF pictureRect() const;

    KidYoutubeVideo m_video;
    QString m_date;
    std::function<void()> m_onTap;
    bool m_focused = false;
    bool m_pressed = false;
    FocusLevel m_lit{this, kFocusMs}; // 0 plain, 1 focused
    QPixmap m_picture;
    QPixmap m_scaled;
};
