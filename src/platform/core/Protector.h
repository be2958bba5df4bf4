#pragma once
#include <QString>
#include <optional>

// Protection of short secrets (tokens, passwords, addresses that carry them) for the current user.
// The stored form is a marker prefix and base64, so that a protected value is told from a plain one.
// Windows uses the system's data protection; elsewhere a random per-user key kept in a 0600 file
// of the application-data folder seals the text with XSalsa20-Poly1305.
class Protector final {
public:
    // The stored form of plain; an empty text when protection fails (error, when given, says why).
    static QString protect(const QString &plain, QString *error = nullptr);
    // The plain text of a protected value; empty when the text is not protected, damaged or was
    // protected for another user or key.
    static std::optional<QString> unprotect(const QString &stored, QString *error = nullptr);
    // True when text carries a protection marker.
    static bool isProtected(const QString &text);

    // Folder of the key file; empty restores the application-data folder. Tests point it at a
    // temporary folder; the loaded key is forgotten.
    static void setKeyFolder(const QString &path);
    static QString keyFilePath();
};
