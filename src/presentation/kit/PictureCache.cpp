#include "presentation/kit/PictureCache.h"

#include "platform/core/DetachedTask.h"
#include "platform/core/OffThread.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <algorithm>

PictureCache::PictureCache(int kilobytes, QObject *parent) : QObject(parent), m_prepare(&coverImage), m_made(kilobytes)
{
}

PictureCache::~PictureCache()
{
    for (const Load &load : std::as_const(m_loading)) delete load.requester;
}

void PictureCache::setTarget(QSize size, qreal devicePixelRatio, Prepare prepare)
{
    if (!prepare) prepare = &coverImage;
    if (size == m_size && devicePixelRatio == m_ratio && prepare == m_prepare) return;
    m_size = size;
    m_ratio = devicePixelRatio;
    m_prepare = prepare;
    m_made.clear();
}

void PictureCache::clear() { m_made.clear(); }

PictureCache::State PictureCache::state(const QString &url) const
{
    if (url.isEmpty() || m_failed.contains(url)) return State::missing;
    if (m_made.contains(url)) return State::ready;
    return State::loading;
}

QPixmap PictureCache::want(const QString &url)
{
    if (url.isEmpty() || m_failed.contains(url)) return {};
    if (const QPixmap *hit = m_made.object(url)) return *hit;
    if (isWorking(url)) return {};
    if (!NetworkImageLoader::isLoadable(QUrl(url))) {
        m_failed.insert(url);
        return {};
    }
    // Pictures the loader holds but this size has not been made for (after a resize, or coming
    // back into view) are made off the UI thread like new ones.
    const QPixmap full = NetworkImageLoader::instance().cached(QUrl(url));
    if (!full.isNull()) {
        make(url, full);
        return {};
    }
    auto *requester = new QObject(this);
    const quint64 serial = ++m_serial;
    m_loading.insert(url, Load{requester, serial});
    noteBusy();
    DetachedTask::start(download(url, requester, serial));
    return {};
}

void PictureCache::cancelAllBut(const QSet<QString> &keep)
{
    bool changed = false;
    for (auto it = m_loading.begin(); it != m_loading.end();) {
        if (keep.contains(it.key())) {
            ++it;
            continue;
        }
        // The loader cancels a download once all who wanted it are gone.
        delete it->requester;
        it = m_loading.erase(it);
        changed = true;
    }
    if (changed) noteBusy();
}

QCoro::Task<> PictureCache::download(QString url, QObject *requester, quint64 serial)
{
    QPointer<PictureCache> self(this);
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(url), requester);
    if (!self) co_return;
    const auto it = m_loading.constFind(url);
    // Cancelled meanwhile (and perhaps asked for again): this answer is not the one wanted.
    if (it == m_loading.cend() || it->serial != serial) co_return;
    delete it->requester;
    m_loading.remove(url);
    noteBusy();
    if (picture.isNull()) {
        m_failed.insert(url);
        Q_EMIT ready(url);
        co_return;
    }
    // Made only while a tile shows it; a picture that scrolled away meanwhile waits in the
    // loader's memory.
    if (!m_shown || m_shown(url)) make(url, picture);
}

void PictureCache::make(const QString &url, const QPixmap &full)
{
    if (full.isNull() || m_making.contains(url) || m_size.isEmpty()) return;
    m_making.insert(url);
    noteBusy();
    DetachedTask::start(makeOffThread(url, full.toImage(), m_size, m_ratio, m_prepare));
}

QCoro::Task<> PictureCache::makeOffThread(QString url, QImage full, QSize size, qreal devicePixelRatio,
                                          Prepare prepare)
{
    QPointer<PictureCache> self(this);
    // Smooth scaling a server's poster takes milliseconds; a screenful of them arriving together
    // would hold the UI thread for a frame or more. The work is a named local: a temporary with
    // captures inside a co_await expression is not reliably kept alive by GCC 12.
    std::function<QImage()> work = [full = std::move(full), size, devicePixelRatio, prepare] {
        return prepare(full, size, devicePixelRatio);
    };
    QImage made = co_await OffThread::run<QImage>(std::move(work));
    if (!self) co_return;
    m_making.remove(url);
    noteBusy();
    // Made for a size the tiles no longer have: the next paint asks again.
    if (!made.isNull() && size == m_size && devicePixelRatio == m_ratio && prepare == m_prepare) {
        m_made.insert(url, QPixmap::fromImage(std::move(made)));
    }
    Q_EMIT ready(url);
}

void PictureCache::noteBusy()
{
    const bool busy = isBusy();
    if (busy == m_busy) return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}
