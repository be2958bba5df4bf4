/*
 * Loads libmpv at run time into one process-wide Loaded record, guarded by a recursive mutex.
 * get() tries each candidate name once, resolving every function and checking the client API's
 * major version, and remembers the outcome until setNames() or an unload allows a new try.
 * acquire() and release() count holds; the last release unloads the library unless pin() was
 * called. preload() runs the same load on a pooled thread.
 */
#include "logic/player/MpvLibrary.h"

#include <QLibrary>
#include <QtConcurrent/QtConcurrentRun>

#include <mutex>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

struct Loaded {
    MpvLibrary functions;
    QLibrary library;
    // Engines holding the library; release() unloads it when this reaches zero.
    int holds = 0;
    bool pinned = false;
    // True only while loaded with every function resolved and the version accepted.
    bool ready = false;
    // A load was attempted since the last reset; get() does not retry while set.
    bool tried = false;
    // The joined failure reasons; it stays empty after a success, which is how acquire() tells an
    // unload from a failed load.
    QString error;
    QStringList names;
};

Loaded &loaded()
{
    static Loaded state;
    return state;
}

// The UI thread uses the library; a worker may be loading it meanwhile.
std::recursive_mutex &guard()
{
    // Recursive because acquire() and the preload task lock it and then call get(), which locks
    // again and calls names(), which locks once more.
    static std::recursive_mutex mutex;
    return mutex;
}

QStringList platformNames()
{
#if defined(Q_OS_WIN)
    // mpv's own Windows builds name the DLL after the client API's major version.
    return {QStringLiteral("libmpv-2"), QStringLiteral("mpv-2")};
#else
    // "mpv" with version 2: libmpv.so.2 (libmpv.2.dylib); the plain name is the development link.
    return {QStringLiteral("mpv:2"), QStringLiteral("mpv")};
#endif
}

template <typename F>
bool resolve(QLibrary &library, F &target, const char *name, QStringList &missing)
{
    // The untyped symbol address is cast to the exact pointer type taken from mpv's headers; a
    // missing symbol leaves the member null.
    target = reinterpret_cast<F>(library.resolve(name));
    if (!target) missing << QString::fromLatin1(name);
    return target != nullptr;
}

bool resolveAll(QLibrary &library, MpvLibrary &f, QStringList &missing)
{
    // Every function is attempted even after one fails, so the reason names all missing symbols at
    // once.
    resolve(library, f.client_api_version, "mpv_client_api_version", missing);
    resolve(library, f.error_string, "mpv_error_string", missing);
    resolve(library, f.free, "mpv_free", missing);
    resolve(library, f.create, "mpv_create", missing);
    resolve(library, f.initialize, "mpv_initialize", missing);
    resolve(library, f.terminate_destroy, "mpv_terminate_destroy", missing);
    resolve(library, f.set_option_string, "mpv_set_option_string", missing);
    resolve(library, f.request_log_messages, "mpv_request_log_messages", missing);
    resolve(library, f.set_wakeup_callback, "mpv_set_wakeup_callback", missing);
    resolve(library, f.wait_event, "mpv_wait_event", missing);
    resolve(library, f.command_async, "mpv_command_async", missing);
    resolve(library, f.command_node_async, "mpv_command_node_async", missing);
    resolve(library, f.set_property_async, "mpv_set_property_async", missing);
    resolve(library, f.get_property_string, "mpv_get_property_string", missing);
    resolve(library, f.observe_property, "mpv_observe_property", missing);
    resolve(library, f.render_context_create, "mpv_render_context_create", missing);
    resolve(library, f.render_context_set_update_callback, "mpv_render_context_set_update_callback", missing);
    resolve(library, f.render_context_update, "mpv_render_context_update", missing);
    resolve(library, f.render_context_render, "mpv_render_context_render", missing);
    resolve(library, f.render_context_report_swap, "mpv_render_context_report_swap", missing);
    resolve(library, f.render_context_free, "mpv_render_context_free", missing);
    return missing.isEmpty();
}

// "name:version" or a plain name.
void setName(QLibrary &library, const QString &name)
{
    // For "mpv:2" the colon sits at index 3, giving base name "mpv" and version 2; "mpv" has no
    // colon and is used as it stands.
    const qsizetype colon = name.indexOf(u':');
    if (colon < 0) library.setFileName(name);
    else library.setFileNameAndVersion(name.left(colon), name.mid(colon + 1).toInt());
}

