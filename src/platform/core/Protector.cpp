/*
 * Turns short secrets into a marker-prefixed base64 text and back, for the current user. On
 * Windows the system's data protection does the sealing; elsewhere libsodium's secretbox seals
 * with a random key that loadKey reads from, or first creates in, a file in the application-data
 * folder or the folder given to setKeyFolder. The key and the folder choice are shared state
 * guarded by one mutex: protect and unprotect lock it around loadKey and the sealing, and
 * setKeyFolder wipes the loaded key so that the next call loads the key of the new folder.
 * Failures give an empty or absent result and, when an error pointer is given, a reason.
 */
#include "platform/core/Protector.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <wincrypt.h>
// The data protection calls live in crypt32.
#ifdef _MSC_VER
#pragma comment(lib, "crypt32.lib")
#endif
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Values sealed with the per-user key file.
const QLatin1String kSodiumMarker("enc1:");
// Values sealed with the Windows data protection of the current user.
const QLatin1String kWindowsMarker("dpapi1:");

// Guards the folder choice and the loaded key.
QMutex &mutex() { static QMutex m; return m; }
// Empty until setKeyFolder gives a folder; read and written only under mutex().
QString &keyFolderOverride() { static QString s; return s; }

// Caller holds mutex().
QString keyFilePathLocked()
{
    QString folder = keyFolderOverride();
    // Only the folder changes: the key file's name is the same in every folder.
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("protector.key"));
}

// Every error report goes through here, so callers may pass a null error pointer.
void setError(QString *error, const QString &text)
{
    if (error) *error = text;
}

QByteArray decodeBody(const QString &stored, qsizetype markerLength, bool *ok)
{
    // Aborting on bad characters makes a damaged body fail instead of decoding to fewer bytes;
    // characters outside Latin-1 become '?' in toLatin1 and fail the same way.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(markerLength).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    *ok = decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
    return decoded.decoded;
}

#ifndef Q_OS_WIN
constexpr qsizetype kKeySize = crypto_secretbox_KEYBYTES;
// Meaningful only while s_keyLoaded is true; setKeyFolder wipes both, and both are guarded by
// mutex().
unsigned char s_key[crypto_secretbox_KEYBYTES];
bool s_keyLoaded = false;

QString errnoText(const QString &what)
{
    // errno is copied first, since building the text may change it.
    const int code = errno;
    return what + QStringLiteral(": ") + qt_error_string(code);
}

// Reads the key file; 1 = loaded, 0 = missing or not a key, -1 = unreadable.
int readKeyFile(const QByteArray &path, QString *error)
{
    // O_NOFOLLOW refuses a symbolic link at the key path, which then counts as unreadable (-1);
    // only a missing file gives 0.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return 0;
        setError(error, errnoText(QStringLiteral("cannot read the key file")));
        return -1;
    }
    // One byte more than a key, so an overlong file fails the size check just as a short one does:
    // with 32-byte keys, 33 bytes read means not a key.
    unsigned char buffer[kKeySize + 1];
    qsizetype total = 0;
    while (total < qsizetype(sizeof buffer)) {
        const ssize_t n = ::read(fd, buffer + total, sizeof buffer - size_t(total));
        // Interrupted reads are retried; end of file or any other error ends the loop with what
        // was read so far.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        total += n;
    }
    ::close(fd);
    if (total != kKeySize) {
        // The stack copy is wiped on every path, so key bytes stay only in s_key.
        sodium_memzero(buffer, sizeof buffer);
        return 0;
    }
    std::memcpy(s_key, buffer, kKeySize);
    sodium_memzero(buffer, sizeof buffer);
    return 1;
}

