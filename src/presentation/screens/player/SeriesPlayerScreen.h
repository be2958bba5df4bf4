#pragma once
#include "presentation/screens/player/PlayerScreenBase.h"
#include "repository/models/Episode.h"
#include "repository/models/WatchingModel.h"

#include <QList>
#include <QPointer>
#include <optional>

class PlayerTitleLabel;

// Plays the episodes of one season full screen, one at a time, on one controller: the player
// overlay with a top row (back, title block, subtitles, audio), an episode row (previous, counter,
// next) and the bottom row of the movie player; the focus starts on play/pause. Each episode's
// progress goes to the continue-watching series list before a switch and on leaving, however the
// screen goes (its back, or taken away when the screen time runs out); every
// episode that opens is reported with a watch event ("series"). Pushed without a route name;
// closes with no result.
//
// An episode switch keeps the aspect ratio chosen before it, picture and label alike.
class SeriesPlayerScreen final : public PlayerScreenBase {
    Q_OBJECT
public:
    SeriesPlayerScreen(QList<Episode> episodes, int index, QString serverUrl, QString username, QString password,
                       QString cover, std::optional<double> startSeconds, QWidget *parent = nullptr);

    const QList<Episode> &episodes() const { return m_episodes; }
    int episodeIndex() const { return m_epIdx; }
    // The episode's title, or the "episode" text and its position in the list plus one.
    QString episodeTitle() const;
    QString currentAddress() const;
    QString addressOf(int index) const;
    // What the progress save of the current episode would record; none while under one second.
    std::optional<WatchingModel> progressEntry() const;

    // Texts of the overlay, for checks.
    QString titleText() const;
    QString episodeLineText() const;
    QString counterText() const;

    // Moves to episode i (from 0 to the last index), saving the current one first.
    QCoro::Task<> switchEpisode(int index);
    void saveProgress();

protected:
    QList<QList<PlayerButton>> rows() override;
    QBoxLayout *buildRow(int row, const QList<FsBtn *> &buttons) override;
    // Saves the current episode's progress; no result.
    QVariant leavingResult() override;
    void onNotified(const AppVideoValue &value) override;
    void refreshRows() override;

private:
    static QCoro::Task<> runSwitch(QPointer<SeriesPlayerScreen> self, int index);
    const Episode &currentEpisode() const;
    void requestSwitch(int index);

    QList<Episode> m_episodes;
    int m_epIdx = 0;
    std::optional<int> m_reportedIdx;
    QString m_serverUrl;
    QString m_username;
    QString m_password;
    QString m_cover;

    PlayerTitleLabel *m_titleLabel = nullptr;
    PlayerTitleLabel *m_lineLabel = nullptr;
    PlayerTitleLabel *m_counterLabel = nullptr;
};
