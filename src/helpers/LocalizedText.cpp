/*
 * Picks one of two supplied texts by the prefix of the stored interface language.
 */
#include "helpers/LocalizedText.h"

#include "repository/locale/LanguageLocale.h"

QString localizedText(const QString &arabic, const QString &english)
{
    if (!getSavedLanguageCode().startsWith(QLatin1String("ar")) && !english.isEmpty()) return english;
    return arabic;
}