// Creates a new file with owner-only permissions before any byte is written, then writes the key
// and syncs it, so that no value is ever sealed with a key that could be lost. Returns 0 or errno.
int writeKeyFile(const QByteArray &path, const unsigned char *key, QString *error)
{
    // O_EXCL makes creation fail with EEXIST when the file already exists, which loadKey uses to
    // notice another instance; the owner-only mode is set as the file is made.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        const int code = errno;
        setError(error, QStringLiteral("cannot create the key file: ") + qt_error_string(code));
        return code;
    }
    qsizetype written = 0;
    while (written < kKeySize) {
        const ssize_t n = ::write(fd, key + written, size_t(kKeySize - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += n;
    }
    int code = 0;
    // A write that returns 0 leaves errno unset, so EIO is reported then; fsync must succeed
    // before the key may seal anything.
    if (written != kKeySize || ::fsync(fd) != 0) code = errno ? errno : EIO;
    ::close(fd);
    // The half-written file is removed, so the next load does not find it.
    if (code != 0) {
        setError(error, QStringLiteral("cannot write the key file: ") + qt_error_string(code));
        ::unlink(path.constData());
    }
    return code;
}

// Caller holds mutex(). Reads the key once per folder, else makes a random key and stores it;
// s_key takes a new key only after the file holds it.
bool loadKey(QString *error)
{
    if (s_keyLoaded) return true;
    if (sodium_init() < 0) {
        setError(error, QStringLiteral("the crypto library cannot start"));
        return false;
    }
    const QString filePath = keyFilePathLocked();
    // The folder may not exist yet on a first run.
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath())) {
        setError(error, QStringLiteral("cannot create the folder of the key file"));
        return false;
    }
    const QByteArray path = QFile::encodeName(filePath);
    const int found = readKeyFile(path, error);
    // An existing but unreadable file stops here, without writing a new key.
    if (found < 0) return false;
    if (found == 1) {
        s_keyLoaded = true;
        return true;
    }

    unsigned char key[kKeySize];
    randombytes_buf(key, sizeof key);
    bool ok = false;
    // found == 0 covers both a missing file and one of the wrong size; the existence check picks
    // between creating and replacing.
    if (!QFileInfo::exists(filePath)) {
        const int code = writeKeyFile(path, key, error);
        ok = code == 0;
        // Another instance created it meanwhile: use that one.
        if (code == EEXIST && readKeyFile(path, error) == 1) {
            sodium_memzero(key, sizeof key);
            s_keyLoaded = true;
            return true;
        }
    } else {
        // A key file of the wrong size (a crash while it was first written) can have sealed
        // nothing, so it is replaced as a whole.
        const QByteArray temporary = path + ".new";
        ::unlink(temporary.constData());
        // The new key goes into a side file first and is renamed over the old one, so the key path
        // always holds a whole file.
        ok = writeKeyFile(temporary, key, error) == 0;
        if (ok && ::rename(temporary.constData(), path.constData()) != 0) {
            setError(error, errnoText(QStringLiteral("cannot replace the key file")));
            ::unlink(temporary.constData());
            ok = false;
        }
    }
    // s_key takes the new key only once it is on disk.
    if (ok) {
        std::memcpy(s_key, key, kKeySize);
        s_keyLoaded = true;
    }
    sodium_memzero(key, sizeof key);
    return ok;
}
#endif
} // namespace

// Locks because setKeyFolder may change the folder from another thread.
QString Protector::keyFilePath()
{
    QMutexLocker lock(&mutex());
    return keyFilePathLocked();
}

void Protector::setKeyFolder(const QString &path)
{
    QMutexLocker lock(&mutex());
    keyFolderOverride() = path;
#ifndef Q_OS_WIN
    // The previous folder's key is wiped and marked unloaded, so the next protect or unprotect
    // loads or creates the key of the new folder.
    sodium_memzero(s_key, sizeof s_key);
    s_keyLoaded = false;
#endif
}

// Both markers are checked on every system, so unprotect can tell a value sealed on another system
// from a plain one.
bool Protector::isProtected(const QString &text)
{
    return text.startsWith(kSodiumMarker) || text.startsWith(kWindowsMarker);
}

#ifdef Q_OS_WIN

