#pragma once
#include "presentation/widgets/PixmapMemory.h"

#include <QHash>
#include <QObject>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

#include <qcoro/qcorotask.h>

class ResultSlot;

// The one loader of network pictures: an in-memory cache over a disk cache (the cache folder's
// "images", one file per address named by its SHA-256), http and https only. Concurrent loads of
// one address share one download. Views await load() and check a QPointer to themselves after it.
// Downloads go over the HTTP layer's picture lane, so they never hold up API calls, and a download
// whose requesters are all destroyed is cancelled.
class NetworkImageLoader final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMemoryKilobytes = 64 * 1024;
    // Plenty for a poster, a banner or a game card; a larger body is refused as it arrives.
    static constexpr qint64 kMaxPictureBytes = qint64(8) * 1024 * 1024;

    static NetworkImageLoader &instance();

    // The picture at `url`; a null pixmap when the address is not http(s), the download fails or
    // is cancelled, or its bytes are not a picture. The download is wanted while `requester` (the
    // view that shows it) lives; without one it runs to its end.
    QCoro::Task<QPixmap> load(QUrl url, QObject *requester);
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
    // One download under way and who still wants it. `interest` is the download's owner in the
    // HTTP layer: deleting it cancels the download.
    struct Pending {
        std::shared_ptr<ResultSlot> slot;
        QObject *interest = nullptr;
        QList<QObject *> requesters;
        bool anonymous = false;
    };

    NetworkImageLoader() = default;
    QCoro::Task<QPixmap> fetch(QUrl url, QPointer<QObject> interest);
    void want(Pending &pending, const QString &key, QObject *requester);
    void forget(const QString &key, QObject *requester);

    PixmapMemory m_memory{kMemoryKilobytes};
    QHash<QString, Pending> m_pending;
};
