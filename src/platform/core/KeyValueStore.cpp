#include "platform/core/KeyValueStore.h"

#include "platform/core/DebugLog.h"
#include "platform/core/Protector.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The data file, held open read-write for the life of the container. Each save replaces its
// whole content in place under an exclusive lock.
class DataFile final {
public:
    DataFile() = default;
    DataFile(const DataFile &) = delete;
    DataFile &operator=(const DataFile &) = delete;
    ~DataFile() { close(); }

    bool isOpen() const;
    bool open(const QString &path, QString *error);
    void close();
    std::optional<QByteArray> readAll(QString *error);
    bool replaceContent(const QByteArray &bytes, QString *error);

private:
#ifdef Q_OS_WIN
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#else
    int m_fd = -1;
#endif
};

#ifdef Q_OS_WIN

QString lastErrorText()
{
    return qt_error_string(int(GetLastError()));
}

bool DataFile::isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

bool DataFile::open(const QString &path, QString *error)
{
    const QString native = QDir::toNativeSeparators(path);
    m_handle = CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) {
        *error = lastErrorText();
        return false;
    }
    return true;
}

void DataFile::close()
{
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
}

std::optional<QByteArray> DataFile::readAll(QString *error)
{
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(m_handle, start, nullptr, FILE_BEGIN)) {
        *error = lastErrorText();
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(m_handle, buffer, DWORD(sizeof buffer), &got, nullptr)) {
            *error = lastErrorText();
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer, qsizetype(got));
    }
    return bytes;
}

bool DataFile::replaceContent(const QByteArray &bytes, QString *error)
{
    OVERLAPPED whole{};
    if (!LockFileEx(m_handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        *error = lastErrorText();
        return false;
    }
    bool ok = true;
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(m_handle, start, nullptr, FILE_BEGIN)) ok = false;
    qsizetype written = 0;
    while (ok && written < bytes.size()) {
        DWORD done = 0;
        const DWORD chunk = DWORD(qMin<qsizetype>(bytes.size() - written, 1 << 20));
        if (!WriteFile(m_handle, bytes.constData() + written, chunk, &done, nullptr) || done == 0) ok = false;
        written += qsizetype(done);
    }
    if (ok && !SetEndOfFile(m_handle)) ok = false;
    if (!ok) *error = lastErrorText();
    OVERLAPPED unlock{};
    UnlockFileEx(m_handle, 0, MAXDWORD, MAXDWORD, &unlock);
    return ok;
}

#else

QString errnoText()
{
    const int code = errno;
    return qt_error_string(code);
}

bool DataFile::isOpen() const { return m_fd >= 0; }

bool DataFile::open(const QString &path, QString *error)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (m_fd < 0) {
        *error = errnoText();
        return false;
    }
    return true;
}

void DataFile::close()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

std::optional<QByteArray> DataFile::readAll(QString *error)
{
    if (::lseek(m_fd, 0, SEEK_SET) < 0) {
        *error = errnoText();
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = errnoText();
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer, qsizetype(got));
    }
    return bytes;
}

bool DataFile::replaceContent(const QByteArray &bytes, QString *error)
{
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            *error = errnoText();
            return false;
        }
    }
    bool ok = ::lseek(m_fd, 0, SEEK_SET) == 0;
    qsizetype written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else written += n;
    }
    if (ok && ::ftruncate(m_fd, off_t(bytes.size())) != 0) ok = false;
    if (!ok) *error = errnoText();
    ::flock(m_fd, LOCK_UN);
    return ok;
}

#endif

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

void writeBackupFile(const QString &path, const QString &containerName, const QByteArray &bytes)
{
    // Written beside and renamed over, so that a crash mid-write keeps the previous backup.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ok = file.write(bytes) == bytes.size() && file.commit();
    }
    if (!ok)
        debugLog(QStringLiteral("Store %1: cannot write the backup %2: %3").arg(containerName, path, file.errorString()));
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
    DataFile dataFile;
    bool savePending = false;
    int saveCount = 0;
    QFuture<void> lastBackup;
};

KeyValueStore::KeyValueStore(const QString &name) : d(std::make_unique<Private>())
{
    d->name = name;
    const QString dir = folder();
    d->dataPath = QDir::toNativeSeparators(QDir(dir).filePath(name + QStringLiteral(".gs")));
    d->backupPath = QDir::toNativeSeparators(QDir(dir).filePath(name + QStringLiteral(".bak")));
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

    QString error;
    std::optional<QByteArray> bytes;
    if (d->dataFile.open(d->dataPath, &error)) bytes = d->dataFile.readAll(&error);
    if (!bytes) debugLog(QStringLiteral("Store %1: cannot read %2: %3").arg(d->name, d->dataPath, error));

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

    QString error;
    bool written = false;
    if (!d->dataFile.isOpen() && !d->dataFile.open(d->dataPath, &error)) {
        debugLog(QStringLiteral("Store %1: cannot open %2: %3").arg(d->name, d->dataPath, error));
    } else if (!d->dataFile.replaceContent(bytes, &error)) {
        debugLog(QStringLiteral("Store %1: cannot write %2: %3").arg(d->name, d->dataPath, error));
    } else {
        ++d->saveCount;
        written = true;
    }
    // The backup follows even when the data file failed: it is then the newest copy on disk.
    d->lastBackup = QtConcurrent::run(&backupPool(), writeBackupFile, d->backupPath, d->name, bytes);
    if (written) Q_EMIT saved();
}

QCoro::Task<> KeyValueStore::flush()
{
    if (d->savePending) saveNow();
    const QFuture<void> backup = d->lastBackup;
    co_await backup;
}

int KeyValueStore::saveCount() const { return d->saveCount; }

void KeyValueStore::closeAllForTests()
{
    const auto stores = containers();
    containers().clear();
    for (KeyValueStore *store : stores) delete store;
    backupPool().waitForDone();
}
