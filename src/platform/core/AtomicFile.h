#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Files that are only ever replaced whole. The new content is written beside the file under
// "<file name>.XXXXXX" (six random letters or digits), flushed to disk and then renamed over the
// file, so that a reader, or a start after a crash, finds the old file or the new one, never a
// mix. On Windows the rename keeps the replaced file's security and attributes.
class AtomicFile final {
public:
    // Replaces the file at path with bytes (0600 where the file is created); false, with the
    // reason in error, when it could not; the old file is then left as it was. (On Windows the
    // system may have removed the old file before failing to move the new one in; the new one
    // is then moved into place, or kept under its temporary name if even that fails.)
    static bool replace(const QString &path, const QByteArray &bytes, QString *error);
    // Deletes what a process killed during replace() left beside path: files named as the
    // temporary files of replace(), nothing else. Gives the names of the deleted files.
    static QStringList removeLeftovers(const QString &path);
    // True when fileName is the name of a temporary file of replace() for a file named target.
    static bool isTemporaryName(const QString &fileName, const QString &target);
};
