#include "logic/player/MpvVideoController.h"

#include "logic/player/MpvEngine.h"
#include "logic/player/MpvLibrary.h"
#include "platform/core/DebugLog.h"
#include "platform/core/DetachedTask.h"

#include <QCoreApplication>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <clocale>
#include <cmath>

namespace {

AppVideoValue::Duration toDuration(const QVariant &seconds)
{
    bool ok = false;
    const double value = seconds.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0) return AppVideoValue::Duration(0);
    return AppVideoValue::Duration(qint64(std::llround(value * 1000.0)));
}

QByteArray secondsText(AppVideoValue::Duration duration)
{
    return QByteArray::number(double(duration.count()) / 1000.0, 'f', 3);
}

// The next controller's engine, made and started on a worker thread when a player lets its engine
// go: starting one takes a few milliseconds of the UI thread, at the moment a player opens (made
// while a player opens, it slowed that open down). Kept only while the library is pinned (the
// application, once the TV hub has loaded it): otherwise the spare would keep the library loaded
// that an idle application hands back.
struct Spare {
    QList<MpvProfile::Option> options;
    std::optional<QFuture<MpvEngine::Started>> started;
};

Spare &spare()
{
    static Spare state;
    return state;
}

void dropSpare()
{
    Spare &state = spare();
    if (!state.started) return;
    // An engine that takes it over ends it as any engine ends.
    MpvEngine(std::exchange(state.started, std::nullopt)->result());
}

void prepareSpare(const MpvProfile &profile)
{
    Spare &state = spare();
    static const bool dropAtExit = [] {
        // Before the application object goes, while the library is still there.
        qAddPostRoutine(&dropSpare);
        return true;
    }();
    Q_UNUSED(dropAtExit);
    state.options = profile.options();
    // Process-wide, so set here and not on the worker.
    std::setlocale(LC_NUMERIC, "C");
    // The surfaces of this process draw in software (no OpenGL, or only a software one): the spare
    // brings its render context along.
    const bool software = MpvRenderContext::lastApi() == MpvRenderContext::Api::Software;
    state.started = QtConcurrent::run([profile, software] { return MpvEngine::start(profile, software); });
}

std::unique_ptr<MpvEngine> makeEngine(const MpvProfile &profile)
{
    Spare &state = spare();
    std::unique_ptr<MpvEngine> engine;
    if (state.started && state.started->isFinished()) {
        if (state.options == profile.options())
            engine = std::make_unique<MpvEngine>(std::exchange(state.started, std::nullopt)->result());
        else
            dropSpare();
    }
    // None ready (the first open, or the worker not done yet): made here as before.
    if (!engine) engine = std::make_unique<MpvEngine>(profile);
    return engine;
}

// After an engine of this profile has gone.
void replaceEngine(const MpvProfile &profile)
{
    // Not while the application ends: nothing would end the spare any more.
    if (!QCoreApplication::instance() || QCoreApplication::closingDown()) return;
    if (!spare().started && MpvLibrary::isPinned()) prepareSpare(profile);
}

} // namespace

std::shared_ptr<MpvVideoController> MpvVideoController::create(const QString &address,
                                                               std::optional<Duration> startPosition,
                                                               const MpvProfile &profile)
{
    auto controller = std::make_shared<MpvVideoController>(profile);
    DetachedTask::start(controller->open(address, startPosition));
    return controller;
}

bool MpvVideoController::spareEngineReady()
{
    return spare().started && spare().started->isFinished();
}

MpvVideoController::MpvVideoController(const MpvProfile &profile)
    : m_engine(makeEngine(profile)), m_profile(profile)
{
    // Every open then fails; the screens keep answering keys.
    if (!m_engine->isValid()) debugLog(QStringLiteral("player: ") + m_engine->error());
    bind();
}

MpvVideoController::~MpvVideoController()
{
    m_disposed = true;
    releaseEngine();
}

void MpvVideoController::bind()
{
    m_subscriptions.append(connect(m_engine.get(), &MpvEngine::propertyChanged, this, &MpvVideoController::onProperty));
    for (const char *name : {"pause", "core-idle", "time-pos", "duration", "track-list", "sub-text"})
        m_engine->observe(name);
}

