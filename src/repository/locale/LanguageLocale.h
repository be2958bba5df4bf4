#pragma once
#include <QString>
#include <optional>

// The stored interface language code, "ar_SA" when none is stored.
QString getSavedLanguageCode();

// The interface language entries of the app store: the current code and the parent's own,
// kept while a child's language is shown. Holds no state; without an open store nothing is
// written and nothing is read.
class LanguageLocale final {
public:
    static void saveLanguageCode(const QString &code);
    static void saveParentLanguageCode(const QString &code);
    static std::optional<QString> getParentLanguageCode();
};
