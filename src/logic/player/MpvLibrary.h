#pragma once
#include <QFuture>
#include <QString>
#include <QStringList>
#include <mpv/client.h>
#include <mpv/render.h>

// libmpv, opened the first time an engine is made rather than linked: a start that never plays
// anything never maps it and the many libraries it pulls in. Only libmpv's headers are used at
// build time, for the types and the functions' signatures. Once loaded it stays loaded.
class MpvLibrary final {
public:
    // The functions, all resolved; null, with the reason in `error`, when the library cannot be
    // loaded (missing, another major version of the client API, a function missing).
    static const MpvLibrary *get(QString *error = nullptr);
    // True while the library is loaded in this process.
    static bool isLoaded();
    // Engines hold the library while they live: the first hold loads it (as get() does), and when
    // the last hold goes the library is unloaded, handing back its memory to an idle application.
    // Null with the reason in `error` when it cannot be loaded (and then nothing is held).
    static const MpvLibrary *acquire(QString *error = nullptr);
    static void release();
    // Keeps the library loaded for the rest of the run: for engines that run scripts, whose
    // threads finish on their own after the engine has gone.
    static void pin();
    static bool isPinned();
    // Loads the library on a worker thread, as loading it and all it needs takes long enough to
    // stall the UI thread; the next acquire() then only counts a hold. False when it could not be
    // loaded. Until an engine holds it and lets it go, the library stays loaded.
    static QFuture<bool> preload();
    // The library names tried, in order (QLibrary names: the platform's prefix and suffix are added).
    static QStringList names();
    // Tests: tries these names instead, from the next get() on. Only while nothing is loaded.
    static void setNames(const QStringList &names);

    decltype(&::mpv_client_api_version) client_api_version = nullptr;
    decltype(&::mpv_error_string) error_string = nullptr;
    decltype(&::mpv_free) free = nullptr;
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_terminate_destroy) terminate_destroy = nullptr;
    decltype(&::mpv_set_option_string) set_option_string = nullptr;
    decltype(&::mpv_request_log_messages) request_log_messages = nullptr;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback = nullptr;
    decltype(&::mpv_wait_event) wait_event = nullptr;
    decltype(&::mpv_command_async) command_async = nullptr;
    decltype(&::mpv_command_node_async) command_node_async = nullptr;
    decltype(&::mpv_set_property_async) set_property_async = nullptr;
    decltype(&::mpv_get_property_string) get_property_string = nullptr;
    decltype(&::mpv_observe_property) observe_property = nullptr;
    decltype(&::mpv_render_context_create) render_context_create = nullptr;
    decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback = nullptr;
    decltype(&::mpv_render_context_update) render_context_update = nullptr;
    decltype(&::mpv_render_context_render) render_context_render = nullptr;
    decltype(&::mpv_render_context_report_swap) render_context_report_swap = nullptr;
    decltype(&::mpv_render_context_free) render_context_free = nullptr;
};
