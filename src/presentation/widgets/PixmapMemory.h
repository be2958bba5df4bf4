#pragma once
#include <QHash>
#include <QPixmap>
#include <QString>
#include <list>

// Pictures kept by address, bounded by their size in kilobytes, the least recently used going
// first. What it lets go of is freed on a thread of its own: a poster is a mapping of its own
// (ProcessMemory), and unmapping one on the UI thread costs a TLB flush on every core, which
// a grid paid at every new poster while scrolling.
class PixmapMemory final {
public:
    explicit PixmapMemory(int maxKilobytes) : m_max(maxKilobytes) {}
    // Frees what it holds in place: it may go with the application, after the thread pool.
    ~PixmapMemory() = default;
    PixmapMemory(const PixmapMemory &) = delete;
    PixmapMemory &operator=(const PixmapMemory &) = delete;

    // The picture, now the most recently used; null when not held.
    const QPixmap *object(const QString &key) const;
    bool contains(const QString &key) const { return m_entries.contains(key); }
    // Keeps the picture (one larger than the whole bound is not kept), letting go of the least
    // recently used ones until it fits.
    void insert(const QString &key, const QPixmap &pixmap);
    void clear();

    int count() const { return int(m_entries.size()); }
    int totalCost() const { return m_total; }
    int maxCost() const { return m_max; }
    static int costOf(const QPixmap &pixmap);

private:
    struct Entry {
        QPixmap pixmap;
        int cost = 0;
        std::list<QString>::iterator use;
    };
    void drop(QHash<QString, Entry>::iterator it);
    void release();

    int m_max;
    int m_total = 0;
    QHash<QString, Entry> m_entries;
    // Most recently used first.
    mutable std::list<QString> m_uses;
    QList<QImage> m_released;
};