// Tries one name; on success the functions are in `state`.
bool tryLoad(const QString &name, Loaded &state, QStringList &reasons)
{
    QLibrary &library = state.library;
    setName(library, name);
    if (!library.load()) {
        reasons << library.errorString();
        return false;
    }
    MpvLibrary functions;
    QStringList missing;
    if (!resolveAll(library, functions, missing)) {
        reasons << QStringLiteral("%1 lacks %2").arg(library.fileName(), missing.join(u", "));
        library.unload();
        return false;
    }
    // Shifting right by 16 keeps only the major part, so (2 << 16) | 3 gives 2 and versions
    // differing only in the low bits pass.
    const unsigned long major = functions.client_api_version() >> 16;
    if (major != (MPV_CLIENT_API_VERSION >> 16)) {
        reasons << QStringLiteral("%1 has client API %2, not %3")
                       .arg(library.fileName())
                       .arg(major)
                       .arg(MPV_CLIENT_API_VERSION >> 16);
        library.unload();
        return false;
    }
    state.functions = functions;
    state.ready = true;
    return true;
}

} // namespace

QStringList MpvLibrary::names()
{
    const std::lock_guard lock(guard());
    const Loaded &state = loaded();
    return state.names.isEmpty() ? platformNames() : state.names;
}

void MpvLibrary::setNames(const QStringList &names)
{
    const std::lock_guard lock(guard());
    Loaded &state = loaded();
    if (state.ready) return;
    state.names = names;
    state.tried = false;
    state.error.clear();
}

const MpvLibrary *MpvLibrary::get(QString *error)
{
    const std::lock_guard lock(guard());
    Loaded &state = loaded();
    // Only the first call after a reset touches the disk; later calls return the stored table or
    // error.
    if (!state.tried) {
        state.tried = true;
        QStringList reasons;
        for (const QString &name : names())
            if (tryLoad(name, state, reasons)) break;
        if (!state.ready) state.error = QStringLiteral("libmpv could not be loaded: ") + reasons.join(u"; ");
    }
    if (!state.ready) {
        if (error) *error = state.error;
        return nullptr;
    }
    return &state.functions;
}

bool MpvLibrary::isLoaded()
{
    const std::lock_guard lock(guard());
    return loaded().ready;
}

const MpvLibrary *MpvLibrary::acquire(QString *error)
{
    const std::lock_guard lock(guard());
    Loaded &state = loaded();
    // Unloaded since: a new try.
    if (!state.ready && state.holds == 0 && state.tried && state.error.isEmpty()) state.tried = false;
    const MpvLibrary *functions = get(error);
    // Counted only on success, so a failed acquire needs no release().
    if (functions) ++state.holds;
    return functions;
}

void MpvLibrary::release()
{
    const std::lock_guard lock(guard());
    Loaded &state = loaded();
    // An unmatched release does nothing, other holds keep it loaded (holds 2 drops to 1 and
    // returns), and while pinned the count still drops but nothing unloads.
    if (state.holds <= 0 || --state.holds > 0 || state.pinned) return;
    // No engine is left, so none of its threads runs in the library any more.
    state.library.unload();
    state.functions = MpvLibrary();
    state.ready = false;
#ifdef __GLIBC__
    // The engines' threads freed their buffers: hand the memory back rather than keep it as free heap.
    malloc_trim(0);
#endif
}

void MpvLibrary::pin()
{
    const std::lock_guard lock(guard());
    loaded().pinned = true;
}

bool MpvLibrary::isPinned()
{
    const std::lock_guard lock(guard());
    return loaded().pinned;
}

QFuture<bool> MpvLibrary::preload()
{
    // Made on the calling thread (the library object is a QObject).
    loaded();
    // The task repeats acquire()'s reset test but counts no hold, so the library stays loaded
    // until an engine acquires and releases it.
    return QtConcurrent::run([] {
        const std::lock_guard lock(guard());
        Loaded &state = loaded();
        // Unloaded since: a new try.
        if (!state.ready && state.holds == 0 && state.tried && state.error.isEmpty()) state.tried = false;
        return get() != nullptr;
    });
}
