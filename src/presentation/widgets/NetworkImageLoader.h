#pragma once
#include <QCache>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QUrl>
#include <memory>

#include <qcoro/qcorotask.h>

class ResultSlot;

// The one loader of network pictures: an in-memory cache over a disk cache (the cache folder's
// "images", one file per address named by its SHA-256), http and https only. Concurrent loads of
// one address share one download. Views await load() and check a QPointer to themselves after it.
class NetworkImageLoader final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMemoryKilobytes = 100 * 1024;

    static NetworkImageLoader &instance();

    // The picture at `url`; a null pixmap when the address is not http(s), the download fails or
    // its bytes are not a picture.
    QCoro::Task<QPixmap> load(QUrl url);
    // The picture when it is already in memory; a null pixmap otherwise. Never loads.
    QPixmap cached(const QUrl &url) const;

    static bool isLoadable(const QUrl &url);
    static QString cacheKey(const QUrl &url);
    // Folder of the disk cache (read afresh, so tests' own cache folders apply).
    static QString diskCacheFolder();
    static QString diskCachePath(const QUrl &url);

    void clearMemoryCache();
    int downloadsInFlight() const { return int(m_pending.size()); }

private:
    NetworkImageLoader() = default;
    QCoro::Task<QPixmap> fetch(QUrl url);

    QCache<QString, QPixmap> m_memory{kMemoryKilobytes};
    QHash<QString, std::shared_ptr<ResultSlot>> m_pending;
};
