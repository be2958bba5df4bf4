#pragma once
#include "presentation/screens/player/PlayerScreenBase.h"

#include <QPointer>
#include <QUrl>

class PlayerTitleLabel;
class QLabel;

// Plays one live channel full screen with the player overlay: two rows (back, subtitles, audio;
// play/pause with its "play"/"pause" text and aspect), no position row and no steps; the focus
// starts on play/pause. Pushed without a route name; closes with no result.
class LivePlayerScreen final : public PlayerScreenBase {
    Q_OBJECT
public:
    static constexpr int kLogoSize = 28;

    LivePlayerScreen(QString url, QString name, QString logo, QWidget *parent = nullptr);

    QString url() const { return m_url; }
    QString name() const { return m_name; }
    QString logo() const { return m_logo; }
    // The logo's place in the top row; none when the logo address is empty.
    QLabel *logoLabel() const { return m_logoLabel; }
    bool isLogoShown() const;
    QWidget *nameLabel() const;
    QLabel *alertFill() const { return m_badge; }

protected:
    QList<QList<PlayerButton>> rows() override;
    QBoxLayout *buildRow(int row, const QList<FsBtn *> &buttons) override;
    void refreshRows() override;

private:
    static QCoro::Task<> loadLogo(QPointer<LivePlayerScreen> self, QUrl url);
    void showLogo(const QPixmap &pixmap);

    QString m_url;
    QString m_name;
    QString m_logo;
    QLabel *m_logoLabel = nullptr;
    PlayerTitleLabel *m_nameLabel = nullptr;
    QLabel *m_badge = nullptr;
};
