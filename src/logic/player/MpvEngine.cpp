#include "logic/player/MpvEngine.h"

#include "logic/player/MpvLibrary.h"
#include "logic/player/MpvRenderContext.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <clocale>
#include <deque>
#include <vector>

namespace {

QVariant toVariant(const mpv_node &node)
{
    switch (node.format) {
    case MPV_FORMAT_STRING:
    case MPV_FORMAT_OSD_STRING:
        return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG:
        return bool(node.u.flag);
    case MPV_FORMAT_INT64:
        return qint64(node.u.int64);
    case MPV_FORMAT_DOUBLE:
        return node.u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        for (int i = 0; i < node.u.list->num; ++i) list.append(toVariant(node.u.list->values[i]));
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; i < node.u.list->num; ++i)
            map.insert(QString::fromUtf8(node.u.list->keys[i]), toVariant(node.u.list->values[i]));
        return map;
    }
    default:
        return {};
    }
}

// An mpv_node tree of texts and maps; the builder owns its storage until it goes.
class NodeBuilder {
public:
    mpv_node build(const QVariant &value)
    {
        mpv_node node{};
        if (value.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            auto &values = m_values.emplace_back();
            auto &keys = m_keys.emplace_back();
            values.reserve(size_t(map.size()));
            keys.reserve(size_t(map.size()));
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                keys.push_back(text(it.key().toUtf8()));
                values.push_back(build(it.value()));
            }
            mpv_node_list &list = m_lists.emplace_back();
            list.num = int(values.size());
            list.values = values.data();
            list.keys = keys.data();
            node.format = MPV_FORMAT_NODE_MAP;
            node.u.list = &list;
            return node;
        }
        node.format = MPV_FORMAT_STRING;
        node.u.string = text(value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8());
        return node;
    }

private:
    char *text(const QByteArray &bytes) { return m_texts.emplace_back(bytes).data(); }

    // Deques: growing them moves no element, so the pointers handed out stay valid.
    std::deque<QByteArray> m_texts;
    std::deque<std::vector<mpv_node>> m_values;
    std::deque<std::vector<char *>> m_keys;
    std::deque<mpv_node_list> m_lists;
};

// Every script the engine would start, by the option that turns it off.
bool runsScripts(const MpvProfile &profile)
{
    for (const char *option : {"ytdl", "osc", "load-scripts", "load-stats-overlay", "load-osd-console", "load-auto-profiles"})
        if (profile.value(option) != "no") return true;
    return false;
}

} // namespace

MpvEngine::Started MpvEngine::start(const MpvProfile &profile, bool softwareContext)
{
    Started out;
    out.mpv = MpvLibrary::acquire(&out.error);
    if (!out.mpv) return out;
    // A script's thread runs on in the library for a moment after the engine has gone.
    if (runsScripts(profile)) MpvLibrary::pin();
    out.handle = out.mpv->create();
    if (!out.handle) {
        out.error = QStringLiteral("libmpv could not make an engine");
        out.mpv = nullptr;
        MpvLibrary::release();
        return out;
    }
    for (const auto &[name, value] : profile.options())
        if (out.mpv->set_option_string(out.handle, name.constData(), value.constData()) < 0) out.refused.append(name);
    if (const int code = out.mpv->initialize(out.handle); code < 0) {
        out.error = QStringLiteral("libmpv could not start an engine: ") + QString::fromUtf8(out.mpv->error_string(code));
        out.mpv->terminate_destroy(out.handle);
        out.handle = nullptr;
        out.mpv = nullptr;
        MpvLibrary::release();
        return out;
    }
    // Explicitly none: every line would name the stream address, password included.
    out.mpv->request_log_messages(out.handle, "no");
    if (softwareContext) {
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        // Refused, the surface makes its own as without one.
        if (out.mpv->render_context_create(&out.softwareContext, out.handle, params) < 0) out.softwareContext = nullptr;
    }
    return out;
}

MpvEngine::MpvEngine(const MpvProfile &profile, QObject *parent)
    // libmpv refuses to start unless numbers are read the C way; the toolkit sets the user's
    // locale when the application object is made, so this is repeated for every engine.
    : MpvEngine((std::setlocale(LC_NUMERIC, "C"), start(profile)), parent)
{
}

MpvEngine::MpvEngine(Started started, QObject *parent)
    : QObject(parent), m_mpv(started.mpv), m_handle(started.handle), m_error(std::move(started.error)),
      m_refused(std::move(started.refused)), m_readyContext(started.softwareContext)
{
    if (m_handle) m_mpv->set_wakeup_callback(m_handle, &MpvEngine::onWakeup, this);
}

MpvEngine::~MpvEngine()
{
    terminate();
}

