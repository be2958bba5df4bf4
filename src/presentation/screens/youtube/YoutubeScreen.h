#pragma once
#include "presentation/screens/youtube/YoutubeListScreen.h"
#include "repository/models/KidYoutubeChannel.h"

#include <QList>

class KidAvatarTile;
class QLabel;
class QScrollArea;
class StatusView;

// The child's YouTube area (route "/youtube"): one tile per channel the parent allowed for the
// selected child, in centred rows of five. Opening the area and a channel are reported as usage
// while a child is selected.
class YoutubeScreen final : public YoutubeListScreen {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    static constexpr int kTileSize = 110;

    explicit YoutubeScreen(QWidget *parent = nullptr);
    ~YoutubeScreen() override;

    void retranslate() override;

    // The selected child's channels; empty without a child or a list.
    static QList<KidYoutubeChannel> channelsOfSelectedChild();

    const QList<KidYoutubeChannel> &channels() const { return m_channels; }
    QList<KidAvatarTile *> tiles() const { return m_tiles; }
    QLabel *emptyLabel() const { return m_empty; }
    QScrollArea *scrollArea() const { return m_area; }

    void open(const KidYoutubeChannel &channel);

protected:
    int tileCount() const override { return int(m_channels.size()); }
    void openTile(int index) override;
    void showFocus() override;
    void scrollToTile(int index) override;

private:
    void rebuild();

    QList<KidYoutubeChannel> m_channels;
    QList<KidAvatarTile *> m_tiles;
    StatusView *m_status = nullptr;
    QLabel *m_empty = nullptr;
    QScrollArea *m_area = nullptr;
};
