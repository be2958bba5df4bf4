#pragma once
#include <QString>

// A language with an optional country, as the interface language is stored ("ar_SA", "fr").
struct AppLocale {
    QString languageCode;
    QString countryCode; // empty: no country

    // "ar_SA", or the language alone when there is no country.
    QString name() const;

    bool operator==(const AppLocale &other) const = default;
};

// Splits a stored code at "_": language first, country second; anything after is ignored.
AppLocale localeFromCode(const QString &code);

// The languages the whole interface mirrors for.
bool isRightToLeftLanguage(const QString &languageCode);