void MpvEngine::onWakeup(void *self)
{
    // Called on one of mpv's threads: only hand over to the owner's thread.
    auto *engine = static_cast<MpvEngine *>(self);
    if (engine->m_drainQueued.exchange(true)) return;
    QMetaObject::invokeMethod(engine, &MpvEngine::drain, Qt::QueuedConnection);
}

void MpvEngine::drain()
{
    m_drainQueued = false;
    const QPointer<MpvEngine> alive(this);
    // A listener reached through a signal may terminate or delete the engine.
    while (alive && m_handle) {
        mpv_event *event = m_mpv->wait_event(m_handle, 0);
        if (!event || event->event_id == MPV_EVENT_NONE) break;
        dispatch(*event);
    }
}

void MpvEngine::dispatch(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY: {
        const AsyncResult result = m_pending.take(event.reply_userdata);
        result.complete(event.error);
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        QVariant value;
        if (property->format == MPV_FORMAT_NODE) value = toVariant(*static_cast<const mpv_node *>(property->data));
        Q_EMIT propertyChanged(QByteArray(property->name), value);
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        Q_EMIT fileLoaded();
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        Q_EMIT fileEnded(int(end->reason), end->error);
        break;
    }
    default:
        break;
    }
}

AsyncResult MpvEngine::track(quint64 id, int submitted)
{
    if (submitted < 0) return AsyncResult::done(submitted);
    AsyncResult result = AsyncResult::pending();
    m_pending.insert(id, result);
    return result;
}

AsyncResult MpvEngine::command(const QByteArrayList &args)
{
    if (!m_handle || args.isEmpty()) return AsyncResult::done(MPV_ERROR_UNINITIALIZED);
    std::vector<const char *> argv;
    argv.reserve(args.size() + 1);
    for (const QByteArray &arg : args) argv.push_back(arg.constData());
    argv.push_back(nullptr);
    const quint64 id = ++m_nextId;
    return track(id, m_mpv->command_async(m_handle, id, argv.data()));
}

AsyncResult MpvEngine::command(const QVariantMap &named)
{
    if (!m_handle || !named.contains(QStringLiteral("name"))) return AsyncResult::done(MPV_ERROR_UNINITIALIZED);
    NodeBuilder builder;
    mpv_node node = builder.build(named);
    const quint64 id = ++m_nextId;
    // mpv copies the arguments before this returns.
    return track(id, m_mpv->command_node_async(m_handle, id, &node));
}

AsyncResult MpvEngine::setProperty(const QByteArray &name, const QByteArray &value)
{
    if (!m_handle) return AsyncResult::done(MPV_ERROR_UNINITIALIZED);
    const char *text = value.constData();
    const quint64 id = ++m_nextId;
    return track(id, m_mpv->set_property_async(m_handle, id, name.constData(), MPV_FORMAT_STRING, &text));
}

QByteArray MpvEngine::propertyText(const QByteArray &name) const
{
    if (!m_handle) return {};
    char *text = m_mpv->get_property_string(m_handle, name.constData());
    if (!text) return {};
    QByteArray out(text);
    m_mpv->free(text);
    return out;
}

void MpvEngine::observe(const QByteArray &name)
{
    if (m_handle) m_mpv->observe_property(m_handle, 0, name.constData(), MPV_FORMAT_NODE);
}

void MpvEngine::terminate()
{
    if (!m_handle) return;
    Q_EMIT aboutToTerminate();
    // A render context that could not free itself in time (no surface left to do it).
    if (m_renderContext) m_renderContext->release();
    // Every render context goes before its core.
    if (m_readyContext) m_mpv->render_context_free(std::exchange(m_readyContext, nullptr));
    m_mpv->set_wakeup_callback(m_handle, nullptr, nullptr);
    // The core's end waits for its threads (picture and sound outputs, demuxer) to stop: 2-17 ms
    // for a file over loopback here, more for a stream. While the application runs that happens
    // on a worker thread; the application object waits for the pool before it goes, and once it
    // is going the end happens here.
    const auto end = [mpv = std::exchange(m_mpv, nullptr), handle = std::exchange(m_handle, nullptr)] {
        mpv->terminate_destroy(handle);
        // Its threads' freed buffers stay with the process for the next engine: handing them back
        // to the system after every engine (malloc_trim) made the next open touch all of its
        // memory afresh, a page fault per page, and cost more than the whole open of a kept engine.
        // The library's unloading hands them back instead.
        MpvLibrary::release();
    };
    if (QCoreApplication::instance() && !QCoreApplication::closingDown())
        QThreadPool::globalInstance()->start(end);
    else
        end();
    const auto pending = std::exchange(m_pending, {});
    for (const AsyncResult &result : pending) result.complete(MPV_ERROR_UNINITIALIZED);
}
