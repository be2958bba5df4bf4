#pragma once
#include <QString>
#include <optional>

// The content of save number n of the store's kill test: a device session (token, identity and
// IPTV user, all in the "app" container) and a favourite live-channel list in "favorites". Every
// value carries n, and the lengths change with n, so that a file holding parts of two saves, or a
// shorter save over a longer one, is told from a whole save.
class SaveBurst final {
public:
    // Writes save n into both open containers (one save of each follows).
    static void write(int n);
    // The n of the device session or of the favourites as they read back through LocaleApi and
    // FavoriteLocale; empty (and why, when asked) when what is read is not one whole save.
    static std::optional<int> sessionNumber(QString *why = nullptr);
    static std::optional<int> favoritesNumber(QString *why = nullptr);
    // The n of the raw container text (a data file or a backup), without reading it through the
    // store; empty when the text is not a whole save.
    static std::optional<int> sessionNumberOf(const QByteArray &containerText);
    static std::optional<int> favoritesNumberOf(const QByteArray &containerText);
};
