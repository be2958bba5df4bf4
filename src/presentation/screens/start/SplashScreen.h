#pragma once
#include "platform/ui/Page.h"

#include <QMetaObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

class LoadingWidget;
class SoundPlayer;

// The first page: shows the loading view while the saved device token is checked, plays the
// chime, and leaves for the device lock, the TV hub or pairing, leaving nothing beneath.
class SplashScreen final : public Page {
    Q_OBJECT
public:
    // The start road's two waits; tests shorten them.
    struct Timing {
        int chimeDelayMs = 3000;
        int minimumMs = 5000;
    };
    static inline const QString kChimeSound = QStringLiteral("sounds/splash_chime.mp3");

    explicit SplashScreen(QWidget *parent = nullptr);
    explicit SplashScreen(Timing timing, QWidget *parent = nullptr);
    ~SplashScreen() override;

    LoadingWidget *loadingView() const { return m_loading; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startRoad();
    void onCheckFinished(bool success);
    void routeWhenReady();

    // Tests follow the two waits by their timers instead of by the wall clock.
    friend class tst_SplashScreen;

    Timing m_timing;
    QTimer m_chimeTimer;
    QTimer m_minimumTimer;
    std::unique_ptr<SoundPlayer> m_sound;
    LoadingWidget *m_loading = nullptr;
    bool m_started = false;
    bool m_minimumPassed = false;
    // The first result of the check: true for success.
    std::optional<bool> m_result;
    QMetaObject::Connection m_subscription;
};
