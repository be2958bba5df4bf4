#include "platform/core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The same form as the temporary files QSaveFile and QTemporaryFile leave, so that their
// leftovers from earlier versions are recognised as well.
constexpr int kSuffixLength = 6;
const char kSuffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

QString temporaryPath(const QString &path)
{
    QString suffix(kSuffixLength, Qt::Uninitialized);
    for (QChar &c : suffix)
        c = QLatin1Char(kSuffixLetters[QRandomGenerator::global()->bounded(int(sizeof kSuffixLetters) - 1)]);
    return path + QLatin1Char('.') + suffix;
}

// Attempts at finding a free temporary name before giving up.
constexpr int kNameAttempts = 64;

#ifdef Q_OS_WIN

const wchar_t *wide(const QString &text) { return reinterpret_cast<const wchar_t *>(text.utf16()); }

bool replaceOnce(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString target = QDir::toNativeSeparators(path);
    QString temp;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kNameAttempts && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temp = QDir::toNativeSeparators(temporaryPath(path));
        handle = CreateFileW(wide(temp), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (handle == INVALID_HANDLE_VALUE) {
        *error = qt_error_string(int(GetLastError()));
        return false;
    }

    bool ok = true;
    qsizetype written = 0;
    while (ok && written < bytes.size()) {
        DWORD done = 0;
        const DWORD chunk = DWORD(qMin<qsizetype>(bytes.size() - written, 1 << 20));
        ok = WriteFile(handle, bytes.constData() + written, chunk, &done, nullptr) && done > 0;
        written += qsizetype(done);
    }
    ok = ok && FlushFileBuffers(handle);
    if (!ok) *error = qt_error_string(int(GetLastError()));
    CloseHandle(handle);

    // Set once the old file may be gone: the new one is then the only copy and must stay.
    bool onlyCopy = false;
    if (ok && !ReplaceFileW(wide(target), wide(temp), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        const DWORD failure = GetLastError();
        // ReplaceFileW needs a file to replace; the first save moves the new file into place.
        // When it could not move the new file in, the old one may already be gone (deleted, or
        // set aside under another name) with the new one still under its temporary name: as its
        // documentation advises, that one is moved into place.
        onlyCopy = failure == ERROR_UNABLE_TO_MOVE_REPLACEMENT || failure == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
        if (failure == ERROR_FILE_NOT_FOUND || onlyCopy)
            ok = MoveFileExW(wide(temp), wide(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        else
            ok = false;
        if (!ok) *error = qt_error_string(int(GetLastError()));
    }
    // A new file that could not be moved in is kept where the old one is gone: deleting it would
    // lose the content of both.
    if (!ok && !(onlyCopy && GetFileAttributesW(wide(target)) == INVALID_FILE_ATTRIBUTES)) DeleteFileW(wide(temp));
    return ok;
}

#else

bool replaceOnce(const QString &path, const QByteArray &bytes, QString *error)
{
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        temp = QFile::encodeName(temporaryPath(path));
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) {
        *error = qt_error_string(errno);
        return false;
    }

    bool ok = true;
    qsizetype written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) written += n;
    }
    // On disk before the rename: otherwise a power cut could leave the new name on an empty file.
    while (ok && ::fsync(fd) != 0) {
        if (errno != EINTR) ok = false;
    }
    if (!ok) *error = qt_error_string(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        *error = qt_error_string(errno);
    }
    if (ok && ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        *error = qt_error_string(errno);
    }
    if (!ok) ::unlink(temp.constData());
    return ok;
}

#endif

} // namespace

bool AtomicFile::replace(const QString &path, const QByteArray &bytes, QString *error)
{
    QString reason;
    const bool ok = replaceOnce(path, bytes, &reason);
    if (!ok && error) *error = reason;
    return ok;
}

bool AtomicFile::isTemporaryName(const QString &fileName, const QString &target)
{
    if (fileName.size() != target.size() + 1 + kSuffixLength || !fileName.startsWith(target)
        || fileName.at(target.size()) != QLatin1Char('.'))
        return false;
    for (qsizetype i = target.size() + 1; i < fileName.size(); ++i) {
        const char16_t c = fileName.at(i).unicode();
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

QStringList AtomicFile::removeLeftovers(const QString &path)
{
    const QFileInfo target(path);
    QDir folder = target.absoluteDir();
    QStringList removed;
    const QStringList candidates =
        folder.entryList({target.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        if (isTemporaryName(name, target.fileName()) && folder.remove(name)) removed << name;
    }
    return removed;
}
