#pragma once
#include "logic/player/AsyncResult.h"
#include "logic/player/MpvProfile.h"

#include <QByteArrayList>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <atomic>

struct mpv_handle;
struct mpv_event;
struct mpv_render_context;
class MpvLibrary;
class MpvRenderContext;

// Owns one libmpv handle. Commands go out as argv arrays, asynchronously; the engine's events
// are drained on the thread that owns this object (the UI thread): the wakeup callback only
// posts there. Needs no widget: picture surfaces attach through MpvRenderContext.
//
// mpv's log is never requested, so its messages (which name the stream address, password
// included) never reach this application.
class MpvEngine final : public QObject {
    Q_OBJECT
public:
    // A libmpv handle made and started (the slow part of making an engine, a few milliseconds),
    // not yet owned by any engine.
    struct Started {
        const MpvLibrary *mpv = nullptr;
        mpv_handle *handle = nullptr;
        // A software render context made for the handle as well, when asked for.
        mpv_render_context *softwareContext = nullptr;
        QString error;
        QByteArrayList refused;
    };
    // Makes and starts a handle with the profile's options; thread-safe, so a worker may do it
    // ahead of time. LC_NUMERIC must already be "C" (see the constructor). Holds the library
    // while the handle lives: give it to an engine, which owns it from then on.
    // With `softwareContext` a software render context is made for the handle too (another few
    // milliseconds of a player's open otherwise), which the engine's first software surface takes.
    static Started start(const MpvProfile &profile, bool softwareContext = false);

    explicit MpvEngine(const MpvProfile &profile, QObject *parent = nullptr);
    // Takes over a started handle (on the thread that is to own the engine).
    explicit MpvEngine(Started started, QObject *parent = nullptr);
    ~MpvEngine() override;

    // False when libmpv could not be loaded, or the engine not created or initialised; every
    // command then fails.
    bool isValid() const { return m_handle != nullptr; }
    // Why the engine is not valid; empty while it is.
    QString error() const { return m_error; }
    // Options of the profile that this libmpv refused (unknown names, bad values); they are skipped.
    QByteArrayList refusedOptions() const { return m_refused; }

    // Runs the command (argv form) asynchronously; the result completes with mpv's reply code.
    AsyncResult command(const QByteArrayList &args);
    // The same with named arguments: "name" is the command, every other key an argument by its
    // documented name. Values are texts or maps of texts. For commands whose arguments move
    // between engine versions.
    AsyncResult command(const QVariantMap &named);
    AsyncResult setProperty(const QByteArray &name, const QByteArray &value);
    // Reads a property now (as text); empty when unavailable.
    QByteArray propertyText(const QByteArray &name) const;
    // Reports the property through propertyChanged() now and at every change.
    void observe(const QByteArray &name);

    // Destroys the handle now (render contexts are told first); pending commands complete with
    // an error. Also done by the destructor.
    void terminate();

Q_SIGNALS:
    // value: an invalid QVariant while the property is unavailable; otherwise bool, qint64,
    // double, QString, QVariantList or QVariantMap.
    void propertyChanged(const QByteArray &name, const QVariant &value);
    void fileLoaded();
    // reason: mpv_end_file_reason; error: mpv error code (0 when none).
    void fileEnded(int reason, int error);
    // Before the handle goes away: render contexts free themselves here.
    void aboutToTerminate();

private:
    friend class MpvRenderContext;

    static void onWakeup(void *self);
    void drain();
    void dispatch(const mpv_event &event);
    AsyncResult track(quint64 id, int submitted);

    // Set, and the library held, while the engine is valid.
    const MpvLibrary *m_mpv = nullptr;
    mpv_handle *m_handle = nullptr;
    QString m_error;
    QByteArrayList m_refused;
    QHash<quint64, AsyncResult> m_pending;
    quint64 m_nextId = 0;
    std::atomic<bool> m_drainQueued{false};
    // The one render context mpv allows per handle.
    QPointer<MpvRenderContext> m_renderContext;
    // Made ahead with the handle and not yet taken by a surface.
    mpv_render_context *m_readyContext = nullptr;
};
