/*
 * Reads and writes the interface language code and the parent's language code as text entries of
 * the app's key-value store.
 */
#include "repository/locale/LanguageLocale.h"

#include "platform/core/KeyValueStore.h"

namespace {
const QString kLanguageCode = QStringLiteral("language_code");
const QString kParentLanguageCode = QStringLiteral("parent_language_code");
} // namespace

QString getSavedLanguageCode()
{
    if (auto *store = KeyValueStore::app()) {
        if (auto code = store->readText(kLanguageCode)) return *code;
    }
    // Given when no store is open and when readText gives no value, so callers always get a code.
    return QStringLiteral("ar_SA");
}

void LanguageLocale::saveLanguageCode(const QString &code)
{
    if (auto *store = KeyValueStore::app()) store->write(kLanguageCode, code.toStdString());
}

void LanguageLocale::saveParentLanguageCode(const QString &code)
{
    if (auto *store = KeyValueStore::app()) store->write(kParentLanguageCode, code.toStdString());
}

std::optional<QString> LanguageLocale::getParentLanguageCode()
{
    auto *store = KeyValueStore::app();
    if (!store) return std::nullopt;
    // No fallback here, unlike getSavedLanguageCode: nullopt tells that no parent code is kept.
    return store->readText(kParentLanguageCode);
}
