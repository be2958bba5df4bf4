/*
 * Saves and applies the interface language, and keeps a separately saved parent language that can
 * be restored later.
 */
#include "logic/cubits/SettingsCubit.h"

#include "helpers/Translator.h"

SettingsCubit::SettingsCubit(QObject *parent) : Cubit(SettingsState{getSavedLanguageCode()}, parent) {}

void SettingsCubit::changeLanguage(const QString &code)
{
    LanguageLocale::saveLanguageCode(code);
    Translator::instance().setLocale(localeFromCode(code));
    emitState(SettingsState{code});
}

void SettingsCubit::rememberAsParentLanguage() { LanguageLocale::saveParentLanguageCode(state()->uiLanguage); }

void SettingsCubit::restoreParentLanguage()
{
    // Without a saved parent language, nothing changes and nothing is emitted.
    if (auto code = LanguageLocale::getParentLanguageCode()) changeLanguage(*code);
}
