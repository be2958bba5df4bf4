/*
 * Converts between an AppLocale and its stored code such as "ar_SA", and tells which language
 * codes the interface mirrors for.
 */
#include "helpers/AppLocale.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString AppLocale::name() const
{
    if (countryCode.isEmpty())
        return languageCode;
    return languageCode + u'_' + countryCode;
}

AppLocale localeFromCode(const QString &code)
{
    const QStringList parts = code.split(u'_');
    AppLocale locale;
    // An empty code splits into one empty part, so both language and country come out empty.
    locale.languageCode = parts.value(0);
    if (parts.size() >= 2)
        locale.countryCode = parts.at(1);
    return locale;
}

bool isRightToLeftLanguage(const QString &languageCode)
{
    return languageCode == "ar"_L1 || languageCode == "fa"_L1 || languageCode == "he"_L1
        || languageCode == "ps"_L1 || languageCode == "ur"_L1;
}
