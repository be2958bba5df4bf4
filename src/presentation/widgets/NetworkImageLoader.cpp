#include "presentation/widgets/NetworkImageLoader.h"

#include "platform/core/DebugLog.h"
#include "platform/core/HttpClient.h"
#include "platform/ui/ResultSlot.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
QImage decode(const QByteArray &bytes)
{
    if (bytes.isEmpty()) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // QImageReader keeps Qt's allocation limit, so a hostile header cannot claim gigabytes.
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    return image;
}

// Runs on the thread pool: reads and decodes the disk copy, dropping one that no longer decodes.
QImage readDiskCopy(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QImage image = decode(file.readAll());
    file.close();
    if (image.isNull()) QFile::remove(path);
    return image;
}

// Runs on the thread pool: decodes downloaded bytes and keeps them on disk only when they decode.
QImage decodeAndStore(const QByteArray &bytes, const QString &path)
{
    QImage image = decode(bytes);
    if (image.isNull()) return image;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return image;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) file.commit();
    return image;
}

int costOf(const QPixmap &pixmap)
{
    return std::max(1, int(qint64(pixmap.width()) * pixmap.height() * 4 / 1024));
}
} // namespace

NetworkImageLoader &NetworkImageLoader::instance()
{
    static NetworkImageLoader *loader = [] {
#ifdef __GLIBC__
        // Pictures are decoded on pool threads, half a megabyte and more each. glibc raises its
        // mapping threshold after the first large free, and from then on they land in the pool
        // threads' heaps, whose holes later pictures do not fit: the process grew with every
        // screen of posters. Kept above the threshold, each picture is a mapping of its own that
        // goes back whole when it is freed.
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
        return new NetworkImageLoader();
    }();
    return *loader;
}

bool NetworkImageLoader::isLoadable(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString NetworkImageLoader::cacheKey(const QUrl &url)
{
    return QString::fromLatin1(url.toEncoded());
}

QString NetworkImageLoader::diskCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

QString NetworkImageLoader::diskCachePath(const QUrl &url)
{
    const QByteArray hash = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex();
    return diskCacheFolder() + QLatin1Char('/') + QString::fromLatin1(hash);
}

QPixmap NetworkImageLoader::cached(const QUrl &url) const
{
    if (!isLoadable(url)) return {};
    if (const QPixmap *hit = m_memory.object(cacheKey(url))) return *hit;
    return {};
}

void NetworkImageLoader::clearMemoryCache()
{
    m_memory.clear();
}

QCoro::Task<QPixmap> NetworkImageLoader::load(QUrl url)
{
    if (!isLoadable(url)) co_return QPixmap();
    const QString key = cacheKey(url);
    if (const QPixmap *hit = m_memory.object(key)) co_return *hit;

    // A load of the same address already under way: wait for its result instead of a second one.
    if (auto pending = m_pending.value(key)) {
        const QVariant result = co_await ResultSlot::await(pending);
        co_return result.value<QPixmap>();
    }

    auto slot = std::make_shared<ResultSlot>();
    m_pending.insert(key, slot);
    const QPixmap pixmap = co_await fetch(url);
    if (!pixmap.isNull()) m_memory.insert(key, new QPixmap(pixmap), costOf(pixmap));
    m_pending.remove(key);
    slot->deliver(QVariant::fromValue(pixmap));
    co_return pixmap;
}

QCoro::Task<QPixmap> NetworkImageLoader::fetch(QUrl url)
{
    const QString path = diskCachePath(url);
    // The work is a named local: a temporary with captures inside a co_await expression is not
    // reliably kept alive by GCC 12.
    std::function<QImage()> readDisk = [path] { return readDiskCopy(path); };
    QImage image = co_await HttpClient::decodeOffThread<QImage>(std::move(readDisk));
    if (!image.isNull()) co_return QPixmap::fromImage(std::move(image));

    HttpRequest request;
    request.url = url;
    const HttpResponse response = co_await HttpClient::send(request);
    // The address is logged without its user part; DebugLog removes the query.
    const QString where = url.toString(QUrl::RemoveUserInfo);
    if (!response.isSuccess()) {
        debugLog(QStringLiteral("Image load failed: %1: %2").arg(where, response.errorText()));
        co_return QPixmap();
    }
    const QByteArray body = response.body;
    std::function<QImage()> decodeBody = [body, path] { return decodeAndStore(body, path); };
    image = co_await HttpClient::decodeOffThread<QImage>(std::move(decodeBody));
    if (image.isNull()) {
        debugLog(QStringLiteral("Image load failed: %1: not a picture").arg(where));
        co_return QPixmap();
    }
    co_return QPixmap::fromImage(std::move(image));
}
