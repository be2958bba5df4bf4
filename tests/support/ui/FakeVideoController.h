#pragma once
#include "logic/player/AppVideoController.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <utility>

// A player the test drives: its value and track labels are what the test sets, every command is
// recorded, and each command completes at once with the result the test chose (true by default).
// No engine, no picture: createRenderContext gives none, so a view over it stays black.
class FakeVideoController final : public AppVideoController {
    Q_OBJECT
public:
    // One recorded command: its name ("play", "pause", "stop", "seekTo", "setAudioTrack",
    // "setSpuTrack", "setVideoAspectRatio", "setMediaFromNetwork", "dispose") and its argument
    // (milliseconds for seekTo, the index, the text, the address; invalid when it has none).
    struct Call {
        QString name;
        QVariant argument;
    };

    FakeVideoController() = default;
    // Made by a test's controller factory: what the screen asked for.
    FakeVideoController(QString url, std::optional<Duration> start) : m_url(std::move(url)), m_start(start) {}

    QString url() const { return m_url; }
    std::optional<Duration> startPosition() const { return m_start; }

    // Replaces the value and notifies the listeners.
    void setValue(const AppVideoValue &value);
    void update(const AppVideoValue::Changes &changes);
    // Notifies the listeners with the value unchanged.
    void notify();
    void setAudioLabels(QMap<int, QString> labels) { m_audio = std::move(labels); }
    void setSpuLabels(QMap<int, QString> labels) { m_spu = std::move(labels); }
    void setCommandResult(bool ok) { m_result = ok; }

    QList<Call> calls() const { return m_calls; }
    QStringList callNames() const;
    // Arguments of the recorded calls of that name, in order.
    QVariantList argumentsOf(const QString &name) const;
    int listenerCount() const { return int(m_listeners.size()); }
    bool isDisposed() const { return m_disposed; }
    void clearCalls() { m_calls.clear(); }

    AppVideoValue value() const override { return m_value; }
    ListenerId addListener(Listener listener) override;
    void removeListener(ListenerId id) override;
    QCoro::Task<bool> play() override;
    QCoro::Task<bool> pause() override;
    QCoro::Task<bool> stop() override;
    QCoro::Task<bool> seekTo(Duration position) override;
    // Records the address, goes back to the initial value (listeners notified), then completes.
    QCoro::Task<bool> setMediaFromNetwork(const QString &address) override;
    QMap<int, QString> getAudioTracks() const override { return m_audio; }
    QMap<int, QString> getSpuTracks() const override { return m_spu; }
    QCoro::Task<bool> setAudioTrack(int index) override;
    QCoro::Task<bool> setSpuTrack(int index) override;
    void setVideoAspectRatio(const QString &ratio) override;
    QString videoAspectRatio() const override { return m_aspect; }
    std::unique_ptr<MpvRenderContext> createRenderContext(MpvRenderContext::Api, MpvRenderContext::GetProcAddress,
                                                          void *) override
    {
        return nullptr;
    }
    QCoro::Task<> dispose() override;

private:
    QCoro::Task<bool> record(const QString &name, const QVariant &argument = {});

    QString m_url;
    std::optional<Duration> m_start;
    AppVideoValue m_value;
    QMap<int, QString> m_audio;
    QMap<int, QString> m_spu;
    QString m_aspect = QStringLiteral("16:9");
    QList<std::pair<ListenerId, Listener>> m_listeners;
    ListenerId m_nextId = 1;
    QList<Call> m_calls;
    bool m_result = true;
    bool m_disposed = false;
};
