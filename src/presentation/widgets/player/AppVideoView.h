#pragma once
#include "logic/player/AppVideoController.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class PlayerSubtitleOverlay;
class QWindow;
class PlayerSurface;

// A controller's picture (buildPlayer): a box of the controller's aspect ratio, or of the
// fallback ratio when its text does not read, holding the surface; the rest is black. The view
// draws the subtitle text itself, keeps the screen awake while the stream plays and pauses it
// when the application goes to the background or its window is minimised or hidden (it does not
// resume by itself).
class AppVideoView final : public QWidget {
    Q_OBJECT
public:
    AppVideoView(AppVideoController *controller, double fallbackRatio, QWidget *parent = nullptr);
    ~AppVideoView() override;

    // The player screens pass the width divided by the height of the space they give the view.
    void setFallbackRatio(double ratio);
    double fallbackRatio() const { return m_fallbackRatio; }
    // Where the box sits in the view: centred (the default), or e.g. at the top start corner.
    void setBoxAlignment(Qt::Alignment alignment);

    // Keeps the subtitle text above the bottom `clearance` px of the view (0: no such band).
    void setSubtitleClearance(int clearance);

    QRect pictureRect() const;
    PlayerSurface *surface() const { return m_surface; }
    QString subtitleText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onValue();
    void placeBox();
    // Follows the window the view is shown in (it changes when the view is moved to another).
    void watchWindow();
    void pauseInBackground();

    QPointer<AppVideoController> m_controller;
    QPointer<QWindow> m_window;
    AppVideoController::ListenerId m_listener = 0;
    PlayerSurface *m_surface = nullptr;
    PlayerSubtitleOverlay *m_subtitles = nullptr;
    double m_fallbackRatio;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    int m_subtitleClearance = 0;
    QString m_aspectText;
    // Whether the screen is kept awake for this view; unknown before the first notification.
    std::optional<bool> m_keptAwake;
};

// The view of the controller's picture (see AppVideoView).
AppVideoView *buildPlayer(AppVideoController *controller, double fallbackRatio, QWidget *parent = nullptr);
