#pragma once
#include "presentation/screens/player/PlayerScreenBase.h"

#include <optional>

class PlayerTitleLabel;

// Plays one movie full screen with the player overlay (two rows; the focus starts on
// play/pause). Pushed without a route name; closes with QVariantList{position, duration} in whole
// seconds when the position is at least one second, with no result otherwise, and gives the same
// when the navigator takes it away (the screen time running out); the caller keeps the position.
// Sends the watch event ("movie") once, on the first initialised notification.
class MoviePlayerScreen final : public PlayerScreenBase {
    Q_OBJECT
public:
    MoviePlayerScreen(QString url, QString title, std::optional<double> startSeconds, QWidget *parent = nullptr);

    QString url() const { return m_url; }
    QString title() const { return m_title; }
    bool watchEventSent() const { return m_watchEventSent; }

protected:
    QList<QList<PlayerButton>> rows() override;
    QBoxLayout *buildRow(int row, const QList<FsBtn *> &buttons) override;
    // Position and duration in whole seconds when at least a second has played, else none.
    QVariant leavingResult() override;
    void onNotified(const AppVideoValue &value) override;

private:
    QString m_url;
    QString m_title;
    bool m_watchEventSent = false;
    PlayerTitleLabel *m_titleLabel = nullptr;
};