MpvVideoController::ListenerId MpvVideoController::addListener(Listener listener)
{
    const ListenerId id = ++m_nextListenerId;
    m_listeners.append({id, std::move(listener)});
    return id;
}

void MpvVideoController::removeListener(ListenerId id)
{
    m_listeners.removeIf([id](const auto &entry) { return entry.first == id; });
}

bool MpvVideoController::hasListener(ListenerId id) const
{
    return std::any_of(m_listeners.cbegin(), m_listeners.cend(), [id](const auto &entry) { return entry.first == id; });
}

void MpvVideoController::notify()
{
    // A listener may add or remove listeners, or let go of the controller, while it is called.
    const auto keepAlive = weak_from_this().lock();
    const auto listeners = m_listeners;
    for (const auto &[id, listener] : listeners) {
        // One removed meanwhile may belong to an object that is gone.
        if (hasListener(id)) listener();
    }
}

void MpvVideoController::update(const AppVideoValue::Changes &changes)
{
    m_value = m_value.copyWith(changes);
    notify();
}

void MpvVideoController::onProperty(const QByteArray &name, const QVariant &value)
{
    // After dispose() nothing the engine says reaches the owner any more.
    if (m_disposed) return;
    if (name == "pause") {
        m_enginePaused = !value.isValid() || value.toBool();
        update({.isPlaying = !m_enginePaused, .isBuffering = engineBuffering()});
    } else if (name == "core-idle") {
        m_engineIdle = !value.isValid() || value.toBool();
        update({.isBuffering = engineBuffering()});
    } else if (name == "time-pos") {
        update({.position = toDuration(value)});
    } else if (name == "duration") {
        update({.duration = toDuration(value)});
    } else if (name == "track-list") {
        onTrackList(value);
    } else if (name == "sub-text") {
        update({.subtitleText = value.toString()});
    }
}

void MpvVideoController::onTrackList(const QVariant &value)
{
    QList<MediaTrack> audio;
    QList<MediaTrack> subtitles;
    const QVariantList entries = value.toList();
    for (const QVariant &entry : entries) {
        const QVariantMap track = entry.toMap();
        const QString type = track.value(QStringLiteral("type")).toString();
        if (type != QLatin1String("audio") && type != QLatin1String("sub")) continue;
        MediaTrack item;
        item.id = track.value(QStringLiteral("id")).toString();
        // The pseudo-entries for automatic choice and for off are not tracks.
        if (item.id.isEmpty() || item.id == QLatin1String("auto") || item.id == QLatin1String("no")) continue;
        if (track.contains(QStringLiteral("title"))) item.title = track.value(QStringLiteral("title")).toString();
        if (track.contains(QStringLiteral("lang"))) item.language = track.value(QStringLiteral("lang")).toString();
        (type == QLatin1String("audio") ? audio : subtitles).append(item);
    }
    m_audioTracks = audio;
    m_subtitleTracks = subtitles;
    // The lists arrive after the open has completed: owners need to hear of them to reload
    // their label maps.
    update({.tracksRevision = m_value.tracksRevision + 1});
}

QCoro::Task<bool> MpvVideoController::open(QString address, std::optional<Duration> startPosition)
{
    const auto keepAlive = weak_from_this().lock();
    const AsyncResult done = AsyncResult::pending();
    m_pendingOpen = done;
    if (!m_engine) {
        done.complete(-1);
        co_return false;
    }
    // Named arguments: newer engines put an index argument before the options.
    QVariantMap args{{QStringLiteral("name"), QByteArrayLiteral("loadfile")},
                     {QStringLiteral("url"), address.toUtf8()},
                     {QStringLiteral("flags"), QByteArrayLiteral("replace")}};
    // A seek before playback has started fails in this engine; the per-file start option
    // does the same job at load time.
    if (startPosition && startPosition->count() > 0)
        args.insert(QStringLiteral("options"), QVariantMap{{QStringLiteral("start"), secondsText(*startPosition)}});
    const AsyncResult loaded = m_engine->command(args);
    // Created paused, so every open starts playback itself.
    const AsyncResult unpaused = m_engine->setProperty("pause", "no");
    const int code = co_await loaded;
    co_await unpaused;
    if (!m_disposed && code >= 0)
        update({.isPlaying = !m_enginePaused, .isInitialized = true, .isBuffering = engineBuffering()});
    done.complete(code);
    co_return code >= 0;
}

