#pragma once
#include "presentation/kit/StatusView.h"
#include "presentation/screens/youtube/YoutubeListScreen.h"
#include "repository/models/KidYoutubeChannel.h"
#include "repository/models/KidYoutubeVideo.h"

#include <QList>
#include <QPointer>

#include <qcoro/qcorotask.h>

class QLabel;
class QScrollArea;
class YoutubeYearTile;

// One channel of the child: its banner, picture, title, language and description, and one tile
// per year in which it has videos (newest first, rows of five). The videos are asked for once,
// when the page is made; a reply after the page has gone is dropped.
class YoutubeChannelScreen final : public YoutubeListScreen {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;

    YoutubeChannelScreen(qint64 memberId, KidYoutubeChannel channel, QWidget *parent = nullptr);
    ~YoutubeChannelScreen() override;

    void retranslate() override;

    qint64 memberId() const { return m_memberId; }
    const KidYoutubeChannel &channel() const { return m_channel; }
    bool isLoading() const { return m_loading; }
    const QList<KidYoutubeVideo> &videos() const { return m_videos; }
    const QList<int> &years() const { return m_years; }
    QList<YoutubeYearTile *> yearTiles() const { return m_yearTiles; }
    QLabel *noVideosLabel() const { return m_noVideos; }
    ArcSpinner *spinner() const { return m_status->spinner(); }

    void openYear(int year);

protected:
    int tileCount() const override { return int(m_years.size()); }
    void openTile(int index) override;
    void showFocus() override;
    void scrollToTile(int index) override;

private:
    static QCoro::Task<> load(QPointer<YoutubeChannelScreen> self);
    void apply(QList<KidYoutubeVideo> videos);
    void buildContent();

    qint64 m_memberId;
    KidYoutubeChannel m_channel;
    QList<KidYoutubeVideo> m_videos;
    QList<int> m_years;
    bool m_loading = true;

    StatusView *m_status = nullptr;
    QScrollArea *m_area = nullptr;
    QLabel *m_noVideos = nullptr;
    QList<YoutubeYearTile *> m_yearTiles;
};
