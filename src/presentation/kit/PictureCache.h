#pragma once
#include "presentation/widgets/PixmapMemory.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QString>
#include <functional>

#include <qcoro/qcorotask.h>

class QImage;

// The pictures a tile view shows, made for its tiles: downloaded through the shared network image
// loader (which keeps the full pictures in its own bounded memory), made for the tile size on the
// thread pool, and kept in a cache bounded by size. A view asks only for the tiles it draws;
// a download that no drawn tile wants any more is cancelled with its requester.
class PictureCache final : public QObject {
    Q_OBJECT
public:
    enum class State { ready, loading, missing };
    // Makes a tile's picture from the full one. Runs on the thread pool: it may touch nothing
    // but its arguments.
    using Prepare = QImage (*)(const QImage &full, QSize size, qreal devicePixelRatio);
    // A few screenfuls of pictures made for tiles.
    static constexpr int kDefaultKilobytes = 24 * 1024;

    explicit PictureCache(int kilobytes = kDefaultKilobytes, QObject *parent = nullptr);
    ~PictureCache() override;

    // The size pictures are made for and how; a change drops the pictures made for the old one.
    void setTarget(QSize size, qreal devicePixelRatio, Prepare prepare);
    // Tells whether a tile in view shows an address: only those are made once downloaded.
    void setShown(std::function<bool(const QString &)> shown) { m_shown = std::move(shown); }

    // The picture made for the tiles, or null; a missing one is made from the loader's memory or
    // downloaded, and ready() tells when it is there.
    QPixmap want(const QString &url);
    State state(const QString &url) const;
    // Whether the address is downloading or being made.
    bool isWorking(const QString &url) const { return m_loading.contains(url) || m_making.contains(url); }
    bool isBusy() const { return !m_loading.isEmpty() || !m_making.isEmpty(); }
    // Cancels the downloads of addresses `keep` does not hold.
    void cancelAllBut(const QSet<QString> &keep);
    void clear();

    // What it holds now.
    int count() const { return int(m_made.count()); }
    int heldKilobytes() const { return int(m_made.totalCost()); }
    int maxKilobytes() const { return int(m_made.maxCost()); }
    int downloads() const { return int(m_loading.size()); }

Q_SIGNALS:
    // The address's picture is made, or has failed: its tiles repaint.
    void ready(const QString &url);
    void busyChanged(bool busy);

private:
    struct Load {
        QObject *requester = nullptr;
        quint64 serial = 0;
    };
    void make(const QString &url, const QPixmap &full);
    QCoro::Task<> makeOffThread(QString url, QImage full, QSize size, qreal devicePixelRatio, Prepare prepare);
    QCoro::Task<> download(QString url, QObject *requester, quint64 serial);
    void noteBusy();

    QSize m_size;
    qreal m_ratio = 1;
    Prepare m_prepare = nullptr;
    std::function<bool(const QString &)> m_shown;
    PixmapMemory m_made;
    QHash<QString, Load> m_loading;
    QSet<QString> m_making;
    QSet<QString> m_failed;
    quint64 m_serial = 0;
    bool m_busy = false;
};