QCoro::Task<bool> MpvVideoController::play()
{
    if (!m_engine) co_return false;
    co_return co_await m_engine->setProperty("pause", "no") >= 0;
}

QCoro::Task<bool> MpvVideoController::pause()
{
    if (!m_engine) co_return false;
    co_return co_await m_engine->setProperty("pause", "yes") >= 0;
}

QCoro::Task<bool> MpvVideoController::stop()
{
    if (!m_engine) co_return false;
    // (Built before the co_await: GCC 12 miscompiles brace lists inside it.)
    const QByteArrayList args{QByteArrayLiteral("stop")};
    co_return co_await m_engine->command(args) >= 0;
}

QCoro::Task<bool> MpvVideoController::seekTo(Duration position)
{
    if (!m_engine) co_return false;
    const QByteArrayList args{"seek", secondsText(position), "absolute"};
    co_return co_await m_engine->command(args) >= 0;
}

QCoro::Task<bool> MpvVideoController::setMediaFromNetwork(const QString &address)
{
    const auto keepAlive = weak_from_this().lock();
    if (m_disposed) co_return false;
    AppVideoValue initial;
    initial.tracksRevision = m_value.tracksRevision;
    m_value = initial;
    notify();
    co_return co_await open(address, std::nullopt);
}

QMap<int, QString> MpvVideoController::labels(const QList<MediaTrack> &tracks)
{
    QMap<int, QString> out;
    for (int i = 0; i < tracks.size(); ++i) {
        const MediaTrack &track = tracks.at(i);
        if (track.title) out.insert(i, *track.title);
        else if (track.language) out.insert(i, *track.language);
        else out.insert(i, QStringLiteral("Track %1").arg(i + 1));
    }
    return out;
}

QMap<int, QString> MpvVideoController::getAudioTracks() const
{
    return labels(m_audioTracks);
}

QMap<int, QString> MpvVideoController::getSpuTracks() const
{
    return labels(m_subtitleTracks);
}

QCoro::Task<bool> MpvVideoController::setAudioTrack(int index)
{
    if (!m_engine || index < 0 || index >= m_audioTracks.size()) co_return false;
    co_return co_await m_engine->setProperty("aid", m_audioTracks.at(index).id.toUtf8()) >= 0;
}

QCoro::Task<bool> MpvVideoController::setSpuTrack(int index)
{
    if (!m_engine || index < 0 || index >= m_subtitleTracks.size()) co_return false;
    const AsyncResult selected = m_engine->setProperty("sid", m_subtitleTracks.at(index).id.toUtf8());
    // The old track's line stays off screen until the engine reports the next one.
    if (!m_disposed) update({.subtitleText = QString()});
    co_return co_await selected >= 0;
}

void MpvVideoController::setVideoAspectRatio(const QString &ratio)
{
    m_aspectRatio = ratio;
    notify();
}

std::unique_ptr<MpvRenderContext> MpvVideoController::createRenderContext(MpvRenderContext::Api api,
                                                                          MpvRenderContext::GetProcAddress getProcAddress,
                                                                          void *getProcAddressContext)
{
    if (m_disposed || !m_engine) return nullptr;
    return MpvRenderContext::create(m_engine.get(), api, getProcAddress, getProcAddressContext);
}

QCoro::Task<> MpvVideoController::dispose()
{
    const auto keepAlive = weak_from_this().lock();
    if (m_disposed) co_return;
    m_disposed = true;
    if (m_pendingOpen) {
        const AsyncResult pending = *m_pendingOpen;
        co_await pending;
    }
    for (const QMetaObject::Connection &subscription : std::as_const(m_subscriptions)) disconnect(subscription);
    m_subscriptions.clear();
    releaseEngine();
}

void MpvVideoController::releaseEngine()
{
    if (!m_engine) return;
    const bool worked = m_engine->isValid();
    m_engine->terminate();
    // This may run inside the engine's own event handling: the object goes later.
    m_engine.release()->deleteLater();
    if (worked) replaceEngine(m_profile);
}
