#include "presentation/widgets/PixmapMemory.h"

#include <QImage>
#include <QThreadPool>
#include <algorithm>

namespace {
// A thread of its own: behind the decoding on the shared pool, a scroll's released pictures
// would wait, and pile up, while a loaded machine decodes the next ones.
QThreadPool &releasePool()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}
} // namespace

int PixmapMemory::costOf(const QPixmap &pixmap)
{
    return std::max(1, int(qint64(pixmap.width()) * pixmap.height() * 4 / 1024));
}

const QPixmap *PixmapMemory::object(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend()) return nullptr;
    m_uses.splice(m_uses.begin(), m_uses, it->use);
    return &it->pixmap;
}

void PixmapMemory::insert(const QString &key, const QPixmap &pixmap)
{
    if (const auto it = m_entries.find(key); it != m_entries.end()) drop(it);
    const int cost = costOf(pixmap);
    if (!pixmap.isNull() && cost <= m_max) {
        while (m_total + cost > m_max && !m_uses.empty()) drop(m_entries.find(m_uses.back()));
        m_uses.push_front(key);
        m_entries.insert(key, Entry{pixmap, cost, m_uses.begin()});
        m_total += cost;
    }
    release();
}

void PixmapMemory::clear()
{
    while (!m_uses.empty()) drop(m_entries.find(m_uses.back()));
    release();
}

void PixmapMemory::drop(QHash<QString, Entry>::iterator it)
{
    // A raster pixmap's image shares its pixels: once the pixmap goes, the image holds the last
    // reference (unless a view still shows the picture), and that is freed off this thread.
    m_released.append(it->pixmap.toImage());
    m_total -= it->cost;
    m_uses.erase(it->use);
    m_entries.erase(it);
}

void PixmapMemory::release()
{
    if (m_released.isEmpty()) return;
    releasePool().start([images = std::move(m_released)]() mutable {
        const QList<QImage> freed = std::move(images);
        Q_UNUSED(freed);
    });
    m_released.clear();
}
