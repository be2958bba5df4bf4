#pragma once
#include "logic/player/AppVideoController.h"
#include "logic/player/AsyncResult.h"
#include "logic/player/MediaTrack.h"
#include "logic/player/MpvProfile.h"

#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QVariant>
#include <memory>
#include <optional>

class MpvEngine;

// The only AppVideoController: one MpvEngine per controller, whose property reports become the
// value. Created through create() (shared ownership lets dispose() outlive its owner's reference).
class MpvVideoController final : public AppVideoController, public std::enable_shared_from_this<MpvVideoController> {
    Q_OBJECT
public:
    // Starts opening the address at once (not awaited).
    static std::shared_ptr<MpvVideoController> create(const QString &address, std::optional<Duration> startPosition,
                                                      const MpvProfile &profile);

    explicit MpvVideoController(const MpvProfile &profile);
    ~MpvVideoController() override;

    AppVideoValue value() const override { return m_value; }
    ListenerId addListener(Listener listener) override;
    void removeListener(ListenerId id) override;

    QCoro::Task<bool> play() override;
    QCoro::Task<bool> pause() override;
    QCoro::Task<bool> stop() override;
    QCoro::Task<bool> seekTo(Duration position) override;
    QCoro::Task<bool> setMediaFromNetwork(const QString &address) override;

    QMap<int, QString> getAudioTracks() const override;
    QMap<int, QString> getSpuTracks() const override;
    QCoro::Task<bool> setAudioTrack(int index) override;
    QCoro::Task<bool> setSpuTrack(int index) override;

    void setVideoAspectRatio(const QString &ratio) override;
    QString videoAspectRatio() const override { return m_aspectRatio; }

    std::unique_ptr<MpvRenderContext> createRenderContext(MpvRenderContext::Api api,
                                                          MpvRenderContext::GetProcAddress getProcAddress = nullptr,
                                                          void *getProcAddressContext = nullptr) override;

    QCoro::Task<> dispose() override;

    QList<MediaTrack> audioTracks() const { return m_audioTracks; }
    // Null once released.
    MpvEngine *engine() const { return m_engine.get(); }
    bool isDisposed() const { return m_disposed; }

    // Tests: an engine made ahead (see makeEngine) waits, started, for the next controller.
    static bool spareEngineReady();

    // Labels by the player's rule: title (an empty one too), else language, else "Track n".
    static QMap<int, QString> labels(const QList<MediaTrack> &tracks);

private:
    QCoro::Task<bool> open(QString address, std::optional<Duration> startPosition);
    void bind();
    void onProperty(const QByteArray &name, const QVariant &value);
    void onTrackList(const QVariant &value);
    void update(const AppVideoValue::Changes &changes);
    // Ids are never reused, so one not found here was removed.
    bool hasListener(ListenerId id) const;
    void notify();
    void releaseEngine();
    bool engineBuffering() const { return !m_enginePaused && m_engineIdle; }

    std::unique_ptr<MpvEngine> m_engine;
    MpvProfile m_profile;
    QList<QPair<ListenerId, Listener>> m_listeners;
    ListenerId m_nextListenerId = 0;
    AppVideoValue m_value;
    QString m_aspectRatio = QStringLiteral("16:9");
    QList<MediaTrack> m_audioTracks;
    QList<MediaTrack> m_subtitleTracks;
    QList<QMetaObject::Connection> m_subscriptions;
    std::optional<AsyncResult> m_pendingOpen;
    bool m_disposed = false;
    // The engine's last reports of "pause" and "core-idle": it repeats nothing unchanged, so a
    // value reset by setMediaFromNetwork() takes them back from here.
    bool m_enginePaused = true;
    bool m_engineIdle = true;
};
