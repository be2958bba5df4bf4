#pragma once
#include "helpers/AppLocale.h"
#include "logic/StateHolder.h"
#include "repository/locale/LanguageLocale.h"

#include <QString>

struct SettingsState {
    QString uiLanguage;
};

// Holds the interface language and switches the whole interface between languages.
class SettingsCubit final : public Cubit<SettingsState> {
    Q_OBJECT
public:
    explicit SettingsCubit(QObject *parent = nullptr);

    void changeLanguage(const QString &code);
    void rememberAsParentLanguage();
    void restoreParentLanguage();
};
