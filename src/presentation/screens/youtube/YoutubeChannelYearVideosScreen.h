#pragma once
#include "presentation/screens/youtube/YoutubeListScreen.h"
#include "repository/models/KidYoutubeVideo.h"

#include <QList>

class QLabel;
class QStackedLayout;
class TileRows;
class YoutubeVideoTile;

// A channel's videos of one year as a grid of three columns, each cell 1.25 times as wide as it
// is high; only the rows in view are built. Opening a video reports "<channel> — <video>" while a
// child is selected and plays it in the YouTube player.
class YoutubeChannelYearVideosScreen final : public YoutubeListScreen {
    Q_OBJECT
public:
    static constexpr int kColumns = 3;
    static constexpr int kGap = 16;
    static constexpr int kSidePad = 24;

    YoutubeChannelYearVideosScreen(QString channelTitle, int year, QList<KidYoutubeVideo> videos,
                                   QWidget *parent = nullptr);
    ~YoutubeChannelYearVideosScreen() override;

    void retranslate() override;

    QString channelTitle() const { return m_channelTitle; }
    int year() const { return m_year; }
    const QList<KidYoutubeVideo> &videos() const { return m_videos; }
    // The tile of a video in view; nullptr for one not built.
    YoutubeVideoTile *tile(int index) const;
    TileRows *grid() const { return m_grid; }
    QLabel *emptyLabel() const { return m_empty; }
    QSize cellSize() const;

    void open(const KidYoutubeVideo &video);

protected:
    int tileCount() const override { return int(m_videos.size()); }
    void openTile(int index) override;
    void showFocus() override;
    void scrollToTile(int index) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeRow(int row);
    void relayoutGrid();

    QString m_channelTitle;
    int m_year;
    QList<KidYoutubeVideo> m_videos;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_empty = nullptr;
    TileRows *m_grid = nullptr;
    int m_laidOutWidth = -1;
};