QString Protector::protect(const QString &plain, QString *error)
{
    QByteArray bytes = plain.toUtf8();
    DATA_BLOB in{DWORD(bytes.size()), reinterpret_cast<BYTE *>(bytes.data())};
    DATA_BLOB out{0, nullptr};
    // Seals for the current user; CRYPTPROTECT_UI_FORBIDDEN makes the call fail instead of showing
    // a prompt.
    const BOOL ok = CryptProtectData(&in, L"ZELKA Kids", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
    // The UTF-8 copy of the secret is wiped whether or not sealing worked.
    SecureZeroMemory(bytes.data(), size_t(bytes.size()));
    if (!ok) {
        setError(error, QStringLiteral("data protection failed: ") + qt_error_string(int(GetLastError())));
        return {};
    }
    // The system allocates out.pbData; it is copied into the blob and then released with
    // LocalFree.
    const QByteArray blob(reinterpret_cast<const char *>(out.pbData), qsizetype(out.cbData));
    LocalFree(out.pbData);
    return kWindowsMarker + QString::fromLatin1(blob.toBase64());
}

std::optional<QString> Protector::unprotect(const QString &stored, QString *error)
{
    if (!stored.startsWith(kWindowsMarker)) {
        setError(error, isProtected(stored) ? QStringLiteral("protected on another system")
                                            : QStringLiteral("not a protected value"));
        return std::nullopt;
    }
    bool decoded = false;
    QByteArray blob = decodeBody(stored, kWindowsMarker.size(), &decoded);
    // An empty body is rejected as damaged before any system call.
    if (!decoded || blob.isEmpty()) {
        setError(error, QStringLiteral("damaged protected value"));
        return std::nullopt;
    }
    DATA_BLOB in{DWORD(blob.size()), reinterpret_cast<BYTE *>(blob.data())};
    DATA_BLOB out{0, nullptr};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        setError(error, QStringLiteral("cannot be decrypted for this user: ") + qt_error_string(int(GetLastError())));
        return std::nullopt;
    }
    const QString plain = QString::fromUtf8(reinterpret_cast<const char *>(out.pbData), qsizetype(out.cbData));
    // The system's plaintext buffer is wiped before it is freed, so only the returned text holds
    // the secret.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return plain;
}

#else

// Sealed layout: a random 24-byte nonce, then the 16-byte tag and ciphertext as
// crypto_secretbox_easy writes them. A 10-byte text gives 24 + 16 + 10 = 50 bytes, 68 base64
// characters after the marker.
QString Protector::protect(const QString &plain, QString *error)
{
    QMutexLocker lock(&mutex());
    if (!loadKey(error)) return {};
    QByteArray message = plain.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // A fresh nonce for each call, so sealing the same text twice gives two different stored
    // forms.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(message.constData()),
                          quint64(message.size()), nonce, s_key);
    // The UTF-8 copy of the secret is wiped once it is sealed.
    sodium_memzero(message.data(), size_t(message.size()));
    return kSodiumMarker + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> Protector::unprotect(const QString &stored, QString *error)
{
    if (!stored.startsWith(kSodiumMarker)) {
        setError(error, isProtected(stored) ? QStringLiteral("protected on another system")
                                            : QStringLiteral("not a protected value"));
        return std::nullopt;
    }
    bool decoded = false;
    // Decoding and the size check touch no shared state, so they run before the lock is taken.
    const QByteArray sealed = decodeBody(stored, kSodiumMarker.size(), &decoded);
    // Fewer than 40 bytes cannot hold a nonce and a tag; exactly 40 bytes is an empty text.
    if (!decoded || sealed.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) {
        setError(error, QStringLiteral("damaged protected value"));
        return std::nullopt;
    }
    QMutexLocker lock(&mutex());
    if (!loadKey(error)) return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    // cipherSize counts the tag and the ciphertext; the message is that size less the tag, which
    // the check above keeps at 0 or more.
    const qsizetype cipherSize = sealed.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray message(cipherSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    // A nonzero result means the tag did not match: another user's or a replaced key, or altered
    // bytes; nothing decrypted is returned then.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(cipherSize), nonce, s_key) != 0) {
        setError(error, QStringLiteral("cannot be decrypted with this user's key"));
        return std::nullopt;
    }
    const QString plain = QString::fromUtf8(message);
    // The decrypted bytes are wiped once they are converted.
    sodium_memzero(message.data(), size_t(message.size()));
    return plain;
}

#endif
