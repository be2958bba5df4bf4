#include "logic/cubits/SettingsCubit.h"

#include "helpers/Translator.h"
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
    return QStringLiteral("ar_SA");
}

SettingsCubit::SettingsCubit(QObject *parent) : Cubit(SettingsState{getSavedLanguageCode()}, parent) {}

void SettingsCubit::changeLanguage(const QString &code)
{
    if (auto *store = KeyValueStore::app()) store->write(kLanguageCode, code.toStdString());
    Translator::instance().setLocale(localeFromCode(code));
    emitState(SettingsState{code});
}

void SettingsCubit::rememberAsParentLanguage()
{
    if (auto *store = KeyValueStore::app()) store->write(kParentLanguageCode, state()->uiLanguage.toStdString());
}

void SettingsCubit::restoreParentLanguage()
{
    auto *store = KeyValueStore::app();
    if (!store) return;
    if (auto code = store->readText(kParentLanguageCode)) changeLanguage(*code);
}
