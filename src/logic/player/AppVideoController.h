#pragma once
#include "logic/player/AppVideoValue.h"
#include "logic/player/MpvRenderContext.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// The application's one player interface for IPTV streams. Screens create one with network(),
// listen to it, drive it and end it with dispose() (not awaited). Everything runs on the UI thread;
// commands complete when the engine has taken them, true on success.
//
// The picture is shown by buildPlayer() of the UI layer (presentation/widgets/player), which
// attaches a surface through createRenderContext().
class AppVideoController : public QObject {
    Q_OBJECT
public:
    using Duration = AppVideoValue::Duration;
    using Listener = std::function<void()>;
    using ListenerId = quint64;

    // Creates the controller and starts opening the address at once (not awaited); a start
    // position above zero starts playback there.
    static std::shared_ptr<AppVideoController> network(const QString &address,
                                                       std::optional<Duration> startPosition = std::nullopt);

    // The width:height text as a ratio; fallback unless it has exactly two decimal parts, the
    // second not zero, giving a finite ratio above zero.
    static double ratioFromText(const QString &text, double fallback);

    ~AppVideoController() override = default;

    virtual AppVideoValue value() const = 0;
    // Listeners are called in the order they were added; one removed during a notification is
    // not called later in it.
    virtual ListenerId addListener(Listener listener) = 0;
    virtual void removeListener(ListenerId id) = 0;

    virtual QCoro::Task<bool> play() = 0;
    virtual QCoro::Task<bool> pause() = 0;
    virtual QCoro::Task<bool> stop() = 0;
    virtual QCoro::Task<bool> seekTo(Duration position) = 0;
    // Back to the initial value (listeners notified), then opens the address from its start;
    // completes when the open completes, false when it failed.
    virtual QCoro::Task<bool> setMediaFromNetwork(const QString &address) = 0;

    // Index from 0 in list order -> label (title, else language, else "Track " + index + 1).
    virtual QMap<int, QString> getAudioTracks() const = 0;
    virtual QMap<int, QString> getSpuTracks() const = 0;
    // An index outside the current list does nothing (false).
    virtual QCoro::Task<bool> setAudioTrack(int index) = 0;
    virtual QCoro::Task<bool> setSpuTrack(int index) = 0;

    // Stores the text and notifies the listeners; the engine is not told.
    virtual void setVideoAspectRatio(const QString &ratio) = 0;
    virtual QString videoAspectRatio() const = 0;
    // The view's box ratio: the stored text read by ratioFromText().
    double aspectRatio(double fallback) const { return ratioFromText(videoAspectRatio(), fallback); }

    // For picture surfaces: attaches one to the engine (null once disposed).
    virtual std::unique_ptr<MpvRenderContext> createRenderContext(MpvRenderContext::Api api,
                                                                  MpvRenderContext::GetProcAddress getProcAddress = nullptr,
                                                                  void *getProcAddressContext = nullptr) = 0;

    // Waits for the pending open, then releases the engine. The controller stays alive until
    // this completes even when its owner lets go of it first.
    virtual QCoro::Task<> dispose() = 0;

protected:
    using QObject::QObject;
};
