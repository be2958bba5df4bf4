#pragma once
#include "logic/player/AppVideoController.h"
#include "repository/models/ChannelLive.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include <qcoro/qcorotask.h>

class AppVideoController;
class EpgPanel;
class QLabel;
class StreamPlayerPage;

// The right-hand part of the live catalogue: the video of the playing channel (11 parts of the
// height) over the guide part (9 parts): a header naming the playing channel and the programme
// guide of the channel under the cursor, which need not be the same channel. While nothing plays
// a placeholder covers the video; in full screen only the video remains.
class LivePlayerPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderLogo = 22;

    explicit LivePlayerPanel(QWidget *parent = nullptr);

    void setState(const std::optional<ChannelLive> &playing, const std::optional<ChannelLive> &focused,
                  AppVideoController *controller, bool fullscreen, const std::optional<QString> &guideStreamId);

    StreamPlayerPage *player() const { return m_player; }
    EpgPanel *guide() const { return m_guide; }
    QWidget *placeholder() const { return m_placeholder; }
    QString headerName() const;
    void retranslate();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static QCoro::Task<> loadLogo(QPointer<LivePlayerPanel> self, QString address);
    void showLogo(const QPixmap &pixmap);
    void layoutParts();

    bool m_fullscreen = false;
    QString m_logoAddress;
    StreamPlayerPage *m_player = nullptr;
    QWidget *m_placeholder = nullptr;
    QLabel *m_placeholderTitle = nullptr;
    QLabel *m_placeholderHint = nullptr;
    QWidget *m_guidePart = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_tapAgain = nullptr;
    EpgPanel *m_guide = nullptr;
};
