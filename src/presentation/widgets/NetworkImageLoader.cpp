#include "presentation/widgets/NetworkImageLoader.h"

#include "platform/core/DebugLog.h"
#include "platform/core/HttpClient.h"
#include "platform/core/OffThread.h"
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

namespace {
// How far from its end a picture's closing mark may sit (some writers pad after it).
constexpr qsizetype kEndSlack = 64;

// A JPEG, PNG or WebP file cut short may still decode, as a partly grey picture; these formats
// say where they end, so only files that reach their end count. Other formats are left to the
// decoder.
bool isWhole(const QByteArray &bytes)
{
    const QByteArray tail = bytes.right(kEndSlack);
    if (bytes.startsWith("\xFF\xD8")) return tail.contains("\xFF\xD9");
    if (bytes.startsWith("\x89PNG")) return tail.contains("IEND");
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") {
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + 4);
        const qint64 size = qint64(p[0]) | qint64(p[1]) << 8 | qint64(p[2]) << 16 | qint64(p[3]) << 24;
        return bytes.size() >= size + 8;
    }
    return true;
}

QImage decode(const QByteArray &bytes)
{
    if (bytes.isEmpty() || !isWhole(bytes)) return {};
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
} // namespace

NetworkImageLoader &NetworkImageLoader::instance()
{
    static NetworkImageLoader *loader = new NetworkImageLoader();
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

QCoro::Task<QPixmap> NetworkImageLoader::load(QUrl url, QObject *requester)
{
    if (!isLoadable(url)) co_return QPixmap();
    const QString key = cacheKey(url);
    if (const QPixmap *hit = m_memory.object(key)) co_return *hit;

    // A load of the same address already under way: wait for its result instead of a second one.
    if (auto it = m_pending.find(key); it != m_pending.end()) {
        want(*it, key, requester);
        const std::shared_ptr<ResultSlot> slot = it->slot;
        const QVariant result = co_await ResultSlot::await(slot);
        co_return result.value<QPixmap>();
    }

    Pending &pending = m_pending[key];
    pending.slot = std::make_shared<ResultSlot>();
    pending.interest = new QObject(this);
    want(pending, key, requester);
    const std::shared_ptr<ResultSlot> slot = pending.slot;
    const QPixmap pixmap = co_await fetch(url, pending.interest);
    if (!pixmap.isNull()) m_memory.insert(key, pixmap);
    if (auto it = m_pending.find(key); it != m_pending.end() && it->slot == slot) {
        delete it->interest;
        m_pending.erase(it);
    }
    slot->deliver(QVariant::fromValue(pixmap));
    co_return pixmap;
}

void NetworkImageLoader::want(Pending &pending, const QString &key, QObject *requester)
{
    if (!requester) {
        pending.anonymous = true;
        return;
    }
    if (pending.requesters.contains(requester)) return;
    pending.requesters.append(requester);
    // Ends with the download (the interest), so a requester outliving it leaves nothing behind.
    connect(requester, &QObject::destroyed, pending.interest, [this, key, requester] { forget(key, requester); });
}

void NetworkImageLoader::forget(const QString &key, QObject *requester)
{
    auto it = m_pending.find(key);
    if (it == m_pending.end()) return;
    it->requesters.removeAll(requester);
    if (it->anonymous || !it->requesters.isEmpty()) return;
    // Nobody shows it any more: the HTTP layer drops the download, whose waiters get a null
    // picture, and a later load of the address starts afresh. Deleted later: this runs inside
    // one of the interest's own connections.
    QObject *interest = it->interest;
    m_pending.erase(it);
    interest->deleteLater();
}

QCoro::Task<QPixmap> NetworkImageLoader::fetch(QUrl url, QPointer<QObject> interest)
{
    const QString path = diskCachePath(url);
    // The work is a named local: a temporary with captures inside a co_await expression is not
    // reliably kept alive by GCC 12.
    std::function<QImage()> readDisk = [path] { return readDiskCopy(path); };
    QImage image = co_await OffThread::run<QImage>(std::move(readDisk));
    if (!image.isNull()) co_return QPixmap::fromImage(std::move(image));
    if (!interest) co_return QPixmap();

    HttpRequest request;
    request.url = url;
    request.lane = HttpRequest::Lane::Pictures;
    request.maxBodyBytes = kMaxPictureBytes;
    request.cancelWith = interest;
    const HttpResponse response = co_await HttpClient::send(request);
    if (!interest) co_return QPixmap(); // cancelled: nobody to tell
    // The address is logged without its user part; DebugLog removes the query.
    const QString where = url.toString(QUrl::RemoveUserInfo);
    if (!response.isSuccess()) {
        debugLog(QStringLiteral("Image load failed: %1: %2").arg(where, response.errorText()));
        co_return QPixmap();
    }
    const QByteArray body = response.body;
    std::function<QImage()> decodeBody = [body, path] { return decodeAndStore(body, path); };
    image = co_await OffThread::run<QImage>(std::move(decodeBody));
    if (image.isNull()) {
        debugLog(QStringLiteral("Image load failed: %1: not a picture").arg(where));
        co_return QPixmap();
    }
    co_return QPixmap::fromImage(std::move(image));
}
