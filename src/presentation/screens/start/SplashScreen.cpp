#include "presentation/screens/start/SplashScreen.h"

#include "logic/HolderRegistry.h"
#include "logic/OrientationRequest.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/blocs/DeviceAuthBloc.h"
#include "platform/core/SoundPlayer.h"
#include "platform/ui/Navigator.h"
#include "presentation/Routes.h"
#include "presentation/StartRoute.h"
#include "presentation/widgets/LoadingWidget.h"
#include "repository/locale/LocaleApi.h"

#include <QPointer>
#include <QTimer>

SplashScreen::SplashScreen(QWidget *parent) : SplashScreen(Timing{}, parent) {}

SplashScreen::SplashScreen(Timing timing, QWidget *parent)
    : Page(parent), m_timing(timing), m_sound(SoundPlayer::create())
{
    setFocusPolicy(Qt::StrongFocus);
    m_loading = new LoadingWidget(this);
    for (QTimer *timer : {&m_chimeTimer, &m_minimumTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    m_chimeTimer.setInterval(m_timing.chimeDelayMs);
    m_minimumTimer.setInterval(m_timing.minimumMs);
    connect(&m_chimeTimer, &QTimer::timeout, this, [this] {
        if (stillShown()) m_sound->play(kChimeSound);
    });
    connect(&m_minimumTimer, &QTimer::timeout, this, [this] {
        m_minimumPassed = true;
        routeWhenReady();
    });
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::resizeEvent(QResizeEvent *)
{
    m_loading->setGeometry(rect());
}

void SplashScreen::showEvent(QShowEvent *event)
{
    Page::showEvent(event);
    if (m_started) return;
    m_started = true;
    // Once the first frame is out.
    QTimer::singleShot(0, this, &SplashScreen::startRoad);
}

void SplashScreen::startRoad()
{
    OrientationRequest::requestLandscape();

    auto *auth = holder<AuthBloc>();
    auto *device = holder<DeviceAuthBloc>();
    // The user stored by the previous run, for now; asked again when the check has finished.
    if (auth) auth->add(AuthGetUser{});

    m_chimeTimer.start();

    if (!device) return;
    // Listening before the check is sent, so its result cannot go by unseen.
    m_subscription = device->listen(this, [this](const DeviceAuthState &state) {
        if (m_result) return;
        if (std::holds_alternative<DeviceAuthSuccess>(state)) onCheckFinished(true);
        else if (std::holds_alternative<DeviceAuthFailed>(state)) onCheckFinished(false);
    });
    m_minimumTimer.start();
    device->add(DeviceCheckSavedToken{});
}

void SplashScreen::onCheckFinished(bool success)
{
    m_result = success;
    disconnect(m_subscription);
    // The check may have logged in again and stored a new IPTV user (a changed password): the
    // user loaded at the start is outdated, so it is loaded once more.
    if (auto *auth = holder<AuthBloc>()) auth->add(AuthGetUser{});
    routeWhenReady();
}

void SplashScreen::routeWhenReady()
{
    if (!m_result || !m_minimumPassed) return;
    if (!stillShown()) return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator) return;
    QString next = QString::fromLatin1(Routes::parentLogin);
    if (*m_result)
        next = LocaleApi::isDevicePinEnabled() ? QString::fromLatin1(Routes::deviceLock) : StartRoute::finishStartRoad();
    navigator->replaceAllNamed(next);
}
