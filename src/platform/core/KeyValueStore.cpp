#include "platform/core/KeyValueStore.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Protector.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QThreadPool>
#include <QWaitCondition>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <qcoro/qcorofuture.h>

namespace {

// Backups are rewritten on one worker thread, so that syncing them never stalls the UI and
// the backup of a container always ends with its last save.
QThreadPool &backupPool()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

// Holds backup writes while a test keeps it closed.
struct BackupGate {
    QMutex mutex;
    QWaitCondition opened;
    bool paused = false;
};

BackupGate &backupGate()
{
    static BackupGate gate;
    return gate;
}

void waitWhileBackupsPaused()
{
    BackupGate &gate = backupGate();
    QMutexLocker lock(&gate.mutex);
    while (gate.paused) gate.opened.wait(&gate.mutex);
}

// The backup of one container, shared with the worker thread. Only the newest snapshot is worth
// writing: a save made while a backup is pending replaces it, so the backup trails the data file
// by the one write in progress at most, never by a queue of stale ones.
struct BackupSlot {
    QString containerName;
    QString path;
    QMutex mutex;
    std::optional<QByteArray> pending; // under mutex
    bool draining = false;             // under mutex: a drain job is queued or running
    std::atomic<int> written{0};
};

void drainBackups(const std::shared_ptr<BackupSlot> &slot)
{
    for (;;) {
        waitWhileBackupsPaused();
        QByteArray bytes;
        {
            QMutexLocker lock(&slot->mutex);
            if (!slot->pending) {
                slot->draining = false;
                return;
            }
            bytes = std::move(*slot->pending);
            slot->pending.reset();
        }
        QString error;
        if (AtomicFile::replace(slot->path, bytes, &error)) ++slot->written;
        else debugLog(QStringLiteral("Store %1: cannot write the backup %2: %3").arg(slot->containerName, slot->path, error));
    }
}

enum class Parsed { Object, Empty, Invalid };

// Parses text as the whole object of a container; UTF-8 is checked by the parser itself.
Parsed parseObject(const QByteArray &bytes, KeyValueStore::Json *out)
{
    if (bytes.isEmpty()) return Parsed::Empty;
    auto value = KeyValueStore::Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) return Parsed::Invalid;
    *out = std::move(value);
    return Parsed::Object;
}

QHash<QString, KeyValueStore *> &containers()
{
    static QHash<QString, KeyValueStore *> open;
    return open;
}

QString &folderOverride()
{
    static QString folder;
    return folder;
}

std::string keyOf(const QString &key) { return key.toStdString(); }

} // namespace

struct KeyValueStore::Private {
    QString name;
    QString dataPath;
    QString backupPath;
    Json content = Json::object();
    bool savePending = false;
    int saveCount = 0;
    std::shared_ptr<BackupSlot> backup = std::make_shared<BackupSlot>();
    // The drain job that writes the newest pending backup.
    QFuture<void> lastBackup;
};

KeyValueStore::KeyValueStore(const QString &name) : d(std::make_unique<Private>())
{
    d->name = name;
    const QString dir = folder();
    d->dataPath = QDir::toNativeSeparators(QDir(dir).filePath(name + QStringLiteral(".gs")));
    d->backupPath = QDir::toNativeSeparators(QDir(dir).filePath(name + QStringLiteral(".bak")));
    d->backup->containerName = name;
    d->backup->path = d->backupPath;
}

KeyValueStore::~KeyValueStore()
{
    if (d->savePending) saveNow();
    d->lastBackup.waitForFinished();
}

QString KeyValueStore::folder()
{
    const QString chosen = folderOverride();
    if (!chosen.isEmpty()) return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void KeyValueStore::setFolder(const QString &path) { folderOverride() = path; }

KeyValueStore *KeyValueStore::get(const QString &name) { return containers().value(name, nullptr); }

QCoro::Task<KeyValueStore *> KeyValueStore::open(const QString &name)
{
    if (KeyValueStore *known = get(name)) co_return known;
    Q_ASSERT_X(!name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')),
               "KeyValueStore::open", "container names are plain file names");

    static bool quitHooked = false;
    if (!quitHooked && QCoreApplication::instance()) {
        quitHooked = true;
        // Posted saves would be dropped with the event loop; write them before the process ends.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(), [] {
            for (KeyValueStore *store : std::as_const(containers()))
                if (store->d->savePending) store->saveNow();
            backupPool().waitForDone();
        });
    }

    auto *store = new KeyValueStore(name);
    containers().insert(name, store);
    store->load();
    co_return store;
}

void KeyValueStore::load()
{
    d->content = Json::object();
    QDir().mkpath(QFileInfo(d->dataPath).absolutePath());

    // Saves that a kill cut short leave their temporary files; they are never read, only removed.
    for (const QString &path : {d->dataPath, d->backupPath}) {
        const QStringList removed = AtomicFile::removeLeftovers(path);
        if (!removed.isEmpty())
            debugLog(QStringLiteral("Store %1: removed unfinished saves %2").arg(d->name, removed.join(QStringLiteral(", "))));
    }

    // No data file is a first run, read as an empty one.
    std::optional<QByteArray> bytes;
    QFile file(d->dataPath);
    if (!file.exists()) {
        bytes = QByteArray();
    } else if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) bytes.reset();
    }
    if (!bytes) debugLog(QStringLiteral("Store %1: cannot read %2: %3").arg(d->name, d->dataPath, file.errorString()));

    const Parsed data = bytes ? parseObject(*bytes, &d->content) : Parsed::Invalid;
    if (data == Parsed::Object) return;

    // An empty data file is what a first run leaves, but also what a crash during a save can
    // leave, so a usable backup is still preferred to an empty container.
    QFile backup(d->backupPath);
    QByteArray backupBytes;
    if (backup.exists()) {
        if (backup.open(QIODevice::ReadOnly)) backupBytes = backup.readAll();
        else debugLog(QStringLiteral("Store %1: cannot read the backup %2: %3").arg(d->name, d->backupPath, backup.errorString()));
    }
    Json restored = Json::object();
    const Parsed fromBackup = parseObject(backupBytes, &restored);
    d->content = std::move(restored);

    if (data == Parsed::Invalid || fromBackup != Parsed::Empty) {
        const QString what = data == Parsed::Empty ? QStringLiteral("empty") : QStringLiteral("damaged");
        const QString outcome = fromBackup == Parsed::Object ? QStringLiteral("restored from the backup")
                                                             : QStringLiteral("no usable backup, starting empty");
        debugLog(QStringLiteral("Store %1: data file %2, %3").arg(d->name, what, outcome));
    }
    scheduleSave();
}

QString KeyValueStore::name() const { return d->name; }
QString KeyValueStore::dataFilePath() const { return d->dataPath; }
QString KeyValueStore::backupFilePath() const { return d->backupPath; }

KeyValueStore::Json KeyValueStore::read(const QString &key) const
{
    const auto it = d->content.find(keyOf(key));
    return it == d->content.end() ? Json() : *it;
}

bool KeyValueStore::contains(const QString &key) const { return d->content.contains(keyOf(key)); }

std::optional<QString> KeyValueStore::readText(const QString &key) const
{
    const auto it = d->content.find(keyOf(key));
    if (it == d->content.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get_ref<const std::string &>());
}

void KeyValueStore::write(const QString &key, Json value)
{
    d->content[keyOf(key)] = std::move(value);
    scheduleSave();
}

void KeyValueStore::remove(const QString &key)
{
    d->content.erase(keyOf(key));
    scheduleSave();
}

const KeyValueStore::Json &KeyValueStore::content() const { return d->content; }

bool KeyValueStore::writeProtected(const QString &key, const QString &plain)
{
    QString error;
    const QString stored = Protector::protect(plain, &error);
    if (stored.isEmpty()) {
        // Never fall back to the plain text.
        debugLog(QStringLiteral("Store %1: cannot protect %2: %3").arg(d->name, key, error));
        return false;
    }
    write(key, stored.toStdString());
    return true;
}

std::optional<QString> KeyValueStore::readProtected(const QString &key) const
{
    const std::optional<QString> stored = readText(key);
    if (!stored || !Protector::isProtected(*stored)) return stored;
    return Protector::unprotect(*stored);
}

void KeyValueStore::scheduleSave()
{
    if (d->savePending) return;
    d->savePending = true;
    QMetaObject::invokeMethod(this, &KeyValueStore::saveNow, Qt::QueuedConnection);
}

void KeyValueStore::saveNow()
{
    // A posted save finds nothing to do when flush() has written it already.
    if (!d->savePending) return;
    d->savePending = false;

    const std::string text = d->content.dump(-1, ' ', false, Json::error_handler_t::replace);
    const QByteArray bytes(text.data(), qsizetype(text.size()));

    // Replaced whole, never rewritten in place: a kill leaves the previous save or this one.
    QString error;
    const bool written = AtomicFile::replace(d->dataPath, bytes, &error);
    if (written) ++d->saveCount;
    else debugLog(QStringLiteral("Store %1: cannot write %2: %3").arg(d->name, d->dataPath, error));

    // The backup follows even when the data file failed: it is then the newest copy on disk.
    bool startDrain = false;
    {
        QMutexLocker lock(&d->backup->mutex);
        d->backup->pending = bytes;
        startDrain = !d->backup->draining;
        d->backup->draining = true;
    }
    if (startDrain) d->lastBackup = QtConcurrent::run(&backupPool(), drainBackups, d->backup);
    if (written) Q_EMIT saved();
}

QCoro::Task<> KeyValueStore::flush()
{
    if (d->savePending) saveNow();
    const QFuture<void> backup = d->lastBackup;
    co_await backup;
}

int KeyValueStore::saveCount() const { return d->saveCount; }
int KeyValueStore::backupCount() const { return d->backup->written; }

void KeyValueStore::pauseBackupsForTests(bool paused)
{
    BackupGate &gate = backupGate();
    QMutexLocker lock(&gate.mutex);
    gate.paused = paused;
    if (!paused) gate.opened.wakeAll();
}

void KeyValueStore::closeAllForTests()
{
    const auto stores = containers();
    containers().clear();
    for (KeyValueStore *store : stores) delete store;
    backupPool().waitForDone();
}
